/*
 * Reads a bank's CNAB return file and applies its payments to the titles. The titles that have a
 * slip at that bank are indexed once by nosso número. Each item is then matched against that
 * index, applied when exactly one title answers, and stored as a row under the file's own row. All
 * items share one transaction, so a failure on any of them undoes the whole file. The report is
 * filled along the way: settling adds to its totals, and those totals close the file's row at the
 * end.
 */
#include "platform/collection/returnimport.h"

#include "platform/collection/banknumber.h"
#include "platform/collection/dbhelpers.h"
#include "platform/collection/movements.h"
#include "platform/db/connection.h"
#include "platform/erp/erp.h"
#include "platform/errors.h"
#include "platform/slipkit/pixcode.h"

#include <QCryptographicHash>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace korva::collection {

using namespace detail;

// True when the import itself could not use the record. A registration the bank rejected is not
// counted here: the record was understood and carries its reasons.
bool ReturnRecord::problem() const
{
    return outcome == RecordOutcome::Unmatched || outcome == RecordOutcome::UnknownCode ||
           outcome == RecordOutcome::Refused;
}

// The switch has no default, so a value outside the listed ones gives an empty string.
QString outcomeName(RecordOutcome o)
{
    switch (o) {
    case RecordOutcome::Confirmed: return QStringLiteral("Entrada confirmada");
    case RecordOutcome::Rejected: return QStringLiteral("Entrada rejeitada");
    case RecordOutcome::Settled: return QStringLiteral("Liquidado");
    case RecordOutcome::Partial: return QStringLiteral("Liquidado em parte");
    case RecordOutcome::WrittenOff: return QStringLiteral("Baixado no banco");
    case RecordOutcome::Informative: return QStringLiteral("Informativo");
    case RecordOutcome::Unmatched: return QStringLiteral("Não localizado");
    case RecordOutcome::UnknownCode: return QStringLiteral("Código desconhecido");
    case RecordOutcome::Refused: return QStringLiteral("Recusado");
    }
    return {};
}

namespace {

// Brazilian format whatever the system locale is: 123456 cents gives "R$ 1.234,56".
QString money(qint64 cents)
{
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return QStringLiteral("R$ ") + br.toString(double(cents) / 100.0, 'f', 2);
}

struct Candidate
{
    qint64 titleId;
    QString number;
};

// The bank's titles that have a slip, by the nosso número its returns carry for them.
QHash<QString, QList<Candidate>> titlesByNumber(korva::db::Connection &c, const QString &bank)
{
    // A title can match through its own account or its correspondent one. When both accounts are
    // at this bank, the same title comes back in two rows.
    const auto rs = c.exec(QStringLiteral("SELECT T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO, T.LINHA_DIGITAVEL_BOLETO "
                                          "FROM KORVA_FIN.TITULO_RECEBER T "
                                          "JOIN KORVA_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE IN "
                                          "(T.SEQUENCIAL_CONTA_CORRENTE, T.SEQ_CONTA_CORRESPONDENTE) "
                                          "JOIN KORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA "
                                          "WHERE A.CODIGO_BANCO = :b AND T.LINHA_DIGITAVEL_BOLETO IS NOT NULL"),
                           {bank.toInt()});
    QHash<QString, QList<Candidate>> out;
    for (const auto &r : rs.rows) {
        try {
            const BankNumber n = bankNumber(text(r.at(2)));
            // The account join only says the title touches this bank; the slip's line says which
            // bank's number it carries. A title with accounts at two banks is indexed only under
            // the one in its line.
            if (n.bank != bank)
                continue;
            QList<Candidate> &list = out[returnKey(n)];
            const qint64 id = r.at(0).toLongLong();
            // Drops the second row of a title found through both accounts. Without this the title
            // would look like two candidates for one number, and its payment would be left
            // unapplied.
            if (std::none_of(list.cbegin(), list.cend(), [id](const Candidate &x) { return x.titleId == id; }))
                list << Candidate{id, text(r.at(1))};
        } catch (const korva::Error &) {
            // a line this bank's files cannot carry: no return names that title
        }
    }
    return out;
}

// Decides the outcome of one matched record and, for a payment, writes it to the title. It keeps
// references only, so the connection and the report must outlive it.
class Applier
{
public:
    Applier(korva::db::Connection &c, ReturnReport &report) : m_c(c), m_r(report) {}

    // Expects rec.titleId to be set already. Only the settling movements change the title; the
    // others just record an outcome and a description.
    void apply(ReturnRecord &rec)
    {
        const korva::cnab::ReturnItem &it = rec.item;
        // The same movement code is looked up by bank and layout together, so both must be set in
        // the report before the first record.
        const auto code = returnCode(m_r.bank, m_r.layout, it.movement);
        if (!code) {
            rec.outcome = RecordOutcome::UnknownCode;
            rec.description = QStringLiteral("Código de movimento %1 desconhecido para o banco %2 (CNAB %3)")
                                  .arg(it.movement, m_r.bank)
                                  .arg(m_r.layout);
            return;
        }
        // Reached only for a known movement, so a record with an unknown code keeps an empty
        // reason list.
        for (const QString &reason : it.reasons)
            rec.reasons << reasonText(m_r.bank, m_r.layout, reason);
        rec.description = code->text;
        switch (code->outcome) {
        case ReturnOutcome::Confirmed: rec.outcome = RecordOutcome::Confirmed; return;
        case ReturnOutcome::Rejected: rec.outcome = RecordOutcome::Rejected; return;
        case ReturnOutcome::WrittenOff: rec.outcome = RecordOutcome::WrittenOff; return;
        case ReturnOutcome::Informative: rec.outcome = RecordOutcome::Informative; return;
        case ReturnOutcome::SettledOrWrittenOff:
            // One code covers both cases here, and the paid value tells them apart: 0 is a
            // write-off at the bank, 1 cent or more is a payment.
            if (it.paidValue <= 0) {
                rec.outcome = RecordOutcome::WrittenOff;
                return;
            }
            settle(rec);
            return;
        case ReturnOutcome::Settled: settle(rec); return;
        }
    }

private:
    // Works in cents. Where the paid value includes interest, 10300 paid with 500 of interest and
    // 200 of discount covers 10300 - 500 + 200 = 10000 of the title, which closes an open balance
    // of 10000.
    void settle(ReturnRecord &rec)
    {
        const korva::cnab::ReturnItem &it = rec.item;
        // What the payment covers of the title: paid (less interest and fine where they are in it), plus discount
        // and rebate granted.
        const qint64 principal = it.paidValue - (paidIncludesInterest(m_r.bank, m_r.layout) ? it.interest : 0) +
                                 it.discount + it.rebate;
        // FOR UPDATE holds the title's row until the transaction ends, so its balance cannot be
        // changed elsewhere between this read and the write-off. The sum also sees payments
        // written earlier in this same transaction, so two partial payments in one file add up.
        // NVL gives 0 for a title with no payments yet.
        const QVariantHash t = firstRow(m_c,
                                        QStringLiteral("SELECT VALOR, DATA_BAIXA, (SELECT NVL(SUM(B.VALOR), 0) FROM "
                                                       "KORVA_FIN.TITULO_RECEBER_BAIXA B WHERE "
                                                       "B.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER) PAGO "
                                                       "FROM KORVA_FIN.TITULO_RECEBER T WHERE "
                                                       "T.SEQUENCIAL_TITULO_RECEBER = :t FOR UPDATE"),
                                        {rec.titleId});
        if (!isNull(t.value(QStringLiteral("DATA_BAIXA")))) {
            rec.outcome = RecordOutcome::Refused;
            rec.description += QStringLiteral(": o título já está baixado; o pagamento de %1 não foi aplicado")
                                   .arg(money(it.paidValue));
            return;
        }
        // A plain Settled movement arrives here without any test of its paid value, so zero has to
        // be stopped before the procedure is called.
        if (principal <= 0) {
            rec.outcome = RecordOutcome::Refused;
            rec.description += QStringLiteral(": a liquidação não traz valor pago");
            return;
        }
        const qint64 open = centsOf(t.value(QStringLiteral("VALOR"))) - centsOf(t.value(QStringLiteral("PAGO")));
        // Never writes off more than the open balance. With 10000 open and a principal of 10250,
        // 10000 is applied and the other 250 is only mentioned in the description.
        const qint64 applied = std::min(principal, open);
        // Without a valid occurrence date the procedure receives NULL as the date.
        const QDate paidOn = it.occurrenceDate.isValid() ? it.occurrenceDate : QDate();
        m_c.exec(QStringLiteral("begin KORVA_FIN.PKG_TITULO_RECEBER.BAIXA_RECEBIMENTO(:t, :d, :v); end;"),
                 {rec.titleId, paidOn.isValid() ? QVariant(dayNumber(paidOn)) : QVariant(), amountOf(applied)});
        // A value above zero also tells store() to look up the payment row. The received total
        // adds what was taken off the titles, so it includes discount and rebate but not interest
        // or any excess.
        rec.settledCents = applied;
        m_r.receivedCents += applied;
        ++m_r.settled;
        // With 10000 open and a principal of 4000, the title keeps 6000 open.
        if (principal < open) {
            rec.outcome = RecordOutcome::Partial;
            rec.description += QStringLiteral(": pagamento parcial de %1; restam %2 em aberto")
                                   .arg(money(applied), money(open - principal));
        } else {
            rec.outcome = RecordOutcome::Settled;
            rec.description += QStringLiteral(": %1").arg(money(applied));
            if (principal > open)
                rec.description += QStringLiteral(" (pago a maior: %1 além do saldo)").arg(money(principal - open));
        }
    }

    korva::db::Connection &m_c;
    ReturnReport &m_r;
};

// Must run right after the record is applied, before another item can pay the same title: the
// payment is linked by taking the title's highest SEQUENCIAL_BAIXA.
void store(korva::db::Connection &c, const ReturnReport &r, const ReturnRecord &rec)
{
    const korva::cnab::ReturnItem &it = rec.item;
    const auto date = [](const QDate &d) { return d.isValid() ? QVariant(dayNumber(d)) : QVariant(); };
    // RESULTADO keeps the outcome's enum value as a single character, so changing those values
    // would change the meaning of rows already stored. A titleId of 0 becomes NULL, as do invalid
    // dates and an empty Pix payload.
    c.exec(QStringLiteral("INSERT INTO KORVA_FIN.RETORNO_COBRANCA_ITEM (SEQUENCIAL_RETORNO_ITEM, SEQUENCIAL_RETORNO, "
                          "LINHA, MOVIMENTO, NOSSO_NUMERO, DOCUMENTO, SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_BAIXA, "
                          "RESULTADO, DESCRICAO, MOTIVOS, DATA_OCORRENCIA, DATA_CREDITO, VALOR_TITULO, VALOR_PAGO, "
                          "JUROS_MULTA, DESCONTO, ABATIMENTO, TARIFA, PIX_EMV) VALUES "
                          "(KORVA_FIN.SQ_RETORNO_COBRANCA_ITEM.NEXTVAL, :r, :l, :m, :nn, :doc, :t, :b, :res, :desc, "
                          ":mot, :dto, :dtc, :vt, :vp, :j, :d, :a, :f, :pix)"),
           {r.id, it.line, it.movement, it.nossoNumero.left(20), it.document.left(25),
            rec.titleId ? QVariant(rec.titleId) : QVariant(),
            rec.settledCents > 0
                ? scalarOf(c,
                           QStringLiteral("SELECT MAX(SEQUENCIAL_BAIXA) FROM KORVA_FIN.TITULO_RECEBER_BAIXA "
                                          "WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
                           {rec.titleId})
                : QVariant(),
            QString(QChar::fromLatin1(char(rec.outcome))), rec.description.left(400),
            rec.reasons.join(QStringLiteral("; ")).left(400), date(it.occurrenceDate), date(it.creditDate),
            amountOf(it.faceValue), amountOf(it.paidValue), amountOf(it.interest), amountOf(it.discount),
            amountOf(it.rebate), amountOf(it.fee), rec.pixEmv.isEmpty() ? QVariant() : QVariant(rec.pixEmv)});
}

} // namespace

// A dry run takes the same path as a real import, procedure calls included, and differs only in
// ending with a rollback. Its report therefore shows what a real run would do at that moment.
ReturnReport importReturn(korva::db::Connection &c, const QByteArray &bytes, const QString &fileName, bool dryRun)
{
    // Parsed before the database is touched, so a file that cannot be read changes nothing.
    const korva::cnab::ReturnFile file = korva::cnab::readReturn(bytes);
    // Runs before the transaction below is opened, so it is not part of what a dry run rolls back
    // there.
    korva::erp::upgradeBankFiles(c);
    ReturnReport report;
    report.bank = file.bank;
    report.layout = file.layout;
    report.warnings = file.warnings;
    // Taken over the raw bytes: the same file under another name is recognised, while a single
    // changed byte makes it a new file.
    report.sha256 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());

    // One transaction for the whole file; it holds the write lock from its start, so a second import of the same
    // file waits here and then finds this one.
    c.startTransaction();
    try {
        const QVariant earlier = scalarOf(
            c, QStringLiteral("SELECT SEQUENCIAL_RETORNO FROM KORVA_FIN.RETORNO_COBRANCA WHERE SHA256 = :s"),
            {report.sha256});
        if (!isNull(earlier)) {
            // Nothing was written yet; this ends the transaction and its lock. The report goes
            // back with the earlier import's id and no records.
            c.rollback();
            report.alreadyApplied = true;
            report.id = earlier.toLongLong();
            return report;
        }
        // After a dry run this id stays in the report although its row was rolled back.
        report.id = qint64(nextval(c, QStringLiteral("KORVA_FIN.SQ_RETORNO_COBRANCA")));
        // The file's row first: on a server, a second import of the same bytes stops at its unique key.
        c.exec(QStringLiteral("INSERT INTO KORVA_FIN.RETORNO_COBRANCA (SEQUENCIAL_RETORNO, SHA256, NOME_ARQUIVO, "
                              "CODIGO_BANCO, LAYOUT, DATA_IMPORTACAO, USUARIO, QUANTIDADE_REGISTROS, "
                              "QUANTIDADE_APLICADOS, VALOR_RECEBIDO) VALUES (:id, :s, :f, :b, :l, SYSDATE, :u, :n, 0, 0)"),
               {report.id, report.sha256, fileName.right(255), file.bank.toInt(), file.layout,
                c.userName().left(30), int(file.items.size())});
        const auto index = titlesByNumber(c, file.bank);
        Applier applier(c, report);
        for (const korva::cnab::ReturnItem &item : file.items) {
            ReturnRecord rec;
            rec.item = item;
            // An absent number gives an empty list, which is the not-found case below.
            const QList<Candidate> found = index.value(item.nossoNumero);
            if (found.size() == 1) {
                rec.titleId = found.front().titleId;
                rec.titleNumber = found.front().number;
                applier.apply(rec);
                // Handled whatever outcome the movement had. A payload that fails the check leaves
                // pixEmv empty and adds a note; the outcome stands and the import goes on.
                if (!item.pixEmv.isEmpty()) {
                    // kept only when it is a payload a slip may print
                    try {
                        rec.pixEmv = korva::slipkit::pix::checkedPayload(item.pixEmv);
                        rec.description += QStringLiteral("; Pix registrado para o boleto");
                    } catch (const korva::Error &e) {
                        rec.description += QStringLiteral("; Pix recusado: ") + e.message();
                    }
                }
            } else if (found.isEmpty()) {
                rec.outcome = RecordOutcome::Unmatched;
                rec.description = QStringLiteral("Nenhum título do banco %1 tem o nosso número %2")
                                      .arg(file.bank, item.nossoNumero);
            } else {
                // Choosing among several titles could pay the wrong one, so titleId stays 0 and
                // the description lists the candidates.
                rec.outcome = RecordOutcome::Unmatched;
                QStringList numbers;
                for (const Candidate &x : found)
                    numbers << x.number;
                rec.description = QStringLiteral("O nosso número %1 é de mais de um título (%2): nada aplicado")
                                      .arg(item.nossoNumero, numbers.join(QStringLiteral(", ")));
            }
            // Adds 1 or 0, so the outcome must be final by now. The description must be complete
            // too, since store() writes it next.
            report.problems += rec.problem();
            store(c, report, rec);
            report.records << rec;
        }
        // Counts the records without a problem, not just payments: 10 records with 2 unmatched and
        // 1 refused store 7.
        c.exec(QStringLiteral("UPDATE KORVA_FIN.RETORNO_COBRANCA SET QUANTIDADE_APLICADOS = :a, VALOR_RECEBIDO = :v "
                              "WHERE SEQUENCIAL_RETORNO = :id"),
               {int(report.records.size()) - report.problems, amountOf(report.receivedCents), report.id});
        if (dryRun)
            c.rollback();
        else
            c.commit();
    } catch (const korva::DatabaseError &e) {
        // Has to come before the lookup below, which must run outside the failed transaction.
        if (c.inTransaction())
            c.rollback();
        // Another session holds the database (or the file's row) for longer than we wait: most likely the same
        // file being applied there.
        if (e.message().contains(QLatin1String("ORA-00054")))
            throw korva::Error(QStringLiteral("outra sessão está aplicando um retorno neste momento; nada foi aplicado, "
                                              "tente de novo em instantes"));
        // Another session applied the same bytes between our look and our insert.
        if (!isNull(scalarOf(c, QStringLiteral("SELECT 1 FROM KORVA_FIN.RETORNO_COBRANCA WHERE SHA256 = :s"),
                             {report.sha256}))) {
            // Built afresh because the first report may already hold records and totals of work
            // that was rolled back.
            ReturnReport again;
            again.bank = report.bank;
            again.layout = report.layout;
            again.sha256 = report.sha256;
            again.alreadyApplied = true;
            again.id = scalarOf(c, QStringLiteral("SELECT SEQUENCIAL_RETORNO FROM KORVA_FIN.RETORNO_COBRANCA "
                                                  "WHERE SHA256 = :s"),
                                {report.sha256})
                           .toLongLong();
            return again;
        }
        throw;
    } catch (...) {
        // Covers errors that do not come from the database: the items already applied are undone
        // and the caller gets the original exception.
        if (c.inTransaction())
            c.rollback();
        throw;
    }
    return report;
}

} // namespace korva::collection
