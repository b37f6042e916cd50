// CNAB 400 collection layouts of Bradesco (237) and Itaú (341): remittance header, detail and trailer, and
// the return's.
#include "platform/cnab/layout.h"
#include "platform/cnab/tablehelpers.h"

namespace korva::cnab::detail {
namespace {

// Closes the remittance of both banks. Only the record type and the sequence have fields, so
// columns 2 to 394 stay as blank as RecordWriter made them.
RecordLayout trailer()
{
    return {QStringLiteral("trailer"), {num("record_type", 1, 1, "9"), num("sequence", 395, 400)}};
}

// The return's trailer: both banks put the bank code at 5-7 and the simple collection totals at 18-39.
RecordLayout returnTrailer()
{
    // The bank code has no fixed value because both banks share this table. The "9" alone does not
    // tell this record from the remittance trailer; the "2" in column 2 does, as that column is
    // blank there. The total is 14 digits wide, against 17 in the 240 batch-trailer.
    return {QStringLiteral("return-trailer"),
            {num("record_type", 1, 1, "9"), num("direction", 2, 2, "2"), num("service", 3, 4, "01"), num("bank", 5, 7),
             num("simple_count", 18, 25), cents("simple_total", 26, 39), num("sequence", 395, 400)}};
}

// Shared by the two banks, so bank at 77-79 is left open here, while each remittance header fixes
// its own code in the same columns.
RecordLayout returnHeader()
{
    // Direction and literal set a return apart from a remittance, which has "1" and "REMESSA" in
    // the same places. Both words have seven letters and fill columns 3 to 9 exactly.
    return {QStringLiteral("return-header"),
            {num("record_type", 1, 1, "0"), num("direction", 2, 2, "2"), alpha("literal", 3, 9, "RETORNO"),
             num("service", 10, 11, "01"), alpha("company_name", 47, 76), num("bank", 77, 79),
             alpha("bank_name", 80, 94), date6("file_date", 95), num("sequence", 395, 400)}};
}

// Written out in full, not derived from a common base as the 240 layouts are. Positions that 341
// shares, such as due_date at 121, are repeated in itau(), so a change here does not reach it.
Layout bradesco()
{
    // version stays empty, as the 400 records have no field for a layout version.
    Layout l;
    l.bank = QStringLiteral("237");
    l.length = 400;
    // "detail" and "return-detail" both start with "1" but differ inside: columns 111-120 hold the
    // document in a remittance, while in a return 111-116 are the occurrence date and the document
    // is at 117-126. The direction of the file has to be known before a detail line is read. nn_dv
    // is alpha because the check digit can be the letter "P", which a numeric field would refuse.
    // fine has four columns, so 9999 is the largest value it takes and 10000 throws.
    l.records = {
        {QStringLiteral("header"),
         {num("record_type", 1, 1, "0"), num("direction", 2, 2, "1"), alpha("literal", 3, 9, "REMESSA"),
          num("service", 10, 11, "01"), alpha("service_name", 12, 26, "COBRANCA"), num("agreement", 27, 46),
          alpha("company_name", 47, 76), num("bank", 77, 79, "237"), alpha("bank_name", 80, 94, "BRADESCO"),
          date6("file_date", 95), alpha("system", 109, 110, "MX"), num("nsa", 111, 117), num("sequence", 395, 400)}},
        {QStringLiteral("detail"),
         {num("record_type", 1, 1, "1"),
          num("account_zero", 21, 21, "0"),
          num("wallet_number", 22, 24),
          num("agency", 25, 29),
          num("account", 30, 36),
          alpha("account_dv", 37, 37),
          alpha("company_use", 38, 62),
          num("fine_code", 66, 66),
          cents("fine", 67, 70),
          num("nosso_numero", 71, 81),
          alpha("nn_dv", 82, 82),
          cents("daily_bonus", 83, 92),
          num("issuer", 93, 93),
          alpha("debit_only", 94, 94),
          num("movement", 109, 110),
          alpha("document", 111, 120),
          date6("due_date", 121),
          cents("face_value", 127, 139),
          num("collecting_bank", 140, 142),
          num("collecting_agency", 143, 147),
          num("species", 148, 149),
          alpha("acceptance", 150, 150, "N"),
          date6("issue_date", 151),
          num("instruction1", 157, 158),
          num("instruction2", 159, 160),
          cents("interest", 161, 173),
          date6("discount_date", 174),
          cents("discount", 180, 192),
          cents("iof", 193, 205),
          cents("rebate", 206, 218),
          num("payer_type", 219, 220),
          num("payer_id", 221, 234),
          alpha("payer_name", 235, 274),
          alpha("address", 275, 314),
          alpha("message1", 315, 326),
          num("cep", 327, 331),
          num("cep_suffix", 332, 334),
          alpha("message2", 335, 394),
          num("sequence", 395, 400)}},
        trailer(),
        returnHeader(),
        {QStringLiteral("return-detail"), {num("record_type", 1, 1, "1"),   num("company_type", 2, 3),
                                           num("company_id", 4, 17),        alpha("account", 21, 37),
                                           alpha("company_use", 38, 62),    num("nosso_numero", 71, 81),
                                           alpha("nn_dv", 82, 82),          alpha("wallet", 108, 108),
                                           num("movement", 109, 110),       date6("occurrence_date", 111),
                                           alpha("document", 117, 126),     alpha("nosso_numero_again", 127, 146),
                                           date6("due_date", 147),          cents("face_value", 153, 165),
                                           num("receiving_bank", 166, 168), num("receiving_agency", 169, 173),
                                           cents("fee", 176, 188),          cents("other_expenses", 189, 201),
                                           cents("iof", 215, 227),          cents("rebate", 228, 240),
                                           cents("discount", 241, 253),     cents("paid_value", 254, 266),
                                           cents("interest", 267, 279),     cents("other_credits", 280, 292),
                                           date6("credit_date", 296),       alpha("origin", 302, 304),
                                           alpha("reasons", 319, 328),      num("sequence", 395, 400)}},
        returnTrailer(),
    };
    return l;
}

// Same record kinds as bradesco(), but a shared name can have another width. cep is one field of
// eight digits here, where 237 splits it into five and a cep_suffix of three, and payer_name has
// 30 columns instead of 40, so longer names are cut sooner. A caller filling both banks has to
// give cep in the form each one takes.
Layout itau()
{
    Layout l;
    l.bank = QStringLiteral("341");
    l.length = 400;
    // The bank's number moves between remittance and return. nosso_numero goes out at 63-70; in
    // the return those columns are called nosso_numero_company, and nosso_numero is read at 86-93
    // with its digit at 94. wallet_number moves too, from 84-86 to 83-85, so the two detail tables
    // cannot stand in for each other.
    l.records = {
        {QStringLiteral("header"),
         {num("record_type", 1, 1, "0"), num("direction", 2, 2, "1"), alpha("literal", 3, 9, "REMESSA"),
          num("service", 10, 11, "01"), alpha("service_name", 12, 26, "COBRANCA"), num("agency", 27, 30),
          num("agency_zeros", 31, 32, "00"), num("account", 33, 37), alpha("account_dv", 38, 38),
          alpha("company_name", 47, 76), num("bank", 77, 79, "341"), alpha("bank_name", 80, 94, "BANCO ITAU SA"),
          date6("file_date", 95), num("sequence", 395, 400)}},
        {QStringLiteral("detail"),
         {num("record_type", 1, 1, "1"),
          num("company_type", 2, 3),
          num("company_id", 4, 17),
          num("agency", 18, 21),
          num("agency_zeros", 22, 23, "00"),
          num("account", 24, 28),
          alpha("account_dv", 29, 29),
          num("cancel_instruction", 34, 37),
          alpha("company_use", 38, 62),
          num("nosso_numero", 63, 70),
          num("currency_quantity", 71, 83),
          num("wallet_number", 84, 86),
          alpha("wallet", 108, 108),
          num("movement", 109, 110),
          alpha("document", 111, 120),
          date6("due_date", 121),
          cents("face_value", 127, 139),
          num("collecting_bank", 140, 142, "341"),
          num("collecting_agency", 143, 147),
          num("species", 148, 149),
          alpha("acceptance", 150, 150),
          date6("issue_date", 151),
          num("instruction1", 157, 158),
          num("instruction2", 159, 160),
          cents("interest", 161, 173),
          date6("discount_date", 174),
          cents("discount", 180, 192),
          cents("iof", 193, 205),
          cents("rebate", 206, 218),
          num("payer_type", 219, 220),
          num("payer_id", 221, 234),
          alpha("payer_name", 235, 264),
          alpha("address", 275, 314),
          alpha("district", 315, 326),
          num("cep", 327, 334),
          alpha("city", 335, 349),
          alpha("uf", 350, 351),
          alpha("guarantor", 352, 381),
          date6("interest_date", 386),
          num("protest_days", 392, 393),
          num("sequence", 395, 400)}},
        trailer(),
        returnHeader(),
        {QStringLiteral("return-detail"),
         {num("record_type", 1, 1, "1"),
          num("company_type", 2, 3),
          num("company_id", 4, 17),
          num("agency", 18, 21),
          num("account", 24, 28),
          alpha("account_dv", 29, 29),
          alpha("company_use", 38, 62),
          num("nosso_numero_company", 63, 70),
          num("wallet_number", 83, 85),
          num("nosso_numero", 86, 93),
          num("nn_dv", 94, 94),
          alpha("wallet", 108, 108),
          num("movement", 109, 110),
          date6("occurrence_date", 111),
          alpha("document", 117, 126),
          date6("due_date", 147),
          cents("face_value", 153, 165),
          num("receiving_bank", 166, 168),
          num("receiving_agency", 169, 173),
          cents("fee", 176, 188),
          cents("iof", 215, 227),
          cents("rebate", 228, 240),
          cents("discount", 241, 253),
          cents("paid_value", 254, 266),
          cents("interest", 267, 279),
          cents("other_credits", 280, 292),
          date6("credit_date", 296),
          alpha("reasons", 378, 385),
          alpha("channel", 393, 394),
          num("sequence", 395, 400)}},
        returnTrailer(),
    };
    return l;
}

} // namespace

// The banks that have a 400-column layout. A new one needs a function of its own like the two
// above and a place in this list; trailer(), returnHeader() and returnTrailer() can be reused if
// its positions agree.
QList<Layout> layouts400()
{
    return {bradesco(), itau()};
}

} // namespace korva::cnab::detail
