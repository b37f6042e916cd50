// Bank files end to end, per bank and layout: titles whose slips were issued go to the bank in a remittance
// (checked by position against the banks' manuals), a return for them settles one title, stores another's
// rejection and reports a number no title has; the same return applied again changes nothing; two imports
// of one file at once apply it once, and a killed import leaves nothing. On a SQLite file, and with
// KORVA_TEST_ENGINE=postgresql on the test server.
#include "platform/db/connection.h"
#include "platform/db/session.h"
#include "platform/erp/erp.h"
#include "tests/support/cnabsheet.h"
#include "tests/support/demodatabases.h"
#include "tests/support/testfiles.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace korva::test;

namespace {

// A snapshot of one title, read back after its slip was issued, so that the tests can check a file
// without querying the title again.
struct Issued
{
    qint64 id;
    QString number;
    QString nn; // NUMERO_TITULO_BANCO, as drawn
    // VALOR times 100 and rounded, which compares directly with the layouts' amount fields, as
    // those have no decimal separator.
    qint64 cents;
    // The payer's CGC without punctuation. It is compared as a number, so leading zeros in the
    // record don't matter.
    QString payerId;
};

// Keeps the digits in their order and drops everything else: "12.345-6" gives "123456". It serves
// tax numbers, padded number fields and the typed line of a slip.
QString digitsOf(const QString &s)
{
    QString d;
    for (QChar c : s)
        if (c.isDigit())
            d += c;
    return d;
}

// The return's nosso número for a title, from its drawn number and the manuals (not from the product's code).
qint64 returnNumber(const QString &bank, int layout, const QString &nn)
{
    const qint64 n = nn.toLongLong();
    // With a drawn number of 42 this gives 12000370000000042: the multiplication leaves ten zeros
    // after the convênio, and the sequence fills them from the right.
    if (bank == QLatin1String("001"))
        return 1200037LL * 10000000000LL + n; // 7-digit convênio + 10-digit sequence
    if (bank == QLatin1String("104"))
        return 14LL * 1000000000000000LL + n; // modality 14 + 15 digits
    // A real number is never negative, so roundTrip() takes -1 as the sign to compare the digits
    // before the last one with the drawn number.
    if (bank == QLatin1String("033") || bank == QLatin1String("756"))
        return -1; // number and check digit: read from the remittance instead
    Q_UNUSED(layout)
    return n;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and they share one database, so each test
// inherits what the earlier ones left. That is why counters and counts are read before an action
// and compared afterwards. whatTheBankWouldRefuseStaysOut() leaves three unsent instructions on
// account 1, which a later test on that account would meet.
class TstFaturacteBankFiles : public QObject
{
    Q_OBJECT
    QString tool = qEnvironmentVariable("KORVA_BUILD_DIR") + "/bin/faturacte";
    // Must stay above databases, whose initializer uses its path. Members are destroyed in reverse
    // order, so the folder is removed after databases is gone.
    QTemporaryDir dir;
    DemoDatabases databases{dir.path()};
    // Empty until initTestCase() fills it. The same string goes to the tool's --db and to the
    // test's own connections.
    QString db;

    ToolRun run(const QStringList &args) { return runTool(tool, args); }

    // Each caller pairs this with close(), and the tests close their connection before they start
    // the tool on the same database.
    korva::db::Connection *open() { return korva::db::Session::defaultSession().openConnection(db); }
    void close(korva::db::Connection *c) { korva::db::Session::defaultSession().closeConnection(c); }

    // Gives the first column of the first row, or an invalid QVariant when the query finds no row.
    // Conversions turn that into 0 or an empty string, so a test that must tell "no row" from a
    // value checks isValid(). The connection is a fresh one, so the answer is what the database
    // holds after the tool has finished.
    QVariant value(const QString &sql, const QVariantList &v = {})
    {
        korva::db::Connection *c = open();
        const auto rs = c->exec(sql, v);
        close(c);
        return rs.rows.empty() ? QVariant() : rs.rows[0][0];
    }

    // `count` new titles of the account's bank, due in 20 days, each with its registration instruction, and
    // their slips issued. Returns them in key order.
    QList<Issued> newTitles(int account, int especie, int count)
    {
        korva::db::Connection *c = open();
        // The bank hangs on the account's agency, not on the account itself. acc[0] is the bank
        // code and acc[1] the company; an account missing from the demo data would leave no row to
        // take.
        const auto acc = c->exec("SELECT A.CODIGO_BANCO, CC.CODIGO_EMPRESA FROM KORVA_FIN.CONTA_CORRENTE CC JOIN "
                                 "KORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA WHERE "
                                 "CC.SEQUENCIAL_CONTA_CORRENTE = :c",
                                 {account})
                             .rows[0];
        // The oldest open invoice title lends its customer to the new ones, so the titles of one
        // call share a payer. whatTheBankWouldRefuseStaysOut() has to allow for that.
        const double base = c->exec("SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM KORVA_FIN.TITULO_RECEBER WHERE "
                                    "ORIGEM = 'FAT' AND DATA_BAIXA IS NULL")
                                .rows[0][0]
                                .toDouble();
        QStringList ids;
        for (int i = 0; i < count; ++i) {
            // The key is drawn before the insert because the title's number, its amount and its
            // instruction are all built from it.
            const double id = c->exec("SELECT KORVA_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL").rows[0][0].toDouble();
            // The amount depends on the key, so neighbouring titles differ and a mix-up between
            // them shows: key 1234 gives 1000 + 12.34 = 1012.34. The BF prefix is what
            // killedAndConcurrentImports() later selects by, and the fine of 2 is what roundTrip()
            // expects in segment R.
            c->exec("INSERT INTO KORVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, DATA_EMISSAO, "
                    "DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, "
                    "ID_ESPECIE_COBRANCA, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, SITUACAO_APROVACAO, MULTA, MORA_DIARIA, ORIGEM) "
                    "SELECT :id, 'BF' || :id, 1000 + :id / 100, TRUNC(SYSDATE), TRUNC(SYSDATE) + 20, TRUNC(SYSDATE) + 20, :e, :e, "
                    "CODIGO_CLIENTE, :esp, :b, :c, 'A', 2, 0.033, 'FAT' FROM KORVA_FIN.TITULO_RECEBER "
                    "WHERE SEQUENCIAL_TITULO_RECEBER = :base",
                    {id, acc[1], especie, acc[0], account, base});
            // The instruction is inserted without SEQUENCIAL_REMESSA, which makes it pending. The
            // remittance command picks it up and stamps that column.
            c->exec("INSERT INTO KORVA_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_TITULO_RECEBER, "
                    "CODIGO_INSTRUCAO_COBRANCA, DATA_CRIACAO) VALUES (KORVA_FIN.SQ_INSTRUCAO_TITULO.NEXTVAL, :t, 1, SYSDATE)",
                    {id});
            ids << QString::number(qint64(id));
        }
        // Closed before the tool starts, since the tool has to find these rows through a
        // connection of its own.
        close(c);
        const ToolRun slips = run({"issue-slips", "--db", db, "--titles", ids.join(',')});
        // QVERIFY2 returns without a value on failure, which a function returning a list can't do,
        // so it sits in a lambda. A failure is recorded, but only the lambda is left: newTitles()
        // goes on to read the titles.
        [&] { QVERIFY2(slips.code == 0, qPrintable(slips.err)); }();
        c = open();
        QList<Issued> out;
        for (const QString &id : ids) {
            const auto r = c->exec("SELECT T.NUMERO_TITULO, T.NUMERO_TITULO_BANCO, T.VALOR, T.DATA_VENCIMENTO, C.CGC "
                                   "FROM KORVA_FIN.TITULO_RECEBER T JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = "
                                   "T.CODIGO_CLIENTE WHERE T.SEQUENCIAL_TITULO_RECEBER = :t",
                                   {id})
                               .rows[0];
            // Rounded rather than cut off, because a decimal such as 1012.34 has no exact double
            // and its product with 100 may fall just below 101234.
            out << Issued{id.toLongLong(), r[0].toString(), r[1].toString(), qRound64(r[2].toDouble() * 100),
                          digitsOf(r[4].toString())};
        }
        close(c);
        return out;
    }

private slots:
    void initTestCase()
    {
        // Child processes inherit the variable, so temporary files they place by TMPDIR land in
        // the test's folder and are removed with it.
        qputenv("TMPDIR", QFile::encodeName(dir.path()));
        korva::erp::registerRoutines();
        db = databases.create("bank.db");
        // The demo data supplies the accounts, agencies and customers that the tests address by
        // fixed keys.
        QCOMPARE(run({"init-db", "--demo", db}).code, 0);
    }

    // Each account goes with the collection kind of its bank, and the later tests reuse the same
    // pairs. Bradesco and Itaú come twice on one account, once per layout, so their second row
    // starts from the counter and titles left by the first.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<int>("account");
        QTest::addColumn<int>("especie");
        QTest::addColumn<int>("layout");
        QTest::newRow("Banco do Brasil 240") << "001" << 1 << 1 << 240;
        QTest::newRow("Santander 240") << "033" << 4 << 4 << 240;
        QTest::newRow("Caixa 240") << "104" << 7 << 5 << 240;
        QTest::newRow("Bradesco 240") << "237" << 5 << 3 << 240;
        QTest::newRow("Bradesco 400") << "237" << 5 << 3 << 400;
        QTest::newRow("Itaú 240") << "341" << 2 << 2 << 240;
        QTest::newRow("Itaú 400") << "341" << 2 << 2 << 400;
        QTest::newRow("Sicoob 240") << "756" << 8 << 6 << 240;
    }

    void roundTrip()
    {
        QFETCH(QString, bank);
        QFETCH(int, account);
        QFETCH(int, especie);
        QFETCH(int, layout);
        const QList<Issued> titles = newTitles(account, especie, 2);
        QCOMPARE(titles.size(), 2);
        // Read before the remittance because the counter carries over between rows on the same
        // account. With 3 here, the file and its database row must both show 4.
        const qint64 nsaBefore =
            value("SELECT ULTIMO_NSA FROM KORVA_FIN.CONTA_COBRANCA WHERE SEQUENCIAL_CONTA_CORRENTE = :c", {account}).toLongLong();

        // Remittance
        const QString file = dir.filePath(QStringLiteral("remessa-%1-%2.rem").arg(bank).arg(layout));
        const ToolRun rem = run({"remittance", "--db", db, "--account", QString::number(account), "--layout",
                                 QString::number(layout), "--out", file});
        QVERIFY2(rem.code == 0, qPrintable(rem.out + rem.err));
        const QByteArray bytes = readFile(file);
        QVERIFY(bytes.endsWith("\r\n"));
        // The file ends in a line feed, so the split leaves an empty last piece, which is dropped
        // before the lines are counted.
        QList<QByteArray> lines = bytes.split('\n');
        lines.removeLast();
        for (QByteArray &l : lines) {
            // Each line still has its carriage return here: 241 bytes for layout 240 and 401 for
            // layout 400. It is chopped next, so that the record holds just its columns.
            QVERIFY2(l.endsWith('\r') && l.size() == layout + 1, l.constData());
            l.chop(1);
        }
        QMap<QString, QString> nnByTitle; // the remittance's nosso número, to write the return with
        if (layout == 240) {
            // Column numbers start at 1 and include both ends, as in the banks' manuals: textAt(1,
            // 3) is the first three characters.
            const SheetRecord header(lines.first());
            QCOMPARE(header.textAt(1, 3), bank);
            QCOMPARE(header.numAt(143, 143), 1);
            QCOMPARE(header.numAt(158, 163), nsaBefore + 1);
            // The batch trailer counts its own batch, which leaves out the file header and the
            // file trailer. With P, Q and R for two titles the file has 10 lines, so this field
            // says 8 and the file trailer's says 10.
            QCOMPARE(SheetRecord(lines.at(lines.size() - 2)).numAt(18, 23), lines.size() - 2);
            QCOMPARE(SheetRecord(lines.last()).numAt(24, 29), lines.size());
            // These tie the nth P and the nth Q to the nth title, so the check also requires the
            // file to list the titles in key order.
            int seenP = 0, seenQ = 0;
            for (int i = 2; i < lines.size() - 2; ++i) {
                const SheetRecord r(lines.at(i));
                QCOMPARE(r.numAt(8, 8), 3);
                // The sequence restarts inside the batch: the first detail is at index 2 and
                // carries 1.
                QCOMPARE(r.numAt(9, 13), i - 1);
                QCOMPARE(r.textAt(16, 17), QStringLiteral("01"));
                if (r.textAt(14, 14) == QLatin1String("P")) {
                    const Issued &t = titles.at(seenP++);
                    QCOMPARE(r.date8At(78), QDate::currentDate().addDays(20));
                    QCOMPARE(r.numAt(86, 100), t.cents);
                    // The field is wider than the number, so only its beginning is compared.
                    QVERIFY2(r.textAt(63, 77).startsWith(t.number), qPrintable(r.textAt(63, 77)));
                    // Gives the columns of the number in the return. The remittance shares them
                    // except for the two banks singled out next.
                    const Positions p = positions(bank, 240);
                    // the remittance's number sits where the manual puts it (Caixa: one column right of the return)
                    const int from = bank == QLatin1String("104") ? 41 : bank == QLatin1String("033") ? 45 : p.nnFrom;
                    // Columns 41 to 57 hold Caixa's 17 digits, the modality 14 and then 15 more.
                    // Santander's 13 columns from 45 hold the number with its check digit last.
                    const int to = bank == QLatin1String("104") ? 57 : bank == QLatin1String("033") ? 57 : p.nnTo;
                    const QString nn = digitsOf(r.textAt(from, to));
                    const qint64 expected = returnNumber(bank, 240, t.nn);
                    // Where returnNumber() gave -1, the last digit is cut off before comparing: a
                    // drawn 42 written as 428 gives 428 / 10 = 42. The check digit itself is not
                    // compared here.
                    if (expected >= 0)
                        QCOMPARE(nn.toLongLong(), expected);
                    else
                        QCOMPARE(nn.toLongLong() / 10, t.nn.toLongLong()); // the number, then its check digit
                    // The return below is written with the number exactly as the remittance sent
                    // it, check digit included, as a bank would send it back.
                    nnByTitle[t.number] = nn;
                } else if (r.textAt(14, 14) == QLatin1String("Q")) {
                    QCOMPARE(r.numAt(19, 33), titles.at(seenQ++).payerId.toLongLong());
                    QVERIFY(!r.textAt(34, 73).isEmpty());
                    QVERIFY(r.numAt(129, 133) > 0);
                } else {
                    // Any segment other than P and Q has to be R, so an unexpected one fails here.
                    // The number of R segments is not fixed, unlike the two P and two Q counted
                    // after the loop.
                    QCOMPARE(r.textAt(14, 14), QStringLiteral("R"));
                    QCOMPARE(r.textAt(66, 66), QStringLiteral("2")); // fine as a percentage
                    // The fine of 2 per cent that newTitles() stored, with two implied decimals.
                    QCOMPARE(r.numAt(75, 89), 200);
                }
            }
            QCOMPARE(seenP, 2);
            QCOMPARE(seenQ, 2);
        } else {
            const SheetRecord header(lines.first());
            QCOMPARE(header.textAt(1, 9), QStringLiteral("01REMESSA"));
            QCOMPARE(header.textAt(77, 79), bank);
            // Only Bradesco's header is checked for the sequence number in this layout. For Itaú
            // the remittance row queried further down covers it.
            if (bank == QLatin1String("237"))
                QCOMPARE(header.numAt(111, 117), nsaBefore + 1);
            // The header, one detail for each of the two titles and the trailer. Their last six
            // columns number them from 1 to 4.
            QCOMPARE(lines.size(), 4);
            for (int i = 0; i < lines.size(); ++i)
                QCOMPARE(SheetRecord(lines.at(i)).numAt(395, 400), i + 1);
            for (int i = 1; i <= 2; ++i) {
                const SheetRecord d(lines.at(i));
                const Issued &t = titles.at(i - 1);
                QCOMPARE(d.textAt(109, 110), QStringLiteral("01"));
                QCOMPARE(d.date6At(121), QDate::currentDate().addDays(20));
                QCOMPARE(d.numAt(127, 139), t.cents);
                QCOMPARE(d.numAt(221, 234), t.payerId.toLongLong());
                // Bradesco and Itaú are the two banks with a 400-column row. Bradesco has eleven
                // columns for the number and Itaú eight; both carry the drawn number without a
                // prefix.
                const QString nn = bank == QLatin1String("237") ? d.textAt(71, 81) : d.textAt(63, 70);
                QCOMPARE(nn.toLongLong(), t.nn.toLongLong());
                nnByTitle[t.number] = nn;
            }
        }
        // the remittance row: its NSA, the file's SHA-256, and both titles' instructions stamped with it
        const QString sha = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        const QVariant remessa = value("SELECT SEQUENCIAL_REMESSA FROM KORVA_FIN.REMESSA_COBRANCA WHERE "
                                       "SEQUENCIAL_CONTA_CORRENTE = :c AND NSA = :n AND SHA256 = :s",
                                       {account, nsaBefore + 1, sha});
        QVERIFY(remessa.isValid());
        QCOMPARE(value("SELECT COUNT(1) FROM KORVA_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA = :r AND "
                       "SEQUENCIAL_TITULO_RECEBER IN (:a, :b)",
                       {remessa, titles[0].id, titles[1].id})
                     .toInt(),
                 2);
        // nothing pending any more: no file, exit 0
        const QString none = dir.filePath(QStringLiteral("vazia-%1-%2.rem").arg(bank).arg(layout));
        // Both instructions are stamped by now, so this run has nothing to send. It gets a file
        // name of its own, because the first remittance still exists under the other one.
        const ToolRun again = run({"remittance", "--db", db, "--account", QString::number(account), "--layout",
                                   QString::number(layout), "--out", none});
        QCOMPARE(again.code, 0);
        QVERIFY(!QFile::exists(none));

        // Return: the first title paid with interest, the second rejected, a number no title has.
        const QDate paid = QDate::currentDate().addDays(-1);
        // Itaú's CNAB 400 gives the principal paid and the interest apart; the others the whole amount paid
        const qint64 paidValue = titles[0].cents + (bank == QLatin1String("341") && layout == 400 ? 0 : 150);
        // Amounts are in cents: 150 of interest and 250 of bank fee come back as 1.5 and 2.5 in
        // the stored items. For a title of 101234 cents the paid value is 101384 where it includes
        // the interest. "4648" packs two rejection reasons of two digits each, 46 and 48, and
        // 99999 must stay a number that no title has.
        QList<ReturnTitle> records{
            {"06", nnByTitle[titles[0].number].toLongLong(), titles[0].number.toLatin1(), QDate::currentDate().addDays(20),
             paid, paid.addDays(1), titles[0].cents, paidValue, 150, 0, 0, 250, "", {}},
            {"03", nnByTitle[titles[1].number].toLongLong(), titles[1].number.toLatin1(), QDate::currentDate().addDays(20),
             paid, {}, titles[1].cents, 0, 0, 0, 0, 0, "4648", {}},
            {"06", 99999, "FANTASMA", QDate::currentDate(), paid, paid, 5000, 5000, 0, 0, 0, 0, "", {}},
        };
        // The records come without line ends, so each one gets the CR LF that bank files use.
        QByteArray ret;
        for (const QByteArray &r : layout == 240 ? records240(bank, records) : records400(bank, records))
            ret += r + "\r\n";
        const QString retFile = dir.filePath(QStringLiteral("retorno-%1-%2.ret").arg(bank).arg(layout));
        QVERIFY(writeFile(retFile, ret));
        const ToolRun applied = run({"return", "--db", db, retFile});
        // Exit 1 reports that a record needs attention, not that the file was undone: the
        // settlement and the rejection are both checked as stored below.
        QVERIFY2(applied.code == 1, qPrintable(applied.out + applied.err)); // the unknown number
        // The first title was paid 150 cents above its value. That is its interest, so the report
        // must not call it an overpayment.
        QVERIFY2(applied.out.contains("Liquidado") && applied.out.contains("Entrada rejeitada") &&
                     applied.out.contains("Não localizado") && !applied.out.contains("pago a maior"),
                 qPrintable(applied.out));

        korva::db::Connection *c = open();
        // The join gives one row per settlement, so a size of 1 proves that the title was settled,
        // and just once. The size is checked before the row is used.
        const auto settled = c->exec("SELECT T.DATA_BAIXA, B.VALOR, B.TIPO FROM KORVA_FIN.TITULO_RECEBER T JOIN "
                                     "KORVA_FIN.TITULO_RECEBER_BAIXA B ON B.SEQUENCIAL_TITULO_RECEBER = "
                                     "T.SEQUENCIAL_TITULO_RECEBER WHERE T.SEQUENCIAL_TITULO_RECEBER = :t",
                                     {titles[0].id});
        QCOMPARE(int(settled.rows.size()), 1);
        QCOMPARE(qRound64(settled.rows[0][1].toDouble() * 100), titles[0].cents); // the interest is not the title's
        QCOMPARE(settled.rows[0][2].toString(), QStringLiteral("R"));
        QVERIFY(!settled.rows[0][0].isNull());
        QCOMPARE(c->exec("SELECT COUNT(1) FROM KORVA_FIN.TITULO_RECEBER_BAIXA WHERE SEQUENCIAL_TITULO_RECEBER = :t",
                         {titles[1].id})
                     .rows[0][0]
                     .toInt(),
                 0);
        // Sorted by line, the items come in the order of records above. The return is found by its
        // bare file name, as the folder is not stored.
        const auto items = c->exec("SELECT RESULTADO, MOTIVOS, SEQUENCIAL_TITULO_RECEBER, JUROS_MULTA, TARIFA FROM "
                                   "KORVA_FIN.RETORNO_COBRANCA_ITEM I JOIN KORVA_FIN.RETORNO_COBRANCA R ON "
                                   "R.SEQUENCIAL_RETORNO = I.SEQUENCIAL_RETORNO WHERE R.NOME_ARQUIVO = :f ORDER BY LINHA",
                                   {QFileInfo(retFile).fileName()});
        QCOMPARE(int(items.rows.size()), 3);
        QCOMPARE(items.rows[0][0].toString(), QStringLiteral("L"));
        QCOMPARE(items.rows[0][3].toDouble(), 1.5);
        QCOMPARE(items.rows[0][4].toDouble(), 2.5);
        QCOMPARE(items.rows[1][0].toString(), QStringLiteral("J"));
        QVERIFY2(items.rows[1][1].toString().contains(QStringLiteral("46 Tipo/número de inscrição do pagador inválidos")),
                 qPrintable(items.rows[1][1].toString()));
        QVERIFY(items.rows[1][1].toString().contains(QStringLiteral("48 CEP inválido")));
        QCOMPARE(items.rows[2][0].toString(), QStringLiteral("N"));
        // The unknown number is kept as an item without a title, so that it stays on record.
        QVERIFY(items.rows[2][2].isNull());
        // Counted over the whole table, so that the second import is caught if it settles anything
        // at all.
        const int settlements = c->exec("SELECT COUNT(1) FROM KORVA_FIN.TITULO_RECEBER_BAIXA").rows[0][0].toInt();
        close(c);

        // the same file again: nothing changes
        const ToolRun twice = run({"return", "--db", db, retFile});
        // The exit code is 0 this time, although the file still holds the unknown number: a return
        // already applied is recognised as a whole and its records are not judged again.
        QCOMPARE(twice.code, 0);
        QVERIFY2(twice.out.contains(QStringLiteral("já foi aplicado")), qPrintable(twice.out));
        QCOMPARE(value("SELECT COUNT(1) FROM KORVA_FIN.TITULO_RECEBER_BAIXA").toInt(), settlements);
    }

    // Gives each of three titles one defect that keeps it out of a remittance, and expects its
    // reason on stderr, no file and instructions that are still pending.
    void whatTheBankWouldRefuseStaysOut()
    {
        const QList<Issued> titles = newTitles(1, 1, 3);
        korva::db::Connection *c = open();
        // one overdue by now, one whose payer has no CNPJ, and one without its slip yet
        c->exec("UPDATE KORVA_FIN.TITULO_RECEBER SET DATA_VENCIMENTO = TRUNC(SYSDATE) - 1 WHERE SEQUENCIAL_TITULO_RECEBER = :t",
                {titles[0].id});
        // The payer is copied without its CGC, and the title is then moved to the copy. Clearing
        // the CGC on the original would spoil the other two titles, which share that customer, and
        // each would no longer have just one defect.
        c->exec("INSERT INTO KORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ENDERECO, NUMERO, BAIRRO, CEP) SELECT 999999, "
                "C.RAZAO_SOCIAL, C.ENDERECO, C.NUMERO, C.BAIRRO, C.CEP FROM KORVA_FIN.CLIENTE C JOIN KORVA_FIN.TITULO_RECEBER T "
                "ON T.CODIGO_CLIENTE = C.CODIGO_CLIENTE WHERE T.SEQUENCIAL_TITULO_RECEBER = :t",
                {titles[1].id});
        c->exec("UPDATE KORVA_FIN.TITULO_RECEBER SET CODIGO_CLIENTE = 999999 WHERE SEQUENCIAL_TITULO_RECEBER = :t",
                {titles[1].id});
        c->exec("UPDATE KORVA_FIN.TITULO_RECEBER SET LINHA_DIGITAVEL_BOLETO = NULL WHERE SEQUENCIAL_TITULO_RECEBER = :t",
                {titles[2].id});
        close(c);
        const QString file = dir.filePath("recusas.rem");
        const ToolRun r = run({"remittance", "--db", db, "--account", "1", "--out", file});
        // Titles held back are reported as messages and don't make the command fail.
        QCOMPARE(r.code, 0);
        for (int i = 0; i < 3; ++i) {
            const char *why[] = {"já passou", "CPF/CNPJ do pagador ausente", "aguardando a emissão do boleto"};
            // [^\n]* keeps the match on one line, so a reason counts only beside its own title.
            // The reasons stand in the order of the defects above.
            const QRegularExpression line(QStringLiteral("título %1 \\(instrução \\d+\\): [^\n]*%2").arg(titles[i].number, why[i]));
            QVERIFY2(line.match(r.err).hasMatch(), qPrintable(r.err));
        }
        QVERIFY(!QFile::exists(file)); // nothing else was pending on the account
        // With no stamp, the instructions stay pending and can go out once the titles are put
        // right.
        QCOMPARE(value("SELECT COUNT(1) FROM KORVA_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA IS NOT NULL AND "
                       "SEQUENCIAL_TITULO_RECEBER IN (:a, :b, :c)",
                       {titles[0].id, titles[1].id, titles[2].id})
                     .toInt(),
                 0);
    }

    // A file that cannot be written takes nothing with it: no stamp, no remittance row, the NSA not used.
    void aRemittanceThatCannotBeWrittenChangesNothing()
    {
        const QList<Issued> titles = newTitles(8, 6, 1);
        // Joins the counter, the number of remittance rows and the number of pending instructions
        // into one string such as "3/7/2", so that one comparison covers the three. The counter
        // comes first because it is taken out again below.
        const auto state = [&] {
            return value("SELECT ULTIMO_NSA FROM KORVA_FIN.CONTA_COBRANCA WHERE SEQUENCIAL_CONTA_CORRENTE = 8").toString() +
                   "/" + value("SELECT COUNT(1) FROM KORVA_FIN.REMESSA_COBRANCA").toString() + "/" +
                   value("SELECT COUNT(1) FROM KORVA_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA IS NULL").toString();
        };
        const QString before = state();
        const ToolRun r = run({"remittance", "--db", db, "--account", "8", "--out", dir.filePath("no-such-folder/r.rem")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("no-such-folder/r.rem"), qPrintable(r.err));
        QCOMPARE(state(), before);
        const QString file = dir.filePath("sicoob.rem");
        QCOMPARE(run({"remittance", "--db", db, "--account", "8", "--out", file}).code, 0);
        // The same title then goes out under the very next number: if the counter was 3 before the
        // failure, this file carries 4 and not 5. The first 240 bytes are the header without its
        // line end.
        QCOMPARE(SheetRecord(readFile(file).left(240)).numAt(158, 163), before.section('/', 0, 0).toLongLong() + 1);
    }

    // Follows one title through the order the command enforces: no request before registration,
    // one request after it, and a second one refused while the first is waiting.
    void writeOffRequestGoesInTheNextRemittance()
    {
        const QList<Issued> titles = newTitles(4, 4, 1);
        const QString id = QString::number(titles[0].id);
        // not registered yet: nothing to ask
        ToolRun w = run({"request-writeoff", "--db", db, "--title", id});
        QCOMPARE(w.code, 1);
        QVERIFY2(w.err.contains("não foi registrado no banco"), qPrintable(w.err));
        // Sends the registration instruction from newTitles(), after which the same request is
        // accepted.
        QCOMPARE(run({"remittance", "--db", db, "--account", "4", "--out", dir.filePath("registro.rem")}).code, 0);
        w = run({"request-writeoff", "--db", db, "--title", id});
        QVERIFY2(w.code == 0 && w.out.contains("próxima remessa"), qPrintable(w.out + w.err));
        w = run({"request-writeoff", "--db", db, "--title", id});
        QCOMPARE(w.code, 1);
        QVERIFY2(w.err.contains("já tem pedido de baixa"), qPrintable(w.err));
        const QString file = dir.filePath("baixa.rem");
        QCOMPARE(run({"remittance", "--db", db, "--account", "4", "--out", file}).code, 0);
        QList<QByteArray> lines = readFile(file).split('\n');
        // A write-off takes a P segment alone, without the Q and R of a registration. The count
        // also needs the account to have nothing else pending.
        QCOMPARE(lines.size(), 6); // header, batch header, P, batch trailer, file trailer, and the end
        const SheetRecord p(lines.at(2).chopped(1));
        QCOMPARE(p.textAt(14, 14), QStringLiteral("P"));
        QCOMPARE(p.textAt(16, 17), QStringLiteral("02")); // pedido de baixa
        // Account 4 is Santander's, where the last digit is the check digit, so it is cut off
        // before the comparison.
        QCOMPARE(p.numAt(45, 57) / 10, titles[0].nn.toLongLong());
    }

    // Itaú's return registers a Pix payload with the slip: the slip issued again prints it as a QR code, the
    // earlier slip stays, and the bar code is unchanged.
    void pixFromTheReturnGoesOnTheSlip()
    {
        const QList<Issued> titles = newTitles(2, 2, 1);
        QCOMPARE(run({"remittance", "--db", db, "--account", "2", "--layout", "400", "--out", dir.filePath("pix.rem")}).code, 0);
        // The same text has to come back unchanged in the e-mail and in the QR code, so it is kept
        // once and compared byte for byte.
        const QByteArray emv = "00020101021226700014br.gov.bcb.pix2548pix.example.com/8b3da2f39a4140d1a91abd93113bd441"
                               "5204000053039865802BR5913Fulano de Tal6008BRASILIA62070503***630464E4";
        const ReturnTitle confirmed{"02", titles[0].nn.toLongLong(), titles[0].number.toLatin1(),
                                    QDate::currentDate().addDays(20), QDate::currentDate(), {}, titles[0].cents,
                                    0, 0, 0, 0, 0, "", {}};
        QList<QByteArray> recs = records400("341", {confirmed});
        // The Pix record goes right after the detail at index 1, the title it belongs to, and
        // before the trailer.
        recs.insert(2, SheetRecord(400).text(1, 1, "3").alpha(2, 391, emv).bytes());
        // The insertion shifts the trailer, so the sequence in columns 395 to 400 is written anew.
        // replace() counts from 0, hence 394; the fourth record gets 000004.
        for (int i = 0; i < recs.size(); ++i)
            recs[i].replace(394, 6, QByteArray::number(i + 1).rightJustified(6, '0'));
        QByteArray ret;
        for (const QByteArray &r : recs)
            ret += r + "\r\n";
        QVERIFY(writeFile(dir.filePath("pix.ret"), ret));
        const ToolRun applied = run({"return", "--db", db, dir.filePath("pix.ret")});
        QVERIFY2(applied.code == 0 && applied.out.contains("Pix registrado"), qPrintable(applied.out + applied.err));

        const QString pdf = dir.filePath("pix.pdf");
        const ToolRun again = run({"issue-slips", "--db", db, "--titles", QString::number(titles[0].id), "--reissue",
                                   "Pix registrado pelo banco", "--out", pdf, "--send"});
        QVERIFY2(again.code == 0, qPrintable(again.err));
        // One slip from newTitles() and one from the reissue: the earlier row is kept, not
        // overwritten.
        QCOMPARE(value("SELECT COUNT(1) FROM KORVA_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = :t",
                       {titles[0].id})
                     .toInt(),
                 2);
        // the e-mail that goes with it carries the copy-and-paste text
        const QString mail = value("SELECT MENSAGEM FROM KORVA.NOTIFICACAO WHERE TABELA = 'KORVA_FIN.TITULO_RECEBER' AND "
                                   "CHAVE = :t ORDER BY ID_NOTIFICACAO DESC",
                                   {QString::number(titles[0].id)})
                                 .toString();
        QVERIFY2(mail.contains("Pix (copia e cola):\n" + QString::fromLatin1(emv)), qPrintable(mail));
        QProcess render;
        // -singlefile keeps the page number out of the name, so the picture is pix.png, which the
        // next step reads. At 300 dots per inch the codes are read from the page as it would
        // print.
        render.start("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, dir.filePath("pix")});
        QVERIFY(render.waitForFinished(60000) && render.exitCode() == 0);
        QProcess zbar;
        zbar.start("zbarimg", {"-q", dir.filePath("pix.png")});
        QVERIFY(zbar.waitForFinished(60000));
        const QString read = QString::fromUtf8(zbar.readAllStandardOutput());
        QVERIFY2(read.contains("QR-Code:" + QString::fromLatin1(emv) + '\n'), qPrintable(read));
        const QString line = value("SELECT LINHA_DIGITAVEL_BOLETO FROM KORVA_FIN.TITULO_RECEBER WHERE "
                                   "SEQUENCIAL_TITULO_RECEBER = :t",
                                   {titles[0].id})
                                 .toString();
        const QString d = digitsOf(line); // the bar code the line stands for (FEBRABAN's field order)
        // Turns the 47 typed digits into the 44 of the bar code. The check digits of the three
        // fields, at indexes 9, 20 and 31, are left out, and the general check digit at 32 moves
        // to fifth place, before the 14 digits that end the line.
        const QString barcode = d.left(4) + d.mid(32, 1) + d.mid(33, 14) + d.mid(4, 5) + d.mid(10, 10) + d.mid(21, 10);
        // zbarimg prints one line per symbol with its type in front. I2/5 is Interleaved 2 of 5,
        // the code used on slips.
        QVERIFY2(read.contains("I2/5:" + barcode + '\n'), qPrintable(read + barcode));
    }

    // Liquidations of many titles: a killed import leaves nothing; two imports of the file at once apply it once.
    void killedAndConcurrentImports()
    {
        const int n = 1500;
        const QList<Issued> titles = newTitles(5, 3, n);
        QCOMPARE(titles.size(), n);
        QList<ReturnTitle> records;
        for (const Issued &t : titles)
            records << ReturnTitle{"06", t.nn.toLongLong(), t.number.toLatin1(), QDate::currentDate().addDays(20),
                                   QDate::currentDate(), QDate::currentDate(), t.cents, t.cents, 0, 0, 0, 0, "", {}};
        QByteArray ret;
        for (const QByteArray &r : records400("237", records))
            ret += r + "\r\n";
        const QString file = dir.filePath("muitos.ret");
        QVERIFY(writeFile(file, ret));
        // Counts from this test's first key on, because roundTrip() has already settled BF titles
        // on account 5 and those must not be added.
        const auto settled = [&] {
            return value("SELECT COUNT(1) FROM KORVA_FIN.TITULO_RECEBER_BAIXA B JOIN KORVA_FIN.TITULO_RECEBER T ON "
                         "T.SEQUENCIAL_TITULO_RECEBER = B.SEQUENCIAL_TITULO_RECEBER WHERE T.NUMERO_TITULO LIKE 'BF%' "
                         "AND T.SEQUENCIAL_CONTA_CORRENTE = 5 AND T.SEQUENCIAL_TITULO_RECEBER >= :first",
                         {titles.first().id})
                .toInt();
        };

        // The killed import reads a long file (every title paid twenty times over), so that it is surely half way.
        QList<ReturnTitle> longer;
        // 1,500 titles repeated 20 times make 30,000 records, enough work for the kill to fall in
        // the middle.
        for (int i = 0; i < 20; ++i)
            longer += records;
        QByteArray longRet;
        for (const QByteArray &r : records400("237", longer))
            longRet += r + "\r\n";
        const QString longFile = dir.filePath("longo.ret");
        QVERIFY(writeFile(longFile, longRet));
        QProcess killed;
        // Started directly and not through run(), since the test has to act while the import is
        // still working.
        killed.start(tool, {"return", "--db", db, longFile});
        QVERIFY(killed.waitForStarted());
        // kill -9 once the import has worked a little while (its CPU time, not the clock's)
        const QString stat = QStringLiteral("/proc/%1/stat").arg(killed.processId());
        QElapsedTimer clock;
        clock.start();
        while (killed.state() == QProcess::Running && clock.elapsed() < 1500) {
            // Items 13 and 14, counted from 0, are the user and system time of the process in
            // clock ticks; at the usual 100 ticks a second, 40 are 0.4 s. Splitting at blanks
            // works because the program's name, which comes earlier in the line, has none. The
            // loop stops after 1.5 s in any case.
            const QList<QByteArray> f = readFile(stat).split(' ');
            if (f.size() > 14 && f.at(13).toLongLong() + f.at(14).toLongLong() >= 40)
                break;
            QTest::qSleep(5);
        }
        QVERIFY2(killed.state() == QProcess::Running, "the import ended before it could be killed");
        // SIGKILL can't be caught, so the tool gets no chance to clean up. What is undone is
        // undone by the database, because the work was never committed.
        killed.kill();
        killed.waitForFinished();
        // No settlement may remain, not even those of records the import had already got through.
        QCOMPARE(settled(), 0);
        QCOMPARE(value("SELECT COUNT(1) FROM KORVA_FIN.RETORNO_COBRANCA WHERE NOME_ARQUIVO = 'longo.ret'").toInt(), 0);

        QProcess a, b;
        a.start(tool, {"return", "--db", db, file});
        b.start(tool, {"return", "--db", db, file});
        QVERIFY(a.waitForFinished(240000) && b.waitForFinished(240000));
        const QString outA = QString::fromUtf8(a.readAllStandardOutput()), outB = QString::fromUtf8(b.readAllStandardOutput());
        const QString errs = QString::fromUtf8(a.readAllStandardError() + b.readAllStandardError());
        // one applies it; the other finds it applied, or (when it waited longer than the lock timeout) says the
        // file is being applied elsewhere and applies nothing
        const bool aApplied = a.exitCode() == 0 && outA.contains("liquidado(s)");
        const bool bApplied = b.exitCode() == 0 && outB.contains("liquidado(s)");
        // Exactly one of the two must have applied the file; both or neither fails.
        QVERIFY2(aApplied != bApplied, qPrintable(outA.right(300) + outB.right(300) + errs));
        // The error output of both is added, because the message about another session may come
        // there instead of on stdout.
        const QString loser = (aApplied ? outB : outA) + errs;
        QVERIFY2(loser.contains("já foi aplicado") || loser.contains("outra sessão está aplicando um retorno"), qPrintable(loser));
        // 1,500 exactly: a double import would give more and a partial one less.
        QCOMPARE(settled(), n);
        QCOMPARE(value("SELECT COUNT(1) FROM KORVA_FIN.RETORNO_COBRANCA WHERE NOME_ARQUIVO = 'muitos.ret'").toInt(), 1);
    }
};

// No display is needed, as other programs render and read the PDF.
QTEST_GUILESS_MAIN(TstFaturacteBankFiles)
#include "tst_faturacte_bankfiles.moc"
