/*
 * Builds the file that tells a bank what to do with an account's titles, and records in the
 * database that it was sent. readPending loads the unsent instructions and gives each a movement
 * code or a problem text; planRemittance stops there and reports them. writeRemittance repeats the
 * reading inside a transaction, passes the entries without a problem to Builder, stores the
 * resulting bytes, stamps the instructions and puts the file on disk. Builder needs its add calls
 * first and finish last, because the record numbers and totals come from what was added. An
 * instruction counts as unsent while its SEQUENCIAL_REMESSA is NULL.
 */
#include "platform/collection/remittance.h"

#include "platform/cnab/layout.h"
#include "platform/cnab/record.h"
#include "platform/collection/banknumber.h"
#include "platform/collection/dbhelpers.h"
#include "platform/db/connection.h"
#include "platform/erp/erp.h"
#include "platform/errors.h"
#include "platform/system/outputfile.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <cmath>

namespace korva::collection {

using namespace detail;
using korva::cnab::RecordWriter;

int RemittancePlan::ready() const
{
    // Adds one for each empty problem text, as a bool converts to 0 or 1. Waiting instructions
    // carry a text too and are therefore not counted.
    int n = 0;
    for (const PendingInstruction &p : instructions)
        n += p.problem.isEmpty();
    return n;
}

namespace {

// What a detail record needs of the title and its payer.
struct TitleData
{
    QString linha;
    // A null discountDate means that no discount is written, whatever the discount amount is.
    QDate issued, due, discountDate;
    // Interest is held as cents per day whichever way the ERP stores it; readPending does the
    // conversion, so the record writers need not know the setting.
    qint64 discountCents = 0, interestPerDayCents = 0;
    double fine = 0;       // percent or amount
    bool finePercent = true;
    QString species;       // ESPECIE_BOLETO: "DM"
    QString acceptance;
    int protestDays = 0;
    QString payerId, payerName, address, district, cep, city, uf;
    QString complement;
    BankNumber number; // read once from the slip's line, when the instruction may go
    bool settled = false;
    bool registrationSent = false;
};

// The two halves of one pending row: p is what callers get to see in a plan or a result, t stays
// in here and feeds the record fields.
struct Entry
{
    PendingInstruction p;
    TitleData t;
};

// readPending takes these 26 columns by position, 0 to 25, so a column added or moved here needs
// its r.at() numbers changed as well. The LEFT JOINs keep an instruction whose postal code or
// species has no match; the gaps come back as NULL, and a missing UF then shows up as a reported
// problem instead of a vanished row. The subquery in the last column counts registrations already
// stamped with a remittance. Ordering by instruction id keeps the file in the order of the
// instructions' ids.
const QString kPending = QStringLiteral(
    "SELECT I.SEQUENCIAL_INSTRUCAO_RECEBER, I.CODIGO_INSTRUCAO_COBRANCA, I.COMPLEMENTO, T.SEQUENCIAL_TITULO_RECEBER, "
    "T.NUMERO_TITULO, T.VALOR, T.DATA_EMISSAO, T.DATA_VENCIMENTO, T.LINHA_DIGITAVEL_BOLETO, T.DESCONTO, "
    "T.DATA_DESCONTO, T.MORA_DIARIA, T.MULTA, T.DATA_BAIXA, C.RAZAO_SOCIAL, C.CGC, "
    "NVL(C.ENDERECO_COBRANCA, C.ENDERECO), NVL(C.NUMERO_COBRANCA, C.NUMERO), NVL(C.BAIRRO_COBRANCA, C.BAIRRO), "
    "NVL(C.CEP_COBRANCA, C.CEP), NVL(C.CIDADE_COBRANCA, CI.NOME), CI.UF, K.ESPECIE_BOLETO, K.DIAS_PROTESTO, "
    "CC.ACEITE_COBRANCA, "
    "(SELECT COUNT(1) FROM KORVA_FIN.INSTRUCAO_TITULO R WHERE R.SEQUENCIAL_TITULO_RECEBER = "
    "T.SEQUENCIAL_TITULO_RECEBER AND R.CODIGO_INSTRUCAO_COBRANCA = 1 AND R.SEQUENCIAL_REMESSA IS NOT NULL) "
    "FROM KORVA_FIN.INSTRUCAO_TITULO I "
    "JOIN KORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
    "JOIN KORVA_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE "
    "JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
    "LEFT JOIN KORVA_FIN.CEP P ON P.CEP = NVL(C.CEP_COBRANCA, C.CEP) "
    "LEFT JOIN KORVA_FIN.CIDADE CI ON CI.CODIGO_CIDADE = P.CODIGO_CIDADE "
    "LEFT JOIN KORVA_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA "
    "LEFT JOIN KORVA_FIN.CARTEIRA K ON K.CODIGO_CARTEIRA = E.CODIGO_CARTEIRA "
    "WHERE I.SEQUENCIAL_REMESSA IS NULL AND T.SEQUENCIAL_CONTA_CORRENTE = :conta "
    "AND NOT EXISTS (SELECT 1 FROM KORVA_FIN.INSTRUCAO_BANCO B WHERE B.CODIGO_INSTRUCAO_COBRANCA = "
    "I.CODIGO_INSTRUCAO_COBRANCA AND B.CODIGO_BANCO = :banco AND B.NAO_ENVIAR = 1) "
    "ORDER BY I.SEQUENCIAL_INSTRUCAO_RECEBER");

bool validTaxId(const QString &digits)
{
    // The length picks the check: 11 digits go to the CPF test, 14 to the CNPJ test, and any other
    // length, including none, is false.
    return digits.size() == 11 ? korva::erp::isValidCpf(digits)
                               : digits.size() == 14 && korva::erp::isValidCnpj(digits);
}

// The reason a bank would refuse the instruction, checked before anything is written.
QString refusal(const Entry &e, const QDate &today)
{
    const TitleData &t = e.t;
    // Tested before the kind because it applies to every instruction: once the title has a
    // settlement date, nothing more is sent for it.
    if (t.settled)
        return QStringLiteral("o título já está baixado");
    // The checks below concern data that a registration hands to the bank, so other kinds pass
    // without them.
    if (e.p.kind != Instruction::Registration)
        return {};
    if (e.p.cents <= 0)
        return QStringLiteral("valor do título zero");
    if (!validTaxId(t.payerId))
        return QStringLiteral("CPF/CNPJ do pagador ausente ou inválido");
    if (t.payerName.isEmpty())
        return QStringLiteral("nome do pagador ausente");
    // The CEP must have all eight digits because the writers split it into five and three. The
    // district is not required.
    if (t.address.isEmpty() || onlyDigits(t.cep).size() != 8 || t.city.isEmpty() || t.uf.size() != 2)
        return QStringLiteral("endereço do pagador incompleto (logradouro, CEP, cidade e UF)");
    // A title due today still passes; only a due date before today, or none at all, is refused.
    if (!t.due.isValid() || t.due < today)
        return QStringLiteral("vencimento %1 já passou").arg(t.due.toString(QStringLiteral("dd/MM/yyyy")));
    return {};
}

QList<Entry> readPending(korva::db::Connection &c, const CollectionAccount &a, int layout, const QDate &today)
{
    // A NULL or missing parameter becomes 0, which instructionKind takes as having no cancellation
    // code.
    const int cancelCode =
        scalarOf(c,
                 QStringLiteral("SELECT CODIGO_INSTRUCAO_CANCELAMENTO FROM KORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :e"),
                 {a.companyCode})
            .toInt();
    // MAX makes the query return exactly one row whatever the table holds. With no setting the
    // text is empty, and the fine is then taken as an amount and the interest as currency per day.
    const QString finePercent =
        text(scalarOf(c, QStringLiteral("SELECT MAX(CALCULO_MULTA) FROM KORVA.CONFIG_KORVA")));
    const QString interestPercent =
        text(scalarOf(c, QStringLiteral("SELECT MAX(CALCULO_MORA) FROM KORVA.CONFIG_KORVA")));
    // The bank is compared as a number, so "001" is bound as 1.
    const auto rs = c.exec(kPending, {a.id, a.bank.toInt()});
    QList<Entry> out;
    for (const auto &r : rs.rows) {
        Entry e;
        PendingInstruction &p = e.p;
        TitleData &t = e.t;
        p.instructionId = r.at(0).toLongLong();
        p.erpCode = r.at(1).toInt();
        t.complement = text(r.at(2));
        p.titleId = r.at(3).toLongLong();
        p.titleNumber = text(r.at(4));
        p.cents = centsOf(r.at(5));
        t.issued = dayOf(r.at(6));
        t.due = p.dueDate = dayOf(r.at(7));
        t.linha = text(r.at(8));
        t.discountCents = centsOf(r.at(9));
        t.discountDate = dayOf(r.at(10));
        const double mora = r.at(11).toDouble();
        // Under METODO_C the value is a daily percentage of the face value: 100000 cents at 0.033
        // gives 33 cents a day. Otherwise it is already an amount per day, so 0.33 also gives 33.
        t.interestPerDayCents = interestPercent == QLatin1String("METODO_C")
                                    ? qint64(std::llround(double(p.cents) * mora / 100.0))
                                    : qint64(std::llround(mora * 100.0));
        t.fine = r.at(12).toDouble();
        t.finePercent = finePercent == QLatin1String("METODO_A");
        t.settled = !isNull(r.at(13));
        t.payerName = p.payer = text(r.at(14));
        t.payerId = onlyDigits(text(r.at(15)));
        const QString number = text(r.at(17));
        t.address = text(r.at(16)) + (number.isEmpty() ? QString() : QStringLiteral(", ") + number);
        // A house number without a street would leave ", 12" and pass the empty-address check in
        // refusal, so the whole address is cleared.
        if (text(r.at(16)).isEmpty())
            t.address.clear();
        t.district = text(r.at(18));
        t.cep = onlyDigits(text(r.at(19)));
        t.city = text(r.at(20));
        t.uf = text(r.at(21));
        t.species = text(r.at(22));
        t.protestDays = r.at(23).toInt();
        t.acceptance = text(r.at(24)).isEmpty() ? QStringLiteral("N") : text(r.at(24));
        t.registrationSent = r.at(25).toInt() > 0;

        // From here the first obstacle found becomes the problem, from the most general to the
        // most specific: no such movement, not taken by this bank, slip not issued, registration
        // not sent, title data refused, slip line unreadable or of another bank. The order
        // matters, since refusal dereferences the kind and bankNumber needs a line to read. An
        // entry that ends with an empty problem has both a movement and a number.
        p.kind = instructionKind(p.erpCode, cancelCode);
        if (!p.kind) {
            p.problem = QStringLiteral("a instrução %1 não tem movimento na remessa").arg(p.erpCode);
        } else {
            p.movement = remittanceMovement(a.bank, layout, *p.kind);
            if (p.movement.isEmpty()) {
                p.problem = QStringLiteral("o banco %1 não recebe %2 no leiaute %3")
                                .arg(a.bank, instructionName(*p.kind))
                                .arg(layout);
            } else if (t.linha.isEmpty()) {
                p.problem = QStringLiteral("aguardando a emissão do boleto");
                // Marks a cause that goes away with the normal course of work, so a caller can
                // tell it from data that someone must correct.
                p.waiting = true;
            } else if (*p.kind != Instruction::Registration && !t.registrationSent) {
                // Only registrations stamped by an earlier remittance count. When a title's
                // registration and its due-date change are both pending, the registration goes in
                // this file and the change waits for the next one.
                p.problem = QStringLiteral("aguardando o envio do registro do título");
                p.waiting = true;
            } else {
                p.problem = refusal(e, today);
                if (p.problem.isEmpty()) {
                    try {
                        // bankNumber throws on a line it cannot read. Catching that here turns it
                        // into this instruction's problem, so one bad slip does not stop the
                        // others.
                        t.number = bankNumber(t.linha);
                        if (t.number.bank != a.bank)
                            p.problem = QStringLiteral("o boleto do título é do banco %1").arg(t.number.bank);
                    } catch (const korva::Error &err) {
                        p.problem = err.message();
                    }
                }
            }
        }
        out << e;
    }
    return out;
}

// Gives the bank's two-digit species code, with "99" for anything unlisted or empty. Layout 400
// accepts any species starting with DM as "01", while layout 240 matches exactly and separates DM
// ("02") from DMI ("03"). DS in layout 400 depends on the bank: "08" for 341, "12" for the other.
QString speciesCode(const QString &bank, int layout, const QString &species)
{
    if (layout == 400) {
        if (species == QLatin1String("NP"))
            return QStringLiteral("02");
        if (species == QLatin1String("DS") || species == QLatin1String("DSI"))
            return bank == QLatin1String("341") ? QStringLiteral("08") : QStringLiteral("12");
        if (species.startsWith(QLatin1String("DM")))
            return QStringLiteral("01");
        return QStringLiteral("99");
    }
    static const QHash<QString, QString> febraban = {
        {QStringLiteral("DM"), QStringLiteral("02")}, {QStringLiteral("DMI"), QStringLiteral("03")},
        {QStringLiteral("DS"), QStringLiteral("04")}, {QStringLiteral("DSI"), QStringLiteral("05")},
        {QStringLiteral("NP"), QStringLiteral("12")}, {QStringLiteral("RC"), QStringLiteral("17")},
        {QStringLiteral("FAT"), QStringLiteral("18")}, {QStringLiteral("ND"), QStringLiteral("19")}};
    return febraban.value(species, QStringLiteral("99"));
}

qint64 amountCents(const QString &complement)
{
    QString s = complement;
    s.remove(QLatin1Char('.'));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok && v > 0 ? qint64(std::llround(v * 100.0)) : -1;
}

// Writing a file: the records of one account and layout.
class Builder
{
public:
    Builder(const CollectionAccount &a, int layout, qint64 nsa, const QDateTime &at)
        : m_a(a), m_layout(layout), m_nsa(nsa), m_at(at)
    {
        m_l = korva::cnab::findLayout(a.bank, layout);
        if (!m_l)
            throw Error(QStringLiteral("o banco %1 não tem leiaute CNAB %2").arg(a.bank).arg(layout));
    }

    // Empty when the instruction cannot be written (a rebate without an amount): the reason.
    QString add(const Entry &e)
    {
        // An Error raised while encoding becomes the reason returned, and the entry is not
        // counted. Both writers append to m_details only as their last step, so a failed entry
        // leaves no partial records in the file.
        try {
            if (m_layout == 240)
                add240(e);
            else
                add400(e);
        } catch (const korva::Error &err) {
            return err.message();
        }
        // Only registrations add to the total; a write-off or a due-date change brings no new
        // value to the bank.
        if (e.p.kind == Instruction::Registration)
            m_total += e.p.cents;
        ++m_count;
        return {};
    }

    // Puts headers and trailers around the collected details and joins them. Call it once all
    // entries are added: records() is 0 until then. In layout 240 the result is file header, batch
    // header, details, batch trailer, file trailer; in layout 400 it is header, details, trailer.
    QByteArray finish(const QString &firstWallet)
    {
        QList<QByteArray> all;
        if (m_layout == 240) {
            all << fileHeader240(firstWallet) << batchHeader240(firstWallet);
            all += m_details;
            RecordWriter bt(*m_l, QStringLiteral("batch-trailer"));
            bt.set(QStringLiteral("bank"), m_a.bank).set(QStringLiteral("batch"), 1);
            // The batch counts its own header and trailer, hence the 2. With three details this is
            // 5.
            bt.set(QStringLiteral("records"), m_details.size() + 2);
            bt.set(QStringLiteral("simple_count"), m_registrations).set(QStringLiteral("simple_total"), m_total);
            all << bt.bytes();
            RecordWriter ft(*m_l, QStringLiteral("file-trailer"));
            ft.set(QStringLiteral("bank"), m_a.bank).set(QStringLiteral("batches"), 1);
            // At this point the list has everything but the file trailer itself, hence the 1. With
            // three details, 6 records are in place and the trailer states 7.
            ft.set(QStringLiteral("records"), all.size() + 1);
            all << ft.bytes();
        } else {
            all << header400();
            all += m_details;
            RecordWriter tr(*m_l, QStringLiteral("trailer"));
            tr.set(QStringLiteral("sequence"), all.size() + 1);
            all << tr.bytes();
        }
        m_records = int(all.size());
        return korva::cnab::joinRecords(all);
    }

    int count() const { return m_count; }
    int records() const { return m_records; }
    qint64 total() const { return m_total; }

private:
    RecordWriter detail240(const QString &segment, const QString &movement)
    {
        RecordWriter r(*m_l, segment);
        r.set(QStringLiteral("bank"), m_a.bank).set(QStringLiteral("batch"), 1);
        // Numbers the record as the next in the batch. That is right for P; Q and R belong to the
        // same entry and are created before P is appended, so add240 sets their sequence again.
        r.set(QStringLiteral("sequence"), m_details.size() + 1).set(QStringLiteral("movement"), movement);
        return r;
    }

    // The same fields in both layouts: a discount up to a date, and a rebate's amount from its instruction.
    static void discountAndRebate(RecordWriter &r, const Entry &e)
    {
        const TitleData &t = e.t;
        if (t.discountCents > 0 && t.discountDate.isValid()) {
            r.set(QStringLiteral("discount_date"), t.discountDate);
            r.set(QStringLiteral("discount"), t.discountCents);
        }
        if (e.p.kind == Instruction::Rebate) {
            const qint64 rebate = amountCents(t.complement);
            // This is where a rebate without a usable amount is found, not in readPending. A plan
            // can therefore show such an instruction as ready, and writing then leaves it out with
            // this message.
            if (rebate < 0)
                throw Error(QStringLiteral("o abatimento não tem valor no complemento (\"%1\")").arg(t.complement));
            r.set(QStringLiteral("rebate"), rebate);
        }
    }

    // Writes one instruction as one to three segments: P for every kind, then Q with the payer
    // and, when there is a fine, R for registrations only. They are gathered in a local list and
    // appended together, so an entry's segments stay adjacent and consecutively numbered.
    void add240(const Entry &e)
    {
        const TitleData &t = e.t;
        const BankNumber &n = t.number;
        RecordWriter p = detail240(QStringLiteral("P"), e.p.movement);
        p.setIfPresent(QStringLiteral("agency"), m_a.agency);
        p.setIfPresent(QStringLiteral("agency_dv"), m_a.agencyDv);
        p.setIfPresent(QStringLiteral("account"), m_a.bank == QLatin1String("104") ? QString() : m_a.account);
        p.setIfPresent(QStringLiteral("account_dv"), m_a.accountDv);
        writeNossoNumero(p, 240, n);
        p.setIfPresent(QStringLiteral("registration"), 1);
        p.setIfPresent(QStringLiteral("document_type"), m_a.bank == QLatin1String("104") ? QStringLiteral("2")
                                                                                         : QStringLiteral("1"));
        p.setIfPresent(QStringLiteral("issuer"), 2);
        p.setIfPresent(QStringLiteral("distributor"), QStringLiteral("2"));
        p.set(QStringLiteral("document"), e.p.titleNumber);
        p.set(QStringLiteral("due_date"), t.due);
        p.set(QStringLiteral("face_value"), e.p.cents);
        p.set(QStringLiteral("species"), speciesCode(m_a.bank, 240, t.species));
        p.set(QStringLiteral("acceptance"), t.acceptance);
        p.set(QStringLiteral("issue_date"), t.issued);
        if (t.interestPerDayCents > 0) {
            // Bank 341 is never given an interest code, in this branch or the next; its interest
            // is expressed by the date and the amount alone.
            if (m_a.bank != QLatin1String("341"))
                p.set(QStringLiteral("interest_code"), 1);
            // Interest runs from the day after the due date: due on 31 March, it starts on 1
            // April.
            p.set(QStringLiteral("interest_date"), t.due.addDays(1));
            p.set(QStringLiteral("interest"), t.interestPerDayCents);
        } else if (m_a.bank != QLatin1String("341")) {
            p.set(QStringLiteral("interest_code"), m_a.bank == QLatin1String("756") ? 0 : 3);
        }
        // The same condition as in discountAndRebate. The two must change together, or a code
        // would go out without its date and amount.
        if (t.discountCents > 0 && t.discountDate.isValid())
            p.set(QStringLiteral("discount_code"), 1);
        discountAndRebate(p, e);
        p.set(QStringLiteral("company_use"), QString::number(e.p.titleId));
        if (t.protestDays > 0) {
            p.set(QStringLiteral("protest_code"), 1).set(QStringLiteral("protest_days"), t.protestDays);
        } else {
            p.set(QStringLiteral("protest_code"), 3);
        }
        p.set(QStringLiteral("currency"), 9);
        QList<QByteArray> records{p.bytes()};
        if (e.p.kind == Instruction::Registration) {
            ++m_registrations;
            RecordWriter q = detail240(QStringLiteral("Q"), e.p.movement);
            // With three details already stored, P has 4, Q gets 5 and R gets 6.
            q.set(QStringLiteral("sequence"), m_details.size() + 2);
            q.set(QStringLiteral("payer_type"), t.payerId.size() == 11 ? 1 : 2);
            q.set(QStringLiteral("payer_id"), t.payerId);
            q.set(QStringLiteral("payer_name"), t.payerName);
            q.set(QStringLiteral("address"), t.address);
            q.set(QStringLiteral("district"), t.district);
            // "01310100" is written as "01310" and "100".
            q.set(QStringLiteral("cep"), t.cep.left(5)).set(QStringLiteral("cep_suffix"), t.cep.mid(5, 3));
            q.set(QStringLiteral("city"), t.city).set(QStringLiteral("uf"), t.uf);
            records << q.bytes();
            if (t.fine > 0) {
                RecordWriter rr = detail240(QStringLiteral("R"), e.p.movement);
                rr.set(QStringLiteral("sequence"), m_details.size() + 3);
                rr.set(QStringLiteral("fine_code"), t.finePercent ? QStringLiteral("2") : QStringLiteral("1"));
                rr.set(QStringLiteral("fine_date"), t.due.addDays(1));
                // Both forms of fine are written in hundredths: 2 percent becomes 200, and an
                // amount of 5.00 becomes 500. The fine code above tells them apart.
                rr.set(QStringLiteral("fine"), qint64(std::llround(t.fine * 100.0)));
                records << rr.bytes();
            }
        }
        m_details += records;
    }

    // Writes one instruction as a single record, so payer, address and charges go in it for every
    // kind of instruction. The fields differ between bank 341 and the other bank with this layout,
    // and the itau flag selects among them.
    void add400(const Entry &e)
    {
        const TitleData &t = e.t;
        const BankNumber &n = t.number;
        RecordWriter d(*m_l, QStringLiteral("detail"));
        const bool itau = m_a.bank == QLatin1String("341");
        if (itau) {
            d.set(QStringLiteral("company_type"), m_a.companyType == 1 ? 1 : 2);
            d.set(QStringLiteral("company_id"), m_a.companyId);
            d.set(QStringLiteral("agency"), m_a.agency);
            d.set(QStringLiteral("account"), m_a.account).set(QStringLiteral("account_dv"), m_a.accountDv);
        } else {
            d.set(QStringLiteral("agency"), m_a.agency);
            d.set(QStringLiteral("account"), m_a.account).set(QStringLiteral("account_dv"), m_a.accountDv);
            d.set(QStringLiteral("issuer"), 2);
        }
        writeNossoNumero(d, 400, n);
        d.set(QStringLiteral("company_use"), QString::number(e.p.titleId));
        d.set(QStringLiteral("movement"), e.p.movement);
        d.set(QStringLiteral("document"), e.p.titleNumber);
        d.set(QStringLiteral("due_date"), t.due);
        d.set(QStringLiteral("face_value"), e.p.cents);
        d.set(QStringLiteral("species"), speciesCode(m_a.bank, 400, t.species));
        if (itau)
            d.set(QStringLiteral("acceptance"), t.acceptance);
        d.set(QStringLiteral("issue_date"), t.issued);
        d.set(QStringLiteral("interest"), t.interestPerDayCents);
        discountAndRebate(d, e);
        // Only a percentage fine is written in this layout, and only for the bank other than 341.
        if (!itau && t.fine > 0 && t.finePercent) {
            d.set(QStringLiteral("fine_code"), 2);
            d.set(QStringLiteral("fine"), qint64(std::llround(t.fine * 100.0)));
        }
        d.set(QStringLiteral("payer_type"), t.payerId.size() == 11 ? 1 : 2);
        d.set(QStringLiteral("payer_id"), t.payerId);
        d.set(QStringLiteral("payer_name"), t.payerName);
        if (itau) {
            d.set(QStringLiteral("address"), t.address).set(QStringLiteral("district"), t.district);
            d.set(QStringLiteral("cep"), t.cep).set(QStringLiteral("city"), t.city).set(QStringLiteral("uf"), t.uf);
            if (t.interestPerDayCents > 0)
                d.set(QStringLiteral("interest_date"), t.due.addDays(1));
            if (t.protestDays > 0)
                d.set(QStringLiteral("protest_days"), t.protestDays);
        } else {
            // This layout is given no separate district, city and UF fields for the bank, so they
            // are joined to the street in one text.
            d.set(QStringLiteral("address"),
                  t.address + QStringLiteral(" ") + t.district + QStringLiteral(" ") + t.city + QStringLiteral(" ") + t.uf);
            d.set(QStringLiteral("cep"), t.cep.left(5)).set(QStringLiteral("cep_suffix"), t.cep.mid(5, 3));
        }
        if (e.p.kind == Instruction::Registration)
            ++m_registrations;
        // The header is record 1, so the first detail is 2. The trailer's size-based number in
        // finish continues the same count.
        d.set(QStringLiteral("sequence"), m_details.size() + 2);
        m_details << d.bytes();
    }

    void company(RecordWriter &r)
    {
        r.setIfPresent(QStringLiteral("company_type"), m_a.companyType);
        r.setIfPresent(QStringLiteral("company_id"), m_a.companyId);
        r.setIfPresent(QStringLiteral("company_name"), m_a.companyName);
    }

    // For bank 001 the agreement field is put together from four parts with fixed widths, 9 + 4 +
    // 2 + 3 = 18 characters. Agreement "1234567", wallet "17" and variation "27" give "001234567"
    // + "0014" + "17" + "027". An empty variation becomes "019". rightJustified pads but does not
    // shorten, so longer parts would push the following ones out of place.
    QString agreement240(const QString &wallet) const
    {
        const QString bank = m_a.bank;
        if (bank == QLatin1String("001"))
            return onlyDigits(m_a.agreement).rightJustified(9, QLatin1Char('0')) + QStringLiteral("0014") +
                   wallet.rightJustified(2, QLatin1Char('0')) +
                   (m_a.variation.isEmpty() ? QStringLiteral("019") : m_a.variation.rightJustified(3, QLatin1Char('0')));
        if (bank == QLatin1String("756"))
            return {};
        return m_a.agreement;
    }

    QByteArray fileHeader240(const QString &wallet)
    {
        RecordWriter h(*m_l, QStringLiteral("file-header"));
        h.set(QStringLiteral("bank"), m_a.bank);
        company(h);
        if (m_a.bank == QLatin1String("104")) {
            // Bank 104 gets the digits of its agreement in the account field; the account number
            // itself is not written for it in either header or in segment P.
            h.set(QStringLiteral("account"), onlyDigits(m_a.agreement));
        } else {
            h.set(QStringLiteral("agreement"), agreement240(wallet));
            h.setIfPresent(QStringLiteral("account"), m_a.account);
            h.setIfPresent(QStringLiteral("account_dv"), m_a.accountDv);
        }
        h.setIfPresent(QStringLiteral("agency"), m_a.agency);
        h.setIfPresent(QStringLiteral("agency_dv"), m_a.agencyDv);
        h.set(QStringLiteral("bank_name"), m_a.bankName);
        h.set(QStringLiteral("direction"), 1);
        h.set(QStringLiteral("file_date"), m_at.date());
        h.set(QStringLiteral("file_time"), m_at.time().toString(QStringLiteral("HHmmss")));
        h.set(QStringLiteral("nsa"), m_nsa);
        return h.bytes();
    }

    QByteArray batchHeader240(const QString &wallet)
    {
        RecordWriter b(*m_l, QStringLiteral("batch-header"));
        b.set(QStringLiteral("bank"), m_a.bank).set(QStringLiteral("batch"), 1);
        b.set(QStringLiteral("operation"), QStringLiteral("R"));
        company(b);
        if (m_a.bank == QLatin1String("104")) {
            b.set(QStringLiteral("agreement"), onlyDigits(m_a.agreement));
            b.set(QStringLiteral("account"), onlyDigits(m_a.agreement));
        } else {
            b.setIfPresent(QStringLiteral("agreement"), agreement240(wallet));
            b.setIfPresent(QStringLiteral("account"), m_a.account);
            b.setIfPresent(QStringLiteral("account_dv"), m_a.accountDv);
        }
        b.setIfPresent(QStringLiteral("agency"), m_a.agency);
        b.setIfPresent(QStringLiteral("agency_dv"), m_a.agencyDv);
        // The same number as the file header's nsa, so file and batch carry one identification.
        b.set(QStringLiteral("remittance_number"), m_nsa);
        b.set(QStringLiteral("recording_date"), m_at.date());
        return b.bytes();
    }

    QByteArray header400()
    {
        RecordWriter h(*m_l, QStringLiteral("header"));
        // The header for 341 identifies the sender by agency and account and carries no remittance
        // number; the other bank gets its agreement and the number.
        if (m_a.bank == QLatin1String("341")) {
            h.set(QStringLiteral("agency"), m_a.agency);
            h.set(QStringLiteral("account"), m_a.account).set(QStringLiteral("account_dv"), m_a.accountDv);
        } else {
            h.set(QStringLiteral("agreement"), onlyDigits(m_a.agreement));
            h.set(QStringLiteral("nsa"), m_nsa);
        }
        h.set(QStringLiteral("company_name"), m_a.companyName);
        h.set(QStringLiteral("file_date"), m_at.date());
        h.set(QStringLiteral("sequence"), 1);
        return h.bytes();
    }

    // Held by reference, so the account passed to the constructor must outlive the Builder.
    const CollectionAccount &m_a;
    const korva::cnab::Layout *m_l = nullptr;
    int m_layout;
    qint64 m_nsa;
    QDateTime m_at;
    // Finished records in file order. Its size is the source of every sequence number, so nothing
    // may be inserted or removed in the middle.
    QList<QByteArray> m_details;
    int m_count = 0, m_registrations = 0, m_records = 0;
    qint64 m_total = 0;
};

QDate serverToday(korva::db::Connection &c)
{
    // The day comes from the database so that machines with different clocks agree on which titles
    // are overdue.
    return dayOf(scalarOf(c, QStringLiteral("SELECT TRUNC(SYSDATE) FROM DUAL")));
}

// Rejects a layout before any instruction is read, so the caller gets one clear error instead of a
// problem on each instruction.
void checkLayout(const CollectionAccount &a, int layout)
{
    if (layout != 240 && layout != 400)
        throw Error(QStringLiteral("leiaute %1 desconhecido (240 ou 400)").arg(layout));
    if (!korva::cnab::findLayout(a.bank, layout))
        throw Error(QStringLiteral("o banco %1 não tem leiaute CNAB %2").arg(a.bank).arg(layout));
}

} // namespace

// Shows what a remittance would contain without numbering, stamping or writing one. Nothing is
// locked, so the pending instructions can change before the file is written; writeRemittance reads
// them again and does not take a plan. A layout of 0 means the account's own.
RemittancePlan planRemittance(korva::db::Connection &c, qint64 account, int layout)
{
    korva::erp::upgradeBankFiles(c);
    RemittancePlan plan;
    plan.account = readAccount(c, account);
    plan.layout = layout ? layout : plan.account.layout;
    checkLayout(plan.account, plan.layout);
    for (const Entry &e : readPending(c, plan.account, plan.layout, serverToday(c)))
        plan.instructions << e.p;
    return plan;
}

RemittanceResult writeRemittance(korva::db::Connection &c, qint64 accountId, int layout, const QString &path)
{
    korva::erp::upgradeBankFiles(c);
    RemittanceResult result;
    result.path = path;
    c.startTransaction();
    try {
        // The account's row first: a second remittance of the same account waits here for this one.
        c.exec(QStringLiteral("UPDATE KORVA_FIN.CONTA_COBRANCA SET ULTIMO_NSA = ULTIMO_NSA + 1 "
                              "WHERE SEQUENCIAL_CONTA_CORRENTE = :c"),
               {accountId});
        // Read after the UPDATE and in the same transaction, so lastNsa is already the number this
        // file will carry. Reading it earlier could give two waiting remittances the same number.
        CollectionAccount a = readAccount(c, accountId);
        if (!layout)
            layout = a.layout;
        checkLayout(a, layout);
        // The day is the server's and the time of day is this machine's.
        const QDateTime at = QDateTime(serverToday(c), QTime::currentTime());
        const QList<Entry> entries = readPending(c, a, layout, at.date());
        Builder b(a, layout, a.lastNsa, at);
        // These pointers refer into entries, which is const and outlives them, so they stay valid
        // until the instructions are stamped below.
        QList<const Entry *> written;
        QString wallet;
        for (const Entry &e : entries) {
            PendingInstruction p = e.p;
            if (p.problem.isEmpty())
                p.problem = b.add(e);
            if (p.problem.isEmpty()) {
                written << &e;
                // The headers take the first non-empty wallet among the written entries.
                if (wallet.isEmpty())
                    wallet = e.t.number.wallet;
            } else {
                result.left << p;
            }
        }
        // With nothing to send, the rollback also takes back the increment of ULTIMO_NSA, so the
        // bank sees no gap in the numbering. The result still lists why each instruction was left,
        // and no file is created.
        if (written.isEmpty()) {
            c.rollback();
            return result;
        }
        const QByteArray bytes = b.finish(wallet);
        result.nsa = a.lastNsa;
        result.instructions = b.count();
        result.records = b.records();
        result.totalCents = b.total();
        // Computed over the very bytes that go into the table and onto the disk, so either copy
        // can be checked against it.
        result.sha256 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        result.id = qint64(nextval(c, QStringLiteral("KORVA_FIN.SQ_REMESSA_COBRANCA")));
        // Keeps the whole file beside its figures, which lets remittanceBytes hand it out again
        // later. The path is cut from the left to 255 characters because its end holds the file
        // name.
        c.exec(QStringLiteral("INSERT INTO KORVA_FIN.REMESSA_COBRANCA (SEQUENCIAL_REMESSA, SEQUENCIAL_CONTA_CORRENTE, "
                              "LAYOUT, NSA, DATA_GERACAO, USUARIO, NOME_ARQUIVO, QUANTIDADE_REGISTROS, "
                              "QUANTIDADE_INSTRUCOES, VALOR_TOTAL, SHA256, ARQUIVO) VALUES (:id, :c, :l, :nsa, SYSDATE, "
                              ":u, :f, :r, :i, :v, :sha, :bytes)"),
               {result.id, accountId, layout, result.nsa, c.userName().left(30), path.right(255), result.records,
                result.instructions, amountOf(result.totalCents), result.sha256, bytes});
        // The account's row lock keeps a second remittance of it waiting, so no instruction is stamped twice; the
        // count checks it.
        for (const Entry *e : written)
            c.exec(QStringLiteral("UPDATE KORVA_FIN.INSTRUCAO_TITULO SET SEQUENCIAL_REMESSA = :r "
                                  "WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :i AND SEQUENCIAL_REMESSA IS NULL"),
                   {result.id, e->p.instructionId});
        // Each UPDATE skips a row that already has a remittance, without an error. Counting the
        // stamped rows reveals that: ten written and nine stamped throws, and the outer handler
        // rolls everything back.
        if (scalarOf(c, QStringLiteral("SELECT COUNT(1) FROM KORVA_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA = :r"),
                     {result.id})
                .toInt() != written.size())
            throw Error(QStringLiteral("outra remessa enviou instruções desta ao mesmo tempo; nada foi gravado"));
        // The file is complete on disk (under its temporary name) before the stamps are committed, and it takes
        // its name only after: a failure before the commit leaves neither.
        korva::sys::OutputFile out(path);
        if (out.write(bytes) != bytes.size())
            throw Error(QStringLiteral("%1: não foi possível gravar a remessa").arg(path));
        c.commit();
        try {
            out.commit();
        } catch (...) {
            // The stamps were committed but the file could not take its name: undo them.
            c.startTransaction();
            c.exec(QStringLiteral("UPDATE KORVA_FIN.INSTRUCAO_TITULO SET SEQUENCIAL_REMESSA = NULL "
                                  "WHERE SEQUENCIAL_REMESSA = :r"),
                   {result.id});
            c.exec(QStringLiteral("DELETE FROM KORVA_FIN.REMESSA_COBRANCA WHERE SEQUENCIAL_REMESSA = :r"), {result.id});
            // The number is given back only if it is still the latest. If another remittance has
            // taken the next one since the commit, lowering the counter would make it hand out
            // that number twice, so the gap is left.
            c.exec(QStringLiteral("UPDATE KORVA_FIN.CONTA_COBRANCA SET ULTIMO_NSA = ULTIMO_NSA - 1 "
                                  "WHERE SEQUENCIAL_CONTA_CORRENTE = :c AND ULTIMO_NSA = :nsa"),
                   {accountId, result.nsa});
            c.commit();
            throw;
        }
    } catch (...) {
        // A failure before the commit still has its transaction open and is undone here. After the
        // inner handler has committed its own undo there is none, and a rollback would have
        // nothing to act on.
        if (c.inTransaction())
            c.rollback();
        throw;
    }
    return result;
}

// Returns a stored remittance exactly as it was generated, without taking a new number or touching
// any instruction. scalarOf gives a null value both when no such remittance exists and when its
// file column is NULL, so both end in the same error.
QByteArray remittanceBytes(korva::db::Connection &c, qint64 account, qint64 nsa)
{
    korva::erp::upgradeBankFiles(c);
    const QVariant bytes = scalarOf(c,
                                    QStringLiteral("SELECT ARQUIVO FROM KORVA_FIN.REMESSA_COBRANCA "
                                                   "WHERE SEQUENCIAL_CONTA_CORRENTE = :c AND NSA = :n"),
                                    {account, nsa});
    if (isNull(bytes))
        throw Error(QStringLiteral("A conta %1 não tem remessa de número %2.").arg(account).arg(nsa));
    return bytes.toByteArray();
}

} // namespace korva::collection
