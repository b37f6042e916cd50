// The consultation base form (commands, title sort), the export operations (questions, messages, opening
// the spreadsheet) and the export dialog (path, format, PDF name, overwrite question, browse button).
#include "module/framework/C_Consult_Form5.h"
#include "module/framework/U_Exportacao.h"
#include "module/framework/U_RelatorioExportar.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/languagedispatcher.h"
#include "tests/platform/system/recordingprogram.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/modaldriver.h"
#include "tests/support/screenshot.h"
#include "tests/support/testfiles.h"
#include "tests/support/xlsxsheet.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace korva;
using test::readFile;
using test::RecordingProgram;
using test::writeFile;
using ui::MsgAnswer;
using ui::MsgButtons;
using ui::MsgKind;

namespace {

const QString Concluida = QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?");
const QString Sobrescrever =
    QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
const QString Exportado = QStringLiteral("Relatório exportado com sucesso");
const QString ErroGerar =
    QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.");
const QString SemCaminho = QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");

// A consultation as a descendant builds one: a grid over a query.
class Consulta : public TF_Consult_Form5
{
public:
    // Members are initialised in the order they are declared, after the base class: query must
    // stand before source, which receives it, and clientArea() can be used for grid because the
    // base form is already built.
    db::Query *query = new db::Query(this);
    ui::DataSource *source = new ui::DataSource(query, this);
    ui::DBGrid *grid = new ui::DBGrid(clientArea());
    explicit Consulta(const QStringList &sql)
    {
        query->setDatabaseName("Data_Base");
        query->setSql(sql);
        grid->setDataSource(source);
        // Each pair is title, then field. The position matters to the sort test:
        // CliqueTitulo(grid, 1) sorts by NOME, CliqueTitulo(grid, 0) by ID, and 5 lies outside the
        // two columns.
        grid->setColumns({{"ID", "ID"}, {"Nome", "NOME"}});
        grid->resize(300, 150);
    }
};

} // namespace

// Qt Test calls init() and cleanup() around each test function, and around each row of a
// data-driven one, so the database, the open query and the recording programs are new every time.
// Only dir lives as long as the test object, so files written there stay for the tests that
// follow.
class TstRelatorioExportar : public QObject
{
    Q_OBJECT
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Query> itens;
    std::unique_ptr<RecordingProgram> opener, spreadsheet;
    QTemporaryDir dir;

private slots:
    void init()
    {
        database = std::make_unique<db::Database>();
        database->setDatabaseName("Data_Base");
        database->setParams({"SERVER NAME=:memory:"});
        database->connection()->exec("create table korva_fis.item (id number primary key, nome varchar2(20))");
        database->connection()->exec("insert into korva_fis.item values (1, 'um')");
        database->connection()->exec("insert into korva_fis.item values (2, 'dois')");
        itens = std::make_unique<db::Query>();
        itens->setDatabaseName("Data_Base");
        // The order is fixed because the sheet checks count on it: cell(1, 0) holds 1, cell(1, 1)
        // holds um and cell(2, 1) holds dois.
        itens->setSqlText("select id, nome from korva_fis.item order by id");
        itens->open();
        // Nothing real is ever opened: both programs record what they were given.
        opener = std::make_unique<RecordingProgram>();
        spreadsheet = std::make_unique<RecordingProgram>();
        // The variables belong to the process, not to the test. Some rows point them at other
        // programs later on; the next init() sets them back to these recorders.
        qputenv("KORVA_OPEN_PROGRAM", QFile::encodeName(opener->path()));
        qputenv("KORVA_SPREADSHEET_PROGRAM", QFile::encodeName(spreadsheet->path()));
    }

    void cleanup()
    {
        // The query goes before the database whose connection it was opened on.
        itens.reset();
        database.reset();
        qunsetenv("KORVA_OPEN_PROGRAM");
        qunsetenv("KORVA_SPREADSHEET_PROGRAM");
    }

    // --- the consultation base form ----------------------------------------------------------------

    void consultationCommands()
    {
        Consulta form({"select id, nome from korva_fis.item"});
        QVERIFY(form.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(form.windowFlags() & Qt::WindowSystemMenuHint);
        QStringList order;
        for (QWidget *w : form.ToolBar1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!w->objectName().isEmpty())
                order << w->objectName();
        QCOMPARE(order.mid(order.indexOf("B_Sair")),
                 (QStringList{"B_Sair", "ToolButton1", "B_Localiza", "B_Detalhes", "B_Imprime", "B_Grafico"}));
        form.show();
        QCOMPARE(form.B_Localiza->text(), QStringLiteral("&Localizar"));
        QCOMPARE(form.B_Localiza->toolTip(), QStringLiteral("Localiza um registro"));
        QCOMPARE(form.B_Detalhes->toolTip(), QStringLiteral("Exibir detalhes do item selecionado"));
        QCOMPARE(form.B_Imprime->toolTip(), QStringLiteral("Imprimir os dados da consulta"));
        QCOMPARE(form.B_Grafico->text(), QStringLiteral("&Gráfico"));
        QCOMPARE(form.B_Grafico->toolTip(), QStringLiteral("Exibir o gráfico da consulta"));
        // isVisible() is false for any child of a window that is not shown, so both checks mean
        // something only after show(). B_Grafico has its text and hint set although it is hidden.
        QVERIFY(form.B_Localiza->isVisible() && form.B_Detalhes->isVisible() && form.B_Imprime->isVisible());
        QVERIFY(!form.B_Grafico->isVisible());
    }

    void findLeavesTheActiveControl()
    {
        Consulta form({"select id, nome from korva_fis.item"});
        auto *edit = new QLineEdit(form.clientArea());
        edit->move(0, 160);
        form.show();
        // A widget gets keyboard focus only in an active window, so the window must be active
        // before the focus can be set and checked.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        // click() from code does not move the focus by itself, unlike a real mouse click, so the
        // lost focus is the work of the command.
        form.B_Localiza->click();
        QVERIFY(!edit->hasFocus());
    }

    void titleSortAppendsMarkersThenReplacesTheOrder()
    {
        // a WHERE marker is there, but no ORDER BY marker: the consultation appends its own WHERE marker
        const QStringList sql{"select id, nome from korva_fis.item", "/* Clausula WHERE */"};
        Consulta form(sql);
        form.query->open();
        // The two lines given grow to five: the form's own WHERE marker, the ORDER BY marker and
        // the order itself are added at the end. The next click finds the ORDER BY marker and
        // exchanges the last line, so the text still has five lines instead of growing with every
        // sort.
        form.CliqueTitulo(form.grid, 1);
        QCOMPARE(form.query->sql(),
                 (sql + QStringList{"/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
        // dois sorts before um, so the first record shows that the query ran again with the new
        // order; by ID it would be um.
        QCOMPARE(form.query->fieldByName("NOME").asString(), QStringLiteral("dois"));
        QVERIFY(form.query->active());
        form.CliqueTitulo(form.grid, 0);
        QCOMPARE(form.query->sql(),
                 (sql + QStringList{"/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"ID\""}));
        QCOMPARE(form.query->fieldByName("ID").asInteger(), 1);
        QVERIFY(!QApplication::overrideCursor());
        form.CliqueTitulo(form.grid, 5); // no such column: nothing changes
        QCOMPARE(form.query->sql().last(), QStringLiteral("ORDER BY \"ID\""));
    }

    // --- the export operations ---------------------------------------------------------------------

    void spreadsheetExportOffersToOpen_data()
    {
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<int>("openerExit"); // -1: the opener cannot be started
        QTest::addColumn<bool>("spreadsheetRuns");
        QTest::addColumn<QString>("opened"); // "desktop", "calc" or "" (nothing)
        QTest::addColumn<bool>("warned");
        QTest::newRow("no") << MsgAnswer::No << 0 << true << "" << false;
        QTest::newRow("yes: the desktop opens it") << MsgAnswer::Yes << 0 << true << "desktop" << false;
        // A non-zero exit code counts as a failure to open, just like an opener that cannot be
        // started, and the spreadsheet program is tried next. With code 4 and no spreadsheet
        // program either, nothing is left but the warning.
        QTest::newRow("yes: the desktop has no application") << MsgAnswer::Yes << 3 << true << "calc" << false;
        QTest::newRow("yes: no desktop opener") << MsgAnswer::Yes << -1 << true << "calc" << false;
        QTest::newRow("yes: nothing can open it") << MsgAnswer::Yes << 4 << false << "" << true;
    }

    void spreadsheetExportOffersToOpen()
    {
        QFETCH(MsgAnswer, answer);
        QFETCH(int, openerExit);
        QFETCH(bool, spreadsheetRuns);
        QFETCH(QString, opened);
        QFETCH(bool, warned);
        // Created for each row but used only for a positive code: with 3 the script runs exit 3.
        // It is declared at function level because its file must still exist when the export
        // starts the opener. The opener recorder is bypassed then, so its list is expected to stay
        // empty.
        RecordingProgram failing(QStringLiteral("exit %1").arg(openerExit));
        if (openerExit > 0)
            qputenv("KORVA_OPEN_PROGRAM", QFile::encodeName(failing.path()));
        else if (openerExit < 0)
            qputenv("KORVA_OPEN_PROGRAM", QFile::encodeName(dir.filePath("no-such-opener")));
        if (!spreadsheetRuns)
            qputenv("KORVA_SPREADSHEET_PROGRAM", QFile::encodeName(dir.filePath("no-such-calc")));

        const QString path = dir.filePath("consulta.xlsx");
        QVERIFY(writeFile(path, "antigo")); // replaced without a question
        test::MessageRecorder messages;
        messages.answer(answer);
        // The result is true in every row, also after No and when nothing could open the file: it
        // tells that the sheet was written, not that it was opened.
        QVERIFY(exportar_excel2(*itens, path));
        QCOMPARE(messages.messages().first().kind, MsgKind::Confirmation);
        QCOMPARE(messages.messages().first().buttons, MsgButtons::YesNo);
        QCOMPARE(messages.messages().first().text, Concluida);
        QCOMPARE(messages.messages().first().caption, QStringLiteral(".:: Processo Concluído ::."));
        QCOMPARE(test::XlsxSheet(path).cell(2, 1).value, QStringLiteral("dois"));

        const QString absolute = QFileInfo(path).absoluteFilePath();
        const QList<QStringList> desktop = opened == "desktop" ? QList<QStringList>{{absolute}} : QList<QStringList>{};
        const QList<QStringList> calc =
            opened == "calc" ? QList<QStringList>{{"--calc", absolute}} : QList<QStringList>{};
        // The programs are separate processes and may write their record after the export has
        // returned, so the comparison is repeated until it holds or times out.
        QTRY_COMPARE(opener->invocations(), desktop);
        QTRY_COMPARE(spreadsheet->invocations(), calc);
        QCOMPARE(messages.count(), warned ? 2 : 1);
        if (warned) {
            QCOMPARE(messages.last().kind, MsgKind::Warning);
            QCOMPARE(messages.last().caption, QStringLiteral(".:: Advertência ::."));
            QCOMPARE(messages.last().text,
                     QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\n"
                                    "Verifique se algum destes softwares estão instalado!"));
        }
    }

    void spreadsheetExportFailure()
    {
        test::MessageRecorder messages;
        // The folder falta does not exist, so the file cannot be created. The export reports this
        // with one message and false, without asking whether to open anything.
        QVERIFY(!exportar_excel2(*itens, dir.filePath("falta/consulta.xlsx")));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().kind, MsgKind::Information);
        QCOMPARE(messages.last().text, ErroGerar);
        QVERIFY(!QApplication::overrideCursor());
    }

    void secondRoadAsksBeforeReplacing_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("new file") << false << MsgAnswer::Yes << QStringList{Exportado};
        QTest::newRow("replace: yes") << true << MsgAnswer::Yes << QStringList{Sobrescrever, Exportado};
        QTest::newRow("replace: no") << true << MsgAnswer::No << QStringList{Sobrescrever};
    }

    void secondRoadAsksBeforeReplacing()
    {
        QFETCH(bool, exists);
        QFETCH(MsgAnswer, answer);
        QFETCH(QStringList, texts);
        // The row's name is part of the file name, so a file left by one row cannot make another
        // row's file exist already.
        const QString path = dir.filePath(QStringLiteral("segunda-%1.xlsx").arg(QTest::currentDataTag()));
        if (exists)
            QVERIFY(writeFile(path, "antigo"));
        test::MessageRecorder messages;
        messages.setDefaultAnswer(answer);
        // The last argument limits the export to one column. The result is false when the user
        // keeps the old file; the new-file row uses Yes, so the same comparison covers it although
        // nothing is asked.
        QCOMPARE(exportar_excel(*itens, path, 1), answer == MsgAnswer::Yes);
        QCOMPARE(messages.texts(), texts);
        if (exists)
            QCOMPARE(messages.messages().first().kind, MsgKind::Warning);
        QCOMPARE(messages.last().kind, answer == MsgAnswer::Yes ? MsgKind::Information : MsgKind::Warning);
        if (answer == MsgAnswer::No) {
            QCOMPARE(readFile(path), QByteArray("antigo"));
        } else {
            const test::XlsxSheet sheet(path);
            QCOMPARE(sheet.cell(1, 0).value, QStringLiteral("1"));
            QVERIFY(!sheet.isPresent(1, 1)); // the first column only
        }
        QVERIFY(!QApplication::overrideCursor());
    }

    // --- the export dialog -------------------------------------------------------------------------

    void dialogCommandsAndFormats()
    {
        TF_RelatorioExportar form;
        form.Q_Registro = itens.get();
        form.cxComboFormaExportar->setCurrentIndex(1);
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Exportar"));
        QCOMPARE(form.B_Localiza->text(), QStringLiteral("&Salvar"));
        QCOMPARE(form.B_Localiza->toolTip(), QStringLiteral("Salvar"));
        QVERIFY(!form.B_Detalhes->isVisible() && !form.B_Imprime->isVisible() && !form.B_Grafico->isVisible());
        // without a report to write, PDF is not offered; showing selects Excel
        QCOMPARE(form.cxComboFormaExportar->count(), 1);
        QCOMPARE(form.cxComboFormaExportar->currentText(), QStringLiteral("Excel"));
        // show() does nothing on a window that is already visible. Hiding first makes the second
        // show() a real one, in which the dialog sees that there is now a report writer and offers
        // PDF.
        form.hide();
        form.ppRelatorio = [](const QString &) {};
        form.show();
        QCOMPARE(form.cxComboFormaExportar->count(), 2);
        QCOMPARE(form.cxComboFormaExportar->itemText(1), QStringLiteral("PDF"));
        QCOMPARE(form.cxComboFormaExportar->currentIndex(), 0);
    }

    void dialogSave_data()
    {
        QTest::addColumn<QString>("typed"); // {dir} stands for the test's folder
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("existing"); // a file there before, or empty
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("written"); // the PDF writer's path, or the spreadsheet's
        // The path is checked before the format matters: an empty one with PDF and one of two
        // spaces with Excel both end in the same message, with nothing written.
        QTest::newRow("empty path") << "" << 1 << "" << MsgAnswer::Yes << QStringList{SemCaminho} << "";
        QTest::newRow("blank path") << "  " << 0 << "" << MsgAnswer::Yes << QStringList{SemCaminho} << "";
        QTest::newRow("pdf, bare name") << "{dir}/relatorio" << 1 << "" << MsgAnswer::Yes << QStringList{Exportado}
                                        << "{dir}/relatorio.pdf";
        // The extension is added to whatever was typed, even when it is there already: rel.pdf
        // becomes rel.pdf.pdf.
        QTest::newRow("pdf, name with .pdf")
            << "{dir}/rel.pdf" << 1 << "" << MsgAnswer::Yes << QStringList{Exportado} << "{dir}/rel.pdf.pdf";
        // The existence check uses the final name. existe is typed, existe.pdf is on disk, and the
        // question still appears.
        QTest::newRow("pdf exists, replace") << "{dir}/existe" << 1 << "{dir}/existe.pdf" << MsgAnswer::Yes
                                             << QStringList{Sobrescrever, Exportado} << "{dir}/existe.pdf";
        QTest::newRow("pdf exists, keep")
            << "{dir}/existe" << 1 << "{dir}/existe.pdf" << MsgAnswer::No << QStringList{Sobrescrever} << "";
        // For Excel the path is used as typed, with no extension added. The No here answers the
        // question about viewing the sheet, so the file is replaced all the same.
        QTest::newRow("excel as typed, replaced without asking")
            << "{dir}/planilha" << 0 << "{dir}/planilha" << MsgAnswer::No << QStringList{Concluida} << "{dir}/planilha";
    }

    void dialogSave()
    {
        QFETCH(QString, typed);
        QFETCH(int, format);
        QFETCH(QString, existing);
        QFETCH(MsgAnswer, answer);
        QFETCH(QStringList, texts);
        QFETCH(QString, written);
        // A folder for this row alone, since several rows use the same names, such as existe.pdf,
        // and a leftover would bring an unexpected overwrite question.
        QTemporaryDir here;
        for (QString *s : {&typed, &existing, &written})
            s->replace("{dir}", here.path());
        if (!existing.isEmpty())
            QVERIFY(writeFile(existing, "antigo"));

        TF_RelatorioExportar form;
        QStringList pdfs;
        form.Q_Registro = itens.get();
        // Stands for the report: it notes the path it is given and writes a small file there, so
        // the test can compare both how often it was called and with what name.
        form.ppRelatorio = [&pdfs](const QString &path) {
            pdfs << path;
            QVERIFY(writeFile(path, "%PDF"));
        };
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The format is chosen after show(), because showing the dialog selects Excel again.
        form.cxComboFormaExportar->setCurrentIndex(format);
        form.caminho->setText(typed);
        test::MessageRecorder messages;
        messages.setDefaultAnswer(answer);
        form.B_Localiza->click();
        QCOMPARE(messages.texts(), texts);
        if (texts.first() == SemCaminho) {
            QCOMPARE(messages.last().kind, MsgKind::Information);
            QTRY_VERIFY(form.caminho->hasFocus());
        }
        // The writer runs once with the final name, or not at all: for Excel, for a missing path
        // and when the existing PDF is kept.
        QCOMPARE(pdfs, format == 1 && !written.isEmpty() ? QStringList{written} : QStringList{});
        if (format == 0 && !written.isEmpty())
            QCOMPARE(test::XlsxSheet(written).cell(1, 1).value, QStringLiteral("um"));
        if (!existing.isEmpty() && written.isEmpty())
            QCOMPARE(readFile(existing), QByteArray("antigo"));
        QVERIFY(form.isVisible()); // the dialog stays open
    }

    void browseButtonFillsThePath_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("path");
        QTest::newRow("excel: default extension") << 0 << "planilha"
                                                  << "planilha.xlsx";
        QTest::newRow("excel: own extension") << 0 << "dados.ods"
                                              << "dados.ods";
        // The file dialog turns relatorio into relatorio.pdf, but the field shows relatorio.
        // Salvar appends .pdf to what the field holds, so leaving it in would produce
        // relatorio.pdf.pdf.
        QTest::newRow("pdf: the extension Salvar adds") << 1 << "relatorio"
                                                        << "relatorio";
    }

    void browseButtonFillsThePath()
    {
        QFETCH(int, format);
        QFETCH(QString, chosen);
        QFETCH(QString, path);
        TF_RelatorioExportar form;
        form.ppRelatorio = [](const QString &) {};
        form.show();
        form.cxComboFormaExportar->setCurrentIndex(format);
        test::ModalDriver modal;
        // The script has to be in place before the click: the click does not return until the file
        // dialog is closed, and the script is what closes it.
        modal.expect([&](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->defaultSuffix(), format == 1 ? QStringLiteral("pdf") : QStringLiteral("xlsx"));
            dialog->setDirectory(dir.path());
            dialog->selectFile(chosen);
            // accept() is protected in QFileDialog and public in QDialog, hence the cast; being
            // virtual, it still runs the file dialog's version.
            static_cast<QDialog *>(dialog)->accept(); // the file dialog's own accept: it applies the suffix
        });
        form.b_arquivo->click();
        // Without this, a file dialog that never opened would leave the checks inside the script
        // unrun and unnoticed.
        QCOMPARE(modal.pendingScripts(), 0);
        QCOMPARE(form.caminho->text(), dir.filePath(path));
        modal.expect(test::rejectWindow);
        form.b_arquivo->click();
        QCOMPARE(form.caminho->text(), dir.filePath(path)); // cancelled: kept
    }

    void exportarRelatorioShowsTheDialog()
    {
        test::ModalDriver modal;
        bool seen = false;
        modal.expect("F_RelatorioExportar", [&](QWidget *w) {
            // The conditions are gathered in a flag and verified after the call. A QVERIFY failing
            // here would return from the script before the exit button is clicked and leave the
            // dialog open.
            seen = F_RelatorioExportar == w && F_RelatorioExportar->Q_Registro == itens.get() &&
                   F_RelatorioExportar->NumeroTotalColunas == 3 && F_RelatorioExportar->ppRelatorio &&
                   F_RelatorioExportar->isVisible();
            test::clickButton(w, "B_Sair");
        });
        // The call returns once the dialog is closed. The global F_RelatorioExportar is set while
        // it is open and null again afterwards.
        exportar_relatorio(
            itens.get(), [](const QString &) {}, 3);
        QVERIFY(seen);
        QCOMPARE(modal.unexpected(), QStringList{});
        QVERIFY(!F_RelatorioExportar);
    }

    void languages_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("salvar");
        QTest::addColumn<QString>("detalhes");
        QTest::newRow("pt") << 1 << "&Salvar"
                            << "&Detalhes";
        QTest::newRow("es") << 2 << "&Guardar"
                            << "&Detalles";
        QTest::newRow("en") << 3 << "&Save"
                            << "&Details";
    }

    void languages()
    {
        QFETCH(int, language);
        QFETCH(QString, salvar);
        QFETCH(QString, detalhes);
        auto &dispatcher = ui::LanguageDispatcher::instance();
        dispatcher.addCatalogue("framework");
        TF_RelatorioExportar form;
        form.ppRelatorio = [](const QString &) {};
        form.caminho->setText("/home/usuario/relatorios/faturas");
        Consulta consulta({"select id, nome from korva_fis.item"});
        consulta.setWindowTitle("Consulta");
        consulta.query->open();
        // The language changes after both windows are built, so the texts show that existing
        // windows are translated again, not just new ones.
        dispatcher.setActiveLanguage(language);
        QCOMPARE(form.B_Localiza->text(), salvar);
        QCOMPARE(consulta.B_Detalhes->text(), detalhes);
        QVERIFY(!test::saveScreenshot(&form, "TF_RelatorioExportar").isEmpty());
        QVERIFY(!test::saveScreenshot(&consulta, "TF_Consult_Form5").isEmpty());
        // The dispatcher is a single object for the whole process, so Portuguese is put back for
        // whatever runs next.
        dispatcher.setActiveLanguage(1);
    }
};

QTEST_MAIN(TstRelatorioExportar)
#include "tst_RelatorioExportar.moc"
