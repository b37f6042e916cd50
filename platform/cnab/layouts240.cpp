// CNAB 240 collection layouts: the FEBRABAN 240 v10.6 records, and each bank's departures from them.
#include "platform/cnab/layout.h"
#include "platform/cnab/tablehelpers.h"

namespace korva::cnab::detail {
namespace {

// Bank, batch and record type open every record; details add their sequence, segment and movement.
QList<Field> detailPrefix(const char *segment)
{
    // Positions are the first and last column, both included, so batch at 4-7 is four digits wide.
    // The prefix covers columns 1 to 17 except 15, which has no field and keeps the blank
    // RecordWriter starts with. Record type and segment are fixed values, so a writer puts them in
    // by itself; bank, batch, sequence and movement have none and start as zeros until set. The
    // lists joined to this one begin at column 18, so a field added here must end before that.
    return {num("bank", 1, 3),
            num("batch", 4, 7),
            num("record_type", 8, 8, "3"),
            num("sequence", 9, 13),
            alpha("segment", 14, 14, segment),
            num("movement", 16, 17)};
}

// The common table that layouts240() derives the banks from. A position changed here moves for the
// banks that do not replace that field: payer_name in Q would move in all six layouts, while
// nosso_numero in P would move for 001 alone, because 104, 237, 341, 033 and 756 each drop it and
// put their own. Check the changes of each bank before touching a field, since a moved field can
// also run into columns that a bank has given to a field of its own.
Layout febraban()
{
    // Only length and records get values below. bank and version keep their empty defaults because
    // derive takes both as arguments for each bank, and the version and batch_version fields have
    // no fixed value here for the same reason.
    Layout l;
    // RecordWriter makes its line this long before it places any field, so the positions below
    // have to end within column 240. The furthest one, contract in P, ends at 239; shorter records
    // need no filler field for their tail, which is blank from the start.
    l.length = 240;
    // A date gives only its start, as the format sets the width: due_date in P runs from 78 to 85
    // and face_value follows at 86. The same sum checks U, where eight amounts of 15 digits start
    // at 18, and 18 + 8 x 15 = 138 is where occurrence_date begins. The file header and trailer
    // fix batch at "0000" and "9999", while the records between them leave it open for the batch's
    // own number. The kind strings are lookup keys, which the put and drop calls below repeat, so
    // rename them together.
    l.records = {
        {QStringLiteral("file-header"),
         {num("bank", 1, 3), num("batch", 4, 7, "0000"), num("record_type", 8, 8, "0"), num("company_type", 18, 18),
          num("company_id", 19, 32), alpha("agreement", 33, 52), num("agency", 53, 57), alpha("agency_dv", 58, 58),
          num("account", 59, 70), alpha("account_dv", 71, 71), alpha("company_name", 73, 102),
          alpha("bank_name", 103, 132), num("direction", 143, 143), date8("file_date", 144), num("file_time", 152, 157),
          num("nsa", 158, 163), num("version", 164, 166), num("density", 167, 171)}},
        {QStringLiteral("batch-header"),
         {num("bank", 1, 3), num("batch", 4, 7), num("record_type", 8, 8, "1"), alpha("operation", 9, 9),
          num("service", 10, 11, "01"), num("batch_version", 14, 16), num("company_type", 18, 18),
          num("company_id", 19, 33), alpha("agreement", 34, 53), num("agency", 54, 58), alpha("agency_dv", 59, 59),
          num("account", 60, 71), alpha("account_dv", 72, 72), alpha("company_name", 74, 103),
          alpha("message1", 104, 143), alpha("message2", 144, 183), num("remittance_number", 184, 191),
          date8("recording_date", 192), date8("credit_date", 200)}},
        {QStringLiteral("P"),
         detailPrefix("P") +
             QList<Field>{
                 num("agency", 18, 22),         alpha("agency_dv", 23, 23),         num("account", 24, 35),
                 alpha("account_dv", 36, 36),   alpha("nosso_numero", 38, 57),      num("wallet", 58, 58),
                 num("registration", 59, 59),   alpha("document_type", 60, 60),     num("issuer", 61, 61),
                 alpha("distributor", 62, 62),  alpha("document", 63, 77),          date8("due_date", 78),
                 cents("face_value", 86, 100),  num("collecting_agency", 101, 105), num("species", 107, 108),
                 alpha("acceptance", 109, 109), date8("issue_date", 110),           num("interest_code", 118, 118),
                 date8("interest_date", 119),   cents("interest", 127, 141),        num("discount_code", 142, 142),
                 date8("discount_date", 143),   cents("discount", 151, 165),        cents("iof", 166, 180),
                 cents("rebate", 181, 195),     alpha("company_use", 196, 220),     num("protest_code", 221, 221),
                 num("protest_days", 222, 223), num("writeoff_code", 224, 224),     alpha("writeoff_days", 225, 227),
                 num("currency", 228, 229),     num("contract", 230, 239)}},
        {QStringLiteral("Q"),
         detailPrefix("Q") + QList<Field>{num("payer_type", 18, 18), num("payer_id", 19, 33),
                                          alpha("payer_name", 34, 73), alpha("address", 74, 113),
                                          alpha("district", 114, 128), num("cep", 129, 133),
                                          num("cep_suffix", 134, 136), alpha("city", 137, 151), alpha("uf", 152, 153),
                                          num("guarantor_type", 154, 154), num("guarantor_id", 155, 169),
                                          alpha("guarantor_name", 170, 209), num("correspondent_bank", 210, 212)}},
        {QStringLiteral("R"),
         detailPrefix("R") + QList<Field>{num("discount2_code", 18, 18), date8("discount2_date", 19),
                                          cents("discount2", 27, 41), num("discount3_code", 42, 42),
                                          date8("discount3_date", 43), cents("discount3", 51, 65),
                                          alpha("fine_code", 66, 66), date8("fine_date", 67), cents("fine", 75, 89)}},
        {QStringLiteral("T"),
         detailPrefix("T") +
             QList<Field>{num("agency", 18, 22), num("account", 24, 35), alpha("nosso_numero", 38, 57),
                          num("wallet", 58, 58), alpha("document", 59, 73), date8("due_date", 74),
                          cents("face_value", 82, 96), num("receiving_bank", 97, 99), num("receiving_agency", 100, 104),
                          alpha("company_use", 106, 130), num("payer_type", 133, 133), num("payer_id", 134, 148),
                          alpha("payer_name", 149, 188), cents("fee", 199, 213), alpha("reasons", 214, 223)}},
        {QStringLiteral("U"),
         detailPrefix("U") + QList<Field>{cents("interest", 18, 32), cents("discount", 33, 47), cents("rebate", 48, 62),
                                          cents("iof", 63, 77), cents("paid_value", 78, 92),
                                          cents("net_value", 93, 107), cents("other_expenses", 108, 122),
                                          cents("other_credits", 123, 137), date8("occurrence_date", 138),
                                          date8("credit_date", 146)}},
        {QStringLiteral("batch-trailer"),
         {num("bank", 1, 3), num("batch", 4, 7), num("record_type", 8, 8, "5"), num("records", 18, 23),
          num("simple_count", 24, 29), cents("simple_total", 30, 46)}},
        {QStringLiteral("file-trailer"),
         {num("bank", 1, 3), num("batch", 4, 7, "9999"), num("record_type", 8, 8, "9"), num("batches", 18, 23),
          num("records", 24, 29), num("accounts", 30, 35)}},
    };
    // A field is identified by kind and name together, since names repeat at different positions:
    // account is at 59-70 in file-header but at 60-71 in batch-header. A bank that moves such a
    // field has to change it in both records, as 104 does with 59-64 and 60-65.
    return l;
}

} // namespace

// Each entry lists only what differs from the base: a put replaces the field of that name or adds
// a new one, a drop removes it. Drops matter as much as puts. Once a name is gone, find gives
// null, so setIfPresent skips it and set throws, instead of a value landing on columns that now
// belong to another field. In 341, for example, the five one-column fields at 58-62 of P go, and
// itau_zeros takes the same five columns, which the writer fills with zeros.
QList<Layout> layouts240()
{
    // The base is const and derive returns a new layout, so the changes of one bank cannot reach
    // the next: 104 drops nosso_numero from P, and 237 still finds it there and has to drop it
    // again. Where a list both drops and puts the same name, the drop comes first, as with account
    // in the file-header of 104. Keep that order, so that a new field is not taken out by the drop
    // meant for the old one.
    const Layout f = febraban();
    // The layout version stands twice in each entry, as an argument of derive and as the fixed
    // version field of file-header ("083" both times for 001); change the two together.
    // batch_version is a separate number, "042" for the same bank. Fields that split nosso_numero
    // should stay within its old columns: in 237 they take 3 + 5 + 11 + 1 = 20, exactly the base's
    // 38-57. In P of 756 they end at 52, and 53-57 stay blank.
    QList<Layout> out;

    // Banco do Brasil: convênio(9) + "0014" + carteira(2) + variação(3) in the agreement field; the nosso
    // número (17 digits for a 7-digit convênio) left-aligned with blanks.
    out << derive(f, QStringLiteral("001"), QStringLiteral("083"),
                  {put("file-header", num("version", 164, 166, "083")),
                   put("batch-header", num("batch_version", 14, 16, "042"))});

    // Caixa (SIGCB): the beneficiary code replaces agreement and account; the remittance's nosso número is
    // modality + 15 digits at 41-57, the return's the same one column to the left with a DV at 57.
    out << derive(f, QStringLiteral("104"), QStringLiteral("101"),
                  {put("file-header", num("version", 164, 166, "101")), put("file-header", num("agreement", 33, 52)),
                   drop("file-header", "account"), drop("file-header", "account_dv"),
                   put("file-header", num("account", 59, 64)), put("batch-header", num("batch_version", 14, 16, "060")),
                   drop("batch-header", "agreement"), drop("batch-header", "account"),
                   drop("batch-header", "account_dv"), put("batch-header", num("agreement", 34, 39)),
                   put("batch-header", num("account", 60, 65)), drop("P", "nosso_numero"),
                   put("P", num("nn_filler", 38, 40)), put("P", num("nosso_numero", 41, 57)),
                   put("P", alpha("document", 63, 73)), drop("T", "nosso_numero"), put("T", num("nn_filler", 38, 39)),
                   put("T", num("nosso_numero", 40, 56)), put("T", num("nn_dv", 57, 57))});

    // Bradesco: product (carteira) 38-40, zeros, nosso número (11) and its DV in P and T.
    out << derive(f, QStringLiteral("237"), QStringLiteral("084"),
                  {put("file-header", num("version", 164, 166, "084")),
                   put("batch-header", num("batch_version", 14, 16, "042")), drop("P", "nosso_numero"),
                   put("P", num("wallet_number", 38, 40)), put("P", num("nn_filler", 41, 45)),
                   put("P", num("nosso_numero", 46, 56)), put("P", alpha("nn_dv", 57, 57)),
                   // the return's T carries the same split: the digit may be "P", so the whole field is no number
                   drop("T", "nosso_numero"), put("T", num("wallet_number", 38, 40)),
                   put("T", num("nn_filler", 41, 45)), put("T", num("nosso_numero", 46, 56)),
                   put("T", alpha("nn_dv", 57, 57))});

    // Itaú: agency and account of its own width, carteira + nosso número (8) + DAC, a 10-character document,
    // no interest code; the return's error codes take 214-221 and the liquidation channel 222-223.
    out << derive(f, QStringLiteral("341"), QStringLiteral("040"),
                  {put("file-header", num("version", 164, 166, "040")),
                   drop("file-header", "account_dv"),
                   put("file-header", alpha("account_dv", 72, 72)),
                   put("batch-header", num("batch_version", 14, 16, "030")),
                   drop("P", "nosso_numero"),
                   drop("P", "wallet"),
                   drop("P", "registration"),
                   drop("P", "document_type"),
                   drop("P", "issuer"),
                   drop("P", "distributor"),
                   put("P", num("wallet_number", 38, 40)),
                   put("P", num("nosso_numero", 41, 48)),
                   put("P", num("nn_dv", 49, 49)),
                   put("P", num("itau_zeros", 58, 62)),
                   put("P", alpha("document", 63, 72)),
                   put("P", num("interest_code", 118, 118, "0")),
                   drop("T", "nosso_numero"),
                   drop("T", "wallet"),
                   put("T", num("wallet_number", 38, 40)),
                   put("T", num("nosso_numero", 41, 48)),
                   put("T", num("nn_dv", 49, 49)),
                   put("T", alpha("document", 59, 68)),
                   put("T", alpha("reasons", 214, 221)),
                   put("T", alpha("channel", 222, 223))});

    // Santander: company inscription one column left and a transmission code in the header; its own
    // positions for agency, account and the 13-digit nosso número in P; a T shifted to the left.
    out << derive(f, QStringLiteral("033"), QStringLiteral("040"),
                  {put("file-header", num("version", 164, 166, "040")),
                   drop("file-header", "company_type"),
                   drop("file-header", "company_id"),
                   drop("file-header", "agreement"),
                   drop("file-header", "agency"),
                   drop("file-header", "agency_dv"),
                   drop("file-header", "account"),
                   drop("file-header", "account_dv"),
                   put("file-header", num("company_type", 17, 17)),
                   put("file-header", num("company_id", 18, 32)),
                   put("file-header", num("agreement", 33, 47)),
                   put("batch-header", num("batch_version", 14, 16, "030")),
                   drop("batch-header", "agreement"),
                   drop("batch-header", "agency"),
                   drop("batch-header", "agency_dv"),
                   drop("batch-header", "account"),
                   drop("batch-header", "account_dv"),
                   put("batch-header", num("agreement", 54, 68)),
                   drop("P", "agency"),
                   drop("P", "agency_dv"),
                   drop("P", "account"),
                   drop("P", "account_dv"),
                   drop("P", "nosso_numero"),
                   put("P", num("agency", 18, 21)),
                   put("P", alpha("agency_dv", 22, 22)),
                   put("P", num("account", 23, 31)),
                   put("P", alpha("account_dv", 32, 32)),
                   put("P", num("nosso_numero", 45, 57)),
                   drop("T", "agency"),
                   drop("T", "account"),
                   drop("T", "nosso_numero"),
                   drop("T", "wallet"),
                   drop("T", "document"),
                   drop("T", "due_date"),
                   drop("T", "face_value"),
                   drop("T", "receiving_bank"),
                   drop("T", "receiving_agency"),
                   drop("T", "company_use"),
                   drop("T", "payer_type"),
                   drop("T", "payer_id"),
                   drop("T", "payer_name"),
                   drop("T", "fee"),
                   drop("T", "reasons"),
                   put("T", num("agency", 18, 21)),
                   put("T", num("account", 23, 31)),
                   put("T", num("nosso_numero", 41, 53)),
                   put("T", alpha("document", 55, 69)),
                   put("T", date8("due_date", 70)),
                   put("T", cents("face_value", 78, 92)),
                   put("T", num("receiving_bank", 93, 95)),
                   put("T", num("receiving_agency", 96, 99)),
                   put("T", alpha("payer_name", 144, 183)),
                   put("T", cents("fee", 194, 208)),
                   put("T", alpha("reasons", 209, 218))});

    // Sicoob: the 20-character nosso número is the title number (10) + installment + modality + form type; the
    // return's is read from its first ten positions (see docs/bank-files.md).
    out << derive(f, QStringLiteral("756"), QStringLiteral("081"),
                  {put("file-header", num("version", 164, 166, "081")),
                   put("batch-header", num("batch_version", 14, 16, "040")), drop("P", "nosso_numero"),
                   put("P", num("nosso_numero", 38, 47)), put("P", num("installment", 48, 49)),
                   put("P", num("modality", 50, 51)), put("P", num("form_type", 52, 52)), drop("T", "nosso_numero"),
                   put("T", num("nosso_numero", 38, 47)), put("T", alpha("nn_rest", 48, 57))});
    // The order is that of the entries above, not of the bank codes (033 comes after 341), so look
    // a bank up by its code and not by index. A new bank needs its own fixed version and
    // batch_version, because the base fields have none and would start as zeros. Compare P with T
    // as well, since the return may place a number elsewhere than the remittance: nosso_numero in
    // 033 is at 45-57 in P and at 41-53 in T.
    return out;
}

} // namespace korva::cnab::detail
