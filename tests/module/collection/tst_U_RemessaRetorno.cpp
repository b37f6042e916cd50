// The finance area's bank-file windows as a clerk uses them, on a demo database whose titles had their slips
// issued by the slip run: the remittance window lists the account's pending instructions and "Gerar" writes the
// file and stamps them; the return window's preview changes nothing, "Processar" settles the title, the same file
// again says it was applied, and the report goes to the listing's preview.
#include "module/collection/U_RemessaBancaria.h"
#include "module/collection/U_RetornoBancario.h"

#include "platform/collection/account.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/erp/erp.h"
#include "tests/support/cnabsheet.h"
#include "tests/support/demodatabases.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testfiles.h"

#include <QComboBox>
#include <QFileDialog>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace korva;
using ui::MsgAnswer;

namespace {

const int kAccount = 2; // Itaú
const int kEspecie = 2;

// Returns one entry for each grid row, with an empty string where a cell has no item. That keeps
// list positions equal to row numbers, so callers can use indexOf() on the result as a row.
QStringList column(QTableWidget *grid, int col)
{
    QStringList l;
    for (int r = 0; r < grid->rowCount(); ++r)
        l << (grid->item(r, col) ? grid->item(r, col)->text() : QString());
    return l;
}

} // namespace

// Runs both windows against one database that is built once, so the order of the slots matters:
// QtTest calls them as declared. initTestCase() creates two titles and has their slips issued,
// remittanceWritesAndStamps() sends their instructions, returnPreviewThenApply() settles the first
// title, and reportRows() reads the record which that test stored. `titles` and `numbers` are
// parallel: the same index means the same title.
class TstRemessaRetorno : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Uses dir.path() in its initializer, so it has to stay declared after `dir`; members are
    // initialized in declaration order.
    test::DemoDatabases databases{dir.path()};
    QString file;
    std::unique_ptr<db::Database> database;
    QList<qint64> titles;
    QStringList numbers;

    // Returns the first column of the first row. No row gives an invalid QVariant, which is how a
    // caller can test that a record exists.
    QVariant value(const QString &sql, const QVariantList &v = {})
    {
        const auto rs = database->connection()->exec(sql, v);
        return rs.rows.empty() ? QVariant() : rs.rows[0][0];
    }

private slots:
    void initTestCase()
    {
        // Sends temporary files of this process, and of the tools it starts, into the folder that
        // is removed at the end.
        qputenv("TMPDIR", QFile::encodeName(dir.path()));
        erp::registerRoutines();
        const QString tool = qEnvironmentVariable("KORVA_BUILD_DIR") + "/bin/faturacte";
        file = databases.create("bank.db");
        QCOMPARE(test::runTool(tool, {"init-db", "--demo", file}).code, 0);
        database = std::make_unique<db::Database>();
        database->setDatabaseName(QStringLiteral("Financeiro"));
        database->setParams({QStringLiteral("SERVER NAME=") + file, QStringLiteral("USER NAME=KORVA")});
        db::Connection *c = database->connection();
        // two new titles of the account, each with its registration instruction, as the closing routine leaves them
        const auto acc = c->exec("SELECT A.CODIGO_BANCO, CC.CODIGO_EMPRESA FROM KORVA_FIN.CONTA_CORRENTE CC JOIN "
                                 "KORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA WHERE "
                                 "CC.SEQUENCIAL_CONTA_CORRENTE = :c",
                                 {kAccount})
                             .rows[0];
        // The lowest-numbered open 'FAT' title serves as a template. Only its customer code is
        // copied, which gives the new titles a customer already in use.
        const double base = value("SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM KORVA_FIN.TITULO_RECEBER WHERE "
                                  "ORIGEM = 'FAT' AND DATA_BAIXA IS NULL")
                                .toDouble();
        QStringList ids;
        for (int i = 0; i < 2; ++i) {
            // The key is drawn first because the title's number, its amount and the instruction
            // row all need the same value.
            const qint64 id = value("SELECT KORVA_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL").toLongLong();
            // INSERT ... SELECT adds a row only if the base title exists. The due date 20 days
            // ahead is the one that returnPreviewThenApply() puts into its return record.
            c->exec("INSERT INTO KORVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, DATA_EMISSAO, "
                    "DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, "
                    "ID_ESPECIE_COBRANCA, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, SITUACAO_APROVACAO, ORIGEM) "
                    "SELECT :id, 'RW' || :id, 500 + :id / 100, TRUNC(SYSDATE), TRUNC(SYSDATE) + 20, TRUNC(SYSDATE) + 20, "
                    ":e, :e, CODIGO_CLIENTE, :esp, :b, :c, 'A', 'FAT' FROM KORVA_FIN.TITULO_RECEBER "
                    "WHERE SEQUENCIAL_TITULO_RECEBER = :base",
                    {id, acc[1], kEspecie, acc[0], kAccount, base});
            // No SEQUENCIAL_REMESSA is set, so the instruction counts as pending. Its code 1 is
            // what the grid later shows as "01".
            c->exec("INSERT INTO KORVA_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_TITULO_RECEBER, "
                    "CODIGO_INSTRUCAO_COBRANCA, DATA_CRIACAO) VALUES (KORVA_FIN.SQ_INSTRUCAO_TITULO.NEXTVAL, :t, 1, SYSDATE)",
                    {id});
            titles << id;
            // Repeats the SQL expression 'RW' || :id, so id 41 gives RW41 in both places. The two
            // must agree, because the grid rows and the file are searched for this text.
            numbers << QStringLiteral("RW%1").arg(id);
            ids << QString::number(id);
        }
        // the window sees them waiting for their slips
        {
            // The window lives in its own scope so that it is gone before the tool changes the
            // same database from another process.
            TF_RemessaBancaria w(*database);
            QVERIFY(w.cbConta->findData(kAccount) >= 0);
            w.cbConta->setCurrentIndex(w.cbConta->findData(kAccount));
            const QStringList shown = column(w.grdInstrucoes, 0);
            for (const QString &n : numbers) {
                const int row = int(shown.indexOf(n));
                QVERIFY2(row >= 0, qPrintable(n));
                // Column 6 gives the reason why an instruction stays out of the file. After the
                // slips are issued the next test expects it to be empty.
                QCOMPARE(w.grdInstrucoes->item(row, 6)->text(), QStringLiteral("aguardando a emissão do boleto"));
            }
        }
        // The ids travel as one comma-separated argument, such as 41,42. This has to follow the
        // check above, which needs the titles still without slips.
        const test::ToolRun slips = test::runTool(tool, {"issue-slips", "--db", file, "--titles", ids.join(',')});
        QVERIFY2(slips.code == 0, qPrintable(slips.err));
    }

    void cleanupTestCase()
    {
        // Closes the database while the temporary folder holding its file still exists.
        database.reset();
    }

    // The account's pending instructions in the grid; "Gerar" asks for the name, writes the file and stamps them.
    void remittanceWritesAndStamps()
    {
        test::MessageRecorder messages;
        test::ModalDriver modal;
        TF_RemessaBancaria w(*database);
        w.show();
        w.cbConta->setCurrentIndex(w.cbConta->findData(kAccount));
        // Choosing the account must also select that account's layout, so the combo is compared
        // with the stored account data.
        QCOMPARE(w.cbLeiaute->currentData().toInt(), collection::readAccount(*database->connection(), kAccount).layout);
        const QStringList shown = column(w.grdInstrucoes, 0);
        for (const QString &n : numbers) {
            const int row = int(shown.indexOf(n));
            QVERIFY2(row >= 0, qPrintable(n));
            QCOMPARE(w.grdInstrucoes->item(row, 6)->text(), QString()); // goes into the file
            QCOMPARE(w.grdInstrucoes->item(row, 5)->text(), QStringLiteral("01"));
        }
        // Read before the click, since generating the file uses up the next number: with 7 stored
        // here, the message must start with "Remessa 8 gerada" and the new record must carry NSA
        // 8.
        const qint64 nsa = value("SELECT ULTIMO_NSA FROM KORVA_FIN.CONTA_COBRANCA WHERE SEQUENCIAL_CONTA_CORRENTE = :c",
                                 {kAccount})
                               .toLongLong();
        // Given without an extension on purpose; the file is expected as itau.rem, so the suffix
        // has to be added on the way.
        const QString out = dir.filePath("itau");
        // The script must be in place before the click: the dialog runs modally inside click(),
        // which does not return until the dialog is closed.
        modal.expect([&](QWidget *d) {
            auto *dialog = qobject_cast<QFileDialog *>(d);
            QVERIFY(dialog);
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            dialog->selectFile(out);
            // QFileDialog declares accept() as protected, while it is public in QDialog. The cast
            // makes the call possible, and virtual dispatch still reaches the file dialog's own
            // version.
            static_cast<QDialog *>(dialog)->accept();
        });
        w.B_Gerar->click();
        // No script left over proves that the file dialog really appeared.
        QCOMPARE(modal.pendingScripts(), 0);
        QVERIFY2(messages.count() == 1 && messages.last().kind == ui::MsgKind::Information, qPrintable(messages.texts().join('|')));
        QVERIFY2(messages.last().text.contains(dir.filePath("itau.rem")), qPrintable(messages.last().text));
        QVERIFY(messages.last().text.startsWith(QStringLiteral("Remessa %1 gerada").arg(nsa + 1)));
        const QByteArray bytes = test::readFile(dir.filePath("itau.rem"));
        QVERIFY(bytes.endsWith("\r\n"));
        for (const QString &n : numbers)
            QVERIFY2(bytes.contains(n.toLatin1()), qPrintable(n));
        // Finds the record of this run by account and number. Its key then shows that both
        // instructions were stamped with this remittance and not with another one.
        const QVariant remessa = value("SELECT SEQUENCIAL_REMESSA FROM KORVA_FIN.REMESSA_COBRANCA WHERE "
                                       "SEQUENCIAL_CONTA_CORRENTE = :c AND NSA = :n",
                                       {kAccount, nsa + 1});
        QVERIFY(remessa.isValid());
        QCOMPARE(value("SELECT COUNT(1) FROM KORVA_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA = :r AND "
                       "SEQUENCIAL_TITULO_RECEBER IN (:a, :b)",
                       {remessa, titles[0], titles[1]})
                     .toInt(),
                 2);
        // stamped: no longer pending
        for (const QString &n : numbers)
            QVERIFY(!column(w.grdInstrucoes, 0).contains(n));
    }

    // The preview of a return changes nothing; "Processar" settles; the same file again is refused as applied;
    // the report prints through the listing's preview.
    void returnPreviewThenApply()
    {
        const QString nn = value("SELECT NUMERO_TITULO_BANCO FROM KORVA_FIN.TITULO_RECEBER WHERE "
                                 "SEQUENCIAL_TITULO_RECEBER = :t",
                                 {titles[0]})
                               .toString();
        QVERIFY(!nn.isEmpty());
        // Rounded because a decimal amount is rarely exact as a double: 1.15 * 100 gives
        // 114.99999999999999, which would be cut to 114 cents.
        const qint64 cents = qRound64(value("SELECT VALOR FROM KORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER "
                                            "= :t",
                                            {titles[0]})
                                          .toDouble() *
                                      100);
        const QDate paid = QDate::currentDate();
        QByteArray ret;
        // One entry for the first title, with the bank's number, today's dates and both amounts
        // equal to the title's value. The window is expected to show its code "06" as "Liquidado".
        for (const QByteArray &r : test::records240("341", {{"06", nn.toLongLong(), numbers[0].toLatin1(),
                                                             QDate::currentDate().addDays(20), paid, paid, cents, cents,
                                                             0, 0, 0, 0, "", {}}}))
            ret += r + "\r\n";
        const QString path = dir.filePath("itau.ret");
        QVERIFY(test::writeFile(path, ret));
        // The two lambdas query the database again at each call, so the same expression can be
        // compared before and after a step.
        const auto baixas = [&] {
            return value("SELECT COUNT(1) FROM KORVA_FIN.TITULO_RECEBER_BAIXA WHERE SEQUENCIAL_TITULO_RECEBER = :t",
                         {titles[0]})
                .toInt();
        };
        const auto retornos = [&] { return value("SELECT COUNT(1) FROM KORVA_FIN.RETORNO_COBRANCA").toInt(); };
        // Returns are counted relative to this value, so records already in the database do not
        // disturb the checks.
        const int before = retornos();

        test::MessageRecorder messages;
        test::ModalDriver modal;
        TF_RetornoBancario w(*database);
        w.show();
        QVERIFY(w.AbreArquivo(path));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(w.grdRegistros->rowCount(), 1);
        QCOMPARE(w.grdRegistros->item(0, 3)->text(), numbers[0]);
        QCOMPARE(w.grdRegistros->item(0, 4)->text(), QStringLiteral("Liquidado"));
        QVERIFY(w.B_Processar->isEnabled());
        QVERIFY(!w.B_Imprime->isEnabled());
        // Settlement rows, return records and the title's settlement date are the three places
        // that applying the file changes; all must still be untouched after the preview.
        QCOMPARE(baixas(), 0);
        QCOMPARE(retornos(), before);
        QVERIFY(value("SELECT DATA_BAIXA FROM KORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t", {titles[0]})
                    .isNull());

        // The answer is set before the click because the question is asked while click() is
        // running. Declining must leave the number of returns as it was.
        messages.answer(MsgAnswer::No);
        w.B_Processar->click();
        QCOMPARE(retornos(), before);

        messages.answer(MsgAnswer::Yes);
        w.B_Processar->click();
        QVERIFY(w.processado());
        QCOMPARE(baixas(), 1);
        QCOMPARE(retornos(), before + 1);
        QVERIFY(!value("SELECT DATA_BAIXA FROM KORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t", {titles[0]})
                     .isNull());
        // Applying swaps the buttons: the same file cannot be processed twice from here, and the
        // report becomes available.
        QVERIFY(!w.B_Processar->isEnabled());
        QVERIFY(w.B_Imprime->isEnabled());

        // The preview is modal too, so it is closed by a script registered beforehand; the pending
        // count then proves that it opened.
        modal.expect("F_Preview", [](QWidget *p) { test::rejectWindow(p); });
        w.B_Imprime->click();
        QCOMPARE(modal.pendingScripts(), 0);

        // the same file again: said so, nothing to process
        messages.clear();
        // Opening still succeeds for a file already applied. The refusal shows in the message and
        // in the disabled button, and the counts below stay unchanged.
        QVERIFY(w.AbreArquivo(path));
        QVERIFY2(messages.count() == 1 && messages.last().text.contains(QStringLiteral("já foi aplicado")),
                 qPrintable(messages.texts().join('|')));
        QVERIFY(!w.B_Processar->isEnabled());
        QCOMPARE(baixas(), 1);
        QCOMPARE(retornos(), before + 1);
    }

    // The report's rows are the stored records, the outcome named as the window names it.
    void reportRows()
    {
        db::Query q;
        q.setDatabase(database.get());
        // The highest key is the return applied by returnPreviewThenApply(), so this test relies
        // on that one having run. The file held one title, hence one row.
        TF_RetornoBancario::abreRelatorio(q, value("SELECT MAX(SEQUENCIAL_RETORNO) FROM KORVA_FIN.RETORNO_COBRANCA").toLongLong());
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.fieldByName(QStringLiteral("Título")).asString(), numbers[0]);
        QCOMPARE(q.fieldByName(QStringLiteral("Resultado")).asString(), QStringLiteral("Liquidado"));
    }
};

// The windows are created in this process, so a full QApplication is needed.
QTEST_MAIN(TstRemessaRetorno)
#include "tst_U_RemessaRetorno.moc"
