// The error box: the database's text for a technical message, the clipboard copy, Enter as its only key,
// and the online accounting path that lists the recorded inconsistencies instead of a message, and their
// printed report.
#include "module/framework/U_Erro.h"
#include "module/framework/QueryGridModel.h"
#include "module/framework/U_ProcessarContabilizacaoInconsistencia.h"

#include <QAction>
#include <QApplication>
#include <QPrintDialog>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/routines.h"
#include "platform/errors.h"
#include "platform/report/report.h"
#include "tests/platform/report/reportfiles.h"
#include "platform/ui/guard.h"
#include "platform/ui/languagedispatcher.h"
#include "tests/support/modaldriver.h"
#include "tests/support/screenshot.h"

#include <memory>

using namespace korva::db;
using korva::test::ModalDriver;
using korva::ui::LanguageDispatcher;

namespace {

// What the stand-in package gathered in the session before the accounting step failed.
struct Inconsistencia
{
    // The fields follow the column order of inconsistencia_contabilizacao as created in init(),
    // because grava_inconsistencia binds them by position in an insert without column names.
    int empresa;
    QString data; // dd/mm/yyyy
    int chave;
    QString especie, documento, descricao;
};

// These are globals because the routines are registered once and have to reach the state of
// whichever test is running; init() resets them all before each test.
QList<Inconsistencia> buffer;
QStringList traduzidas; // technical messages the translation function received
int gravacoes = 0;
int zeramentos = 0;
bool traducaoFalha = false;
bool empresaFalha = false;

void registraRotinas()
{
    routines::add(QStringLiteral("korva.pkg_erro.mensagem_erro"), 1, 1, [](Connection &, const QVariantList &a) {
        const QString tecnica = a.at(0).toString();
        traduzidas << tecnica;
        if (traducaoFalha)
            throw korva::DatabaseError(QStringLiteral("ORA-03114: not connected to ORACLE"));
        if (tecnica.contains(QStringLiteral("ORA-00001")))
            return QVariant(QStringLiteral("Registro já existe."));
        if (tecnica.contains(QStringLiteral("ORA-20010")))
            return QVariant(QStringLiteral("Fatura fechada.\nReabra a fatura para alterá-la."));
        // The comparison is case-sensitive, so it matches the marker in lower case. A message with
        // CTB_ONLINE takes the accounting path and does not ask for a translation.
        if (tecnica.contains(QStringLiteral("ctb_online")))
            return QVariant(QStringLiteral("Erro na contabilização."));
        return QVariant(); // unknown to the database: null
    });
    routines::add(QStringLiteral("korva.pkg_korva.get_empresa"), 0, 0, [](Connection &, const QVariantList &) {
        if (empresaFalha)
            throw korva::DatabaseError(QStringLiteral("ORA-04068: existing state of packages has been discarded"));
        return QVariant(2);
    });
    routines::add(QStringLiteral("korva_fis.pkg_inconsistencia_contabil.grava_inconsistencia"), 0, 0,
                  [](Connection &c, const QVariantList &) {
                      // Counts calls, also those with an empty buffer. The buffer is copied to the
                      // table and kept, as clearing it is the job of zera_inconsistencia.
                      ++gravacoes;
                      for (const Inconsistencia &i : buffer)
                          c.exec(QStringLiteral("insert into korva_fis.inconsistencia_contabilizacao values "
                                                "(?, to_date(?, 'DD/MM/YYYY'), ?, ?, ?, ?)"),
                                 {i.empresa, i.data, i.chave, i.especie, i.documento, i.descricao});
                      return QVariant();
                  });
    routines::add(QStringLiteral("korva_fis.pkg_inconsistencia_contabil.zera_inconsistencia"), 0, 0,
                  [](Connection &, const QVariantList &) {
                      // Clears the session's buffer and leaves the table alone. A table found
                      // empty by linhasNaTabela() after the accounting path was therefore emptied
                      // by the code under test, not here.
                      ++zeramentos;
                      buffer.clear();
                      return QVariant();
                  });
}

int linhasNaTabela()
{
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(QStringLiteral("select count(*) N from korva_fis.inconsistencia_contabilizacao"));
    q.open();
    return q.fieldByName(QStringLiteral("N")).asInteger();
}

void ativa(QWidget *w)
{
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// The records are gathered with the later date first, while the list is expected to show 14/03
// before 15/03, so a passing comparison proves that the query sorts.
const QList<Inconsistencia> kDuasInconsistencias{
    {2, QStringLiteral("15/03/2025"), 4711, QStringLiteral("NFS"), QStringLiteral("000123/1"),
     QStringLiteral("Conta contábil do serviço não cadastrada para o CFOP 5353.")},
    {2, QStringLiteral("14/03/2025"), 4702, QStringLiteral("CTE"), QStringLiteral("000098/1"),
     QStringLiteral("Histórico padrão 12 inexistente.")},
};

} // namespace

class TestUErro : public QObject
{
    Q_OBJECT

    std::unique_ptr<Database> db;

private slots:
    void initTestCase()
    {
        // Routines and catalogue belong to the process, not to a database, so registering them
        // once serves the databases that init() creates anew for each test.
        registraRotinas();
        QVERIFY(LanguageDispatcher::instance().addCatalogue(QStringLiteral("framework")));
    }

    void init()
    {
        db = std::make_unique<Database>();
        db->setDatabaseName(QStringLiteral("Data_Base"));
        db->setParams({QStringLiteral("SERVER NAME=:memory:"), QStringLiteral("USER NAME=bia")});
        Connection *c = db->connection();
        // The clock is fixed because the accounting period is expected as 15/03/2025 a 15/03/2025.
        // That is the server's day at both ends, not the range of the records, one of which is
        // dated 14/03.
        c->serverClock = [] { return QDateTime(QDate(2025, 3, 15), QTime(10, 0)); };
        c->exec("create table korva_fis.empresa (codigo_empresa number primary key, razao_social varchar2(60))");
        // The mixed case matters: the window and the report are expected to show this name in
        // capitals. The code 2 is what get_empresa returns.
        c->exec("insert into korva_fis.empresa values (2, 'Transportes Serra Azul Ltda')");
        c->exec("create table korva_fis.inconsistencia_contabilizacao (codigo_empresa number, data date, "
                "chave number, especie varchar2(10), documento varchar2(30), descricao_erro varchar2(4000))");
        buffer.clear();
        traduzidas.clear();
        gravacoes = zeramentos = 0;
        traducaoFalha = empresaFalha = false;
        F_Erro = new TF_Erro();
    }

    void cleanup()
    {
        delete F_Erro;
        F_Erro = nullptr;
        db.reset();
        // Some tests end in another language, captionsFollowLanguage in Spanish for one, and the
        // dispatcher outlives them. The other tests compare Portuguese texts.
        LanguageDispatcher::instance().setActiveLanguage(korva::ui::Portuguese);
    }

    void translatesTheTechnicalMessage_data()
    {
        QTest::addColumn<QString>("tecnica");
        QTest::addColumn<QString>("exibida");
        QTest::newRow("known") << "ORA-00001: unique constraint (KORVA_FIS.PK_CTE_FATURA) violated"
                               << "Registro já existe.";
        QTest::newRow("several lines") << "ORA-20010: fatura 12 fechada\nORA-06512: at line 3"
                                       << "Fatura fechada.\nReabra a fatura para alterá-la.";
        // Lower case does not count as the accounting marker: this message is translated and shown
        // in the box like any other, with nothing recorded.
        QTest::newRow("marker in lower case") << "ORA-20500: ctb_online falhou"
                                              << "Erro na contabilização.";
        // The routine returns null for a message it does not know, and the box then shows the
        // technical text itself.
        QTest::newRow("unknown: technical text") << "ORA-01722: invalid number"
                                                 << "ORA-01722: invalid number";
    }
    void translatesTheTechnicalMessage()
    {
        QFETCH(QString, tecnica);
        QFETCH(QString, exibida);
        ModalDriver driver;
        QString mostrado;
        // Translate() opens the box modally and returns when it is closed, so the script that
        // reads the text and accepts the box must be set up beforehand.
        driver.expect(QStringLiteral("F_Erro"), [&](QWidget *w) {
            mostrado = static_cast<TF_Erro *>(w)->Memo1->toPlainText();
            korva::test::acceptWindow(w);
        });
        F_Erro->Translate(nullptr, korva::DatabaseError(tecnica));
        QCOMPARE(driver.windows(), QStringList{QStringLiteral("F_Erro")});
        QCOMPARE(traduzidas, QStringList{tecnica});
        QCOMPARE(mostrado, exibida);
        QCOMPARE(F_Erro->sMensagemTecnica, tecnica);
        QCOMPARE(gravacoes, 0);
    }

    void failedTranslationShowsTechnicalText()
    {
        traducaoFalha = true;
        ModalDriver driver;
        QString mostrado;
        driver.expect([&](QWidget *w) {
            mostrado = F_Erro->Memo1->toPlainText();
            korva::test::acceptWindow(w);
        });
        // With the translation set to fail, the text shown is still that of the original error, so
        // a second failure does not hide the first. An ordinary std::exception is accepted too,
        // not just a DatabaseError.
        F_Erro->Translate(nullptr, std::runtime_error("Access violation at address 0040A1B2"));
        QCOMPARE(mostrado, QStringLiteral("Access violation at address 0040A1B2"));
    }

    void clipboardHoldsShownAndTechnicalText()
    {
        ModalDriver driver;
        driver.expect([&](QWidget *w) {
            F_Erro->Copiarinformaestcnicas1->trigger();
            korva::test::acceptWindow(w);
        });
        F_Erro->Translate(nullptr, korva::DatabaseError(QStringLiteral("ORA-20010: fatura 12 fechada")));
        // The copy joins both texts under headings and uses CR LF throughout: the single \n inside
        // the shown message also becomes \r\n, and a blank line separates the two parts.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("****** Mensagem Exibida ******\r\n"
                                "Fatura fechada.\r\nReabra a fatura para alterá-la.\r\n"
                                "\r\n"
                                "****** Mensagem Técnica ******\r\n"
                                "ORA-20010: fatura 12 fechada\r\n"));
    }

    void enterClosesEscDoesNot()
    {
        ModalDriver driver;
        // The flags start at the values that would fail, so the test does not pass if the script
        // is never run.
        bool abertoAposEsc = false;
        bool abertoAposEnter = true;
        driver.expect([&](QWidget *w) {
            ativa(w);
            QCOMPARE(QApplication::focusWidget(), F_Erro->Memo1);
            // A QDialog closes on Escape by default, so staying open here is behaviour the box
            // adds. Enter must close the box while the text field has the focus, where the key
            // would otherwise belong to the text.
            QTest::keyClick(F_Erro->Memo1, Qt::Key_Escape);
            abertoAposEsc = w->isVisible();
            QTest::keyClick(F_Erro->Memo1, Qt::Key_Return);
            abertoAposEnter = w->isVisible();
        });
        F_Erro->Translate(nullptr, korva::DatabaseError(QStringLiteral("ORA-00001: x")));
        QVERIFY(abertoAposEsc);
        QVERIFY(!abertoAposEnter);
        QCOMPARE(F_Erro->result(), int(QDialog::Accepted));
    }

    void installedAsExceptionHandler()
    {
        // The previous handler is returned by the call and put back below, so later tests are not
        // left with one that shows the error box.
        auto anterior = korva::ui::setExceptionHandler([](const std::exception &e) { F_Erro->Translate(nullptr, e); });
        ModalDriver driver;
        driver.expect(QStringLiteral("F_Erro"), korva::test::acceptWindow);
        korva::ui::runGuarded([] { throw korva::DatabaseError(QStringLiteral("ORA-00001: y")); });
        korva::ui::runGuarded([] { throw korva::Abort(); }); // the silent abort never reaches the box
        korva::ui::setExceptionHandler(anterior);
        QCOMPARE(driver.windows(), QStringList{QStringLiteral("F_Erro")});
        QCOMPARE(F_Erro->Memo1->toPlainText(), QStringLiteral("Registro já existe."));
    }

    void onlineAccountingWithoutInconsistenciesShowsNothing()
    {
        ModalDriver driver;
        // CTB_ONLINE in capitals anywhere in the message selects the accounting path. With an
        // empty buffer the recording and the clearing routine still run once each, but there is
        // nothing to list, so no window opens and the error is not shown.
        F_Erro->Translate(nullptr, korva::DatabaseError(QStringLiteral("ORA-20999: CTB_ONLINE lançamento recusado")));
        QVERIFY(driver.windows().isEmpty());
        QVERIFY(traduzidas.isEmpty()); // never translated, never shown
        QCOMPARE(gravacoes, 1);
        QCOMPARE(zeramentos, 1);
        QCOMPARE(F_ProcessarContabilizacaoInconsistencia, nullptr);
    }

    void onlineAccountingListsInconsistencies()
    {
        buffer = kDuasInconsistencias;
        ModalDriver driver;
        QStringList linhas;
        QString rodape, empresa, periodo;
        bool imprimeHabilitado = true;
        // The window exists only while Translate() runs, as the global is null again afterwards,
        // so what is compared later is copied out here.
        driver.expect(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"), [&](QWidget *w) {
            auto *f = static_cast<TF_ProcessarContabilizacaoInconsistencia *>(w);
            const QAbstractItemModel *m = f->cxGrid1DBTableView1->model();
            for (int r = 0; r < m->rowCount(); ++r) {
                QStringList celulas;
                for (int c = 0; c < m->columnCount(); ++c)
                    celulas << m->index(r, c).data().toString();
                linhas << celulas.join(QLatin1Char('|'));
            }
            rodape = f->cxGrid1Footer->text();
            empresa = f->sEmpresaContabil;
            periodo = f->sPeriodoContabil;
            imprimeHabilitado = f->B_Imprime->isEnabled();
            ativa(w);
            // Escape closes this window, unlike the error box. Without it Translate() would not
            // return.
            QTest::keyClick(f->cxGrid1DBTableView1, Qt::Key_Escape);
        });
        F_Erro->Translate(nullptr, korva::DatabaseError(QStringLiteral("ORA-20999: CTB_ONLINE")));
        QCOMPARE(driver.unexpected(), QStringList());
        QCOMPARE(linhas,
                 (QStringList{
                     "2|14/03/2025|4702|CTE|000098/1|Histórico padrão 12 inexistente.",
                     "2|15/03/2025|4711|NFS|000123/1|Conta contábil do serviço não cadastrada para o CFOP 5353.",
                 }));
        QCOMPARE(rodape, QStringLiteral("Total:2"));
        QCOMPARE(empresa, QStringLiteral("TRANSPORTES SERRA AZUL LTDA"));
        QCOMPARE(periodo, QStringLiteral("15/03/2025 a 15/03/2025"));
        QVERIFY(imprimeHabilitado);
        QVERIFY(traduzidas.isEmpty());
        QCOMPARE(zeramentos, 1);
        // The records were listed while the window was open; afterwards neither the session nor
        // the table keeps them, so the next error does not list them again.
        QCOMPARE(linhasNaTabela(), 0);
        QCOMPARE(F_ProcessarContabilizacaoInconsistencia, nullptr);
    }

    void onlineAccountingFailureStillClears()
    {
        buffer = kDuasInconsistencias;
        empresaFalha = true; // the window cannot be created
        ModalDriver driver;
        // get_empresa fails with ORA-04068 and the exception leaves Translate(). The clearing has
        // to happen on that way out as well, or the two inconsistencies would turn up with the
        // next accounting error.
        QVERIFY_THROWS_EXCEPTION(korva::DatabaseError,
                                 F_Erro->Translate(nullptr, korva::DatabaseError(QStringLiteral("CTB_ONLINE"))));
        QVERIFY(driver.windows().isEmpty());
        QCOMPARE(zeramentos, 1);
        QCOMPARE(linhasNaTabela(), 0);
        QCOMPARE(F_ProcessarContabilizacaoInconsistencia, nullptr);
    }

    void captionsFollowLanguage()
    {
        LanguageDispatcher::instance().setActiveLanguage(korva::ui::English);
        QCOMPARE(F_Erro->Copiarinformaestcnicas1->text(), QStringLiteral("Copy technical information"));
        QCOMPARE(F_Erro->Fechar1->text(), QStringLiteral("Close"));
        // F_Erro was built before the language changed and lista after it, so both ways are
        // covered: translating an existing form and starting in the active language. The switch to
        // Spanish then reaches both.
        TF_ProcessarContabilizacaoInconsistencia lista;
        QCOMPARE(lista.windowTitle(), QStringLiteral("Accounting Inconsistencies"));
        QCOMPARE(lista.B_Imprime->text(), QStringLiteral("&Print"));
        QCOMPARE(lista.DS_Inconsistencia->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Date"));
        LanguageDispatcher::instance().setActiveLanguage(korva::ui::Spanish);
        QCOMPARE(lista.B_Sair->text(), QStringLiteral("&Salir"));
        QCOMPARE(lista.DS_Inconsistencia->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Descripción"));
        QCOMPARE(F_Erro->Fechar1->text(), QStringLiteral("Cerrar"));
    }

    void printedReport()
    {
        buffer = kDuasInconsistencias;
        // A description longer than a line (and than the 250 characters the grid shows) prints whole.
        QString longa;
        // trecho1 to trecho40 with a space after each make 9 x 8 + 31 x 9 = 351 characters, 350
        // after trimming, so the text is longer than 250.
        for (int i = 1; i <= 40; ++i)
            longa += QStringLiteral("trecho%1 ").arg(i);
        // Same date as the CTE record, so its place after it comes from the kind: CTE sorts before
        // NFE.
        buffer.append({3, QStringLiteral("14/03/2025"), 4703, QStringLiteral("NFE"), QStringLiteral("000099/1"),
                       longa.trimmed()});
        Query grava;
        grava.setDatabaseName(QStringLiteral("Data_Base"));
        // Calls the routine directly, which copies the buffer into the table without going through
        // the error box.
        grava.addSql(QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
        grava.execSql();
        TF_ProcessarContabilizacaoInconsistencia lista;
        // Differs from the server clock's 15/03 so that the issue date can be told apart from the
        // period; 16/03/2025 must come from here.
        lista.Relatorio->printTime = QDateTime(QDate(2025, 3, 16), QTime(8, 0));
        const QString pdf = korva::test::savePdf(lista.Relatorio->render(),
                                                 QStringLiteral("TF_ProcessarContabilizacaoInconsistencia_Relatorio"));
        const QStringList pages = korva::test::pdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        const QString &text = pages.first();
        for (const char *expected : {"Relação Inconsistências Contabilização", "Korva - Sistemas Corporativos - RB"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // One of the records belongs to company 3, but the heading names company 2, the one
        // get_empresa returns.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Empresa:\\s+TRANSPORTES SERRA AZUL LTDA\n"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Período:\\s+15/03/2025 a 15/03/2025\n"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Empresa\\s+Data\\s+Chave\\s+Espécie\\s+Documento\\s+"
                                                                "Descrição"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Emissão:\\s*16/03/2025"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Pag\\.:\\s*1\\s*$"))));
        // Rows in the query's order (date, then kind), the long description to its last word.
        const QRegularExpression linha(
            QStringLiteral("(\\d)\\s+(\\d\\d/\\d\\d/\\d{4})\\s+(\\d+)\\s+([A-Z]+)\\s+(\\S+)"));
        QStringList linhas;
        for (auto m = linha.globalMatch(text); m.hasNext();) {
            const auto found = m.next();
            linhas << QStringList{found.captured(1), found.captured(2), found.captured(3), found.captured(4),
                                  found.captured(5)}
                          .join(QLatin1Char('|'));
        }
        QCOMPARE(linhas, (QStringList{"2|14/03/2025|4702|CTE|000098/1", "3|14/03/2025|4703|NFE|000099/1",
                                      "2|15/03/2025|4711|NFS|000123/1"}));
        QVERIFY(text.contains(QStringLiteral("Histórico padrão 12 inexistente.")));
        QVERIFY(text.contains(QStringLiteral("trecho1 ")));
        QVERIFY(text.contains(QStringLiteral("trecho40")));
        // The last word of the long description comes before the next record's document in the
        // extracted text, so the description is printed to its end before the following record
        // starts.
        QVERIFY(text.indexOf(QStringLiteral("trecho40")) < text.indexOf(QStringLiteral("000123/1")));

        // The command prints after the print dialog; cancelled here, there being no printer.
        ModalDriver driver;
        bool dialogoDeImpressao = false;
        driver.expect([&](QWidget *w) {
            dialogoDeImpressao = qobject_cast<QPrintDialog *>(w) != nullptr;
            korva::test::rejectWindow(w);
        });
        lista.B_Imprime->click();
        QCOMPARE(driver.windows().size(), 1);
        QVERIFY(dialogoDeImpressao);
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("pt") << 1;
        QTest::newRow("en") << 3;
    }
    void screenshots()
    {
        QFETCH(int, language);
        LanguageDispatcher::instance().setActiveLanguage(language);
        // The text is set directly: Translate() would open the box modally.
        F_Erro->Memo1->setPlainText(QStringLiteral("Fatura fechada.\nReabra a fatura para alterá-la."));
        QVERIFY(!korva::test::saveScreenshot(F_Erro, QStringLiteral("TF_Erro")).isEmpty());
        buffer = kDuasInconsistencias;
        Query grava;
        grava.setDatabaseName(QStringLiteral("Data_Base"));
        grava.addSql(QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
        grava.execSql();
        TF_ProcessarContabilizacaoInconsistencia lista;
        // The list loads its records when it is constructed, so the table must be filled before
        // lista is declared.
        QCOMPARE(lista.cxGrid1DBTableView1->model()->rowCount(), 2);
        QVERIFY(
            !korva::test::saveScreenshot(&lista, QStringLiteral("TF_ProcessarContabilizacaoInconsistencia")).isEmpty());
    }
};

QTEST_MAIN(TestUErro)
#include "tst_U_Erro.moc"
