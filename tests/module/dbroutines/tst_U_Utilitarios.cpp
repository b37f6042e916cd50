// File, process and text helpers: safe file names, IIf, open/print of missing files, PDF merge into the
// temporary folder, folders.
#include "module/dbroutines/U_Utilitarios.h"

#include "platform/errors.h"
#include "tests/platform/system/pdffiles.h"
#include "platform/system/folders.h"
#include "tests/platform/system/recordingprogram.h"

#include <QDate>
#include <QStandardPaths>
#include <QtTest>

using korva::test::RecordingProgram;

// Checks the file name, condition, open, print, PDF merge and folder helpers through their return
// values and visible effects. Programs that would open or print a file are replaced by recorders
// named in environment variables, and folder lookups are steered the same way through TMPDIR and
// XDG_DATA_DIRS. Real PDF files are built for the merge test, whose result is judged by the page
// texts read back from it.
class tst_U_Utilitarios : public QObject
{
    Q_OBJECT
private slots:
    void nomeArquivoSeguro_data();
    void nomeArquivoSeguro();
    void iif_data();
    void iif();
    void abreArquivoMissingStartsNothing();
    void mesclaPdf();
    void folders();
};

void tst_U_Utilitarios::nomeArquivoSeguro_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date and time") << "12/34:5"
                                   << "12-34-5";
    // Nine characters are replaced one for one, so the result keeps the length of the name.
    QTest::newRow("every forbidden character") << "a\"b*c/d:e<f>g?h\\i|j"
                                               << "a-b-c-d-e-f-g-h-i-j";
    QTest::newRow("accents and spaces kept") << "Boleto São Paulo (1).pdf"
                                             << "Boleto São Paulo (1).pdf";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_U_Utilitarios::nomeArquivoSeguro()
{
    QFETCH(QString, nome);
    QFETCH(QString, expected);
    QCOMPARE(NomeArquivoSeguro(nome), expected);
}

void tst_U_Utilitarios::iif_data()
{
    QTest::addColumn<QVariant>("condicao");
    QTest::addColumn<bool>("takesTrue");
    QTest::newRow("true") << QVariant(true) << true;
    QTest::newRow("false") << QVariant(false) << false;
    QTest::newRow("nonzero number") << QVariant(2) << true;
    QTest::newRow("zero") << QVariant(0) << false;
    // The text rows use different letter case, so True must count as true just as false counts as
    // false.
    QTest::newRow("text true") << QVariant(QStringLiteral("True")) << true;
    QTest::newRow("text false") << QVariant(QStringLiteral("false")) << false;
    // An invalid QVariant takes the false branch and raises no error.
    QTest::newRow("null") << QVariant() << false;
}

void tst_U_Utilitarios::iif()
{
    QFETCH(QVariant, condicao);
    QFETCH(bool, takesTrue);
    // The branches differ in type as well as in value, text against a number, so a mix-up cannot
    // compare equal.
    const QVariant r = IIf(condicao, QStringLiteral("S"), 7);
    QCOMPARE(r, takesTrue ? QVariant(QStringLiteral("S")) : QVariant(7));
}

void tst_U_Utilitarios::abreArquivoMissingStartsNothing()
{
    // Two recorders keep opening and printing apart; with one, a call sent to the wrong program
    // would go unnoticed.
    RecordingProgram opener, printer;
    qputenv("KORVA_OPEN_PROGRAM", QFile::encodeName(opener.path()));
    qputenv("KORVA_PRINT_PROGRAM", QFile::encodeName(printer.path()));
    // The folder exists and just the file is missing, so the refusal comes from the file itself.
    const QString missing = opener.dir() + QStringLiteral("/nada.pdf");
    QVERIFY(!AbreArquivo(missing));
    QVERIFY(!ImprimeArquivo(missing));
    // A real file afterwards is the only thing recorded by each program.
    const QString real = opener.path();
    QVERIFY(AbreArquivo(real));
    QVERIFY(ImprimeArquivo(real));
    // The launched program may write its record after the call has returned, so the comparison is
    // retried until it holds or times out.
    QTRY_COMPARE(opener.invocations().size(), 1);
    QTRY_COMPARE(printer.invocations().size(), 1);
    QCOMPARE(opener.invocations().first(), QStringList{real});
    QCOMPARE(printer.invocations().first(), QStringList{real});
    // The recorders are deleted at the end of this test, so the variables must not go on naming
    // them.
    qunsetenv("KORVA_OPEN_PROGRAM");
    qunsetenv("KORVA_PRINT_PROGRAM");
}

using korva::test::makePdf;
using korva::test::pageTexts;

void tst_U_Utilitarios::mesclaPdf()
{
    QTemporaryDir in, tmp;
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    // One text per page: a.pdf gets one page and b.pdf two.
    const QString a = makePdf(in.filePath(QStringLiteral("a.pdf")), {QStringLiteral("A1")});
    const QString b = makePdf(in.filePath(QStringLiteral("b.pdf")), {QStringLiteral("B1"), QStringLiteral("B2")});

    // Only the name is used: the file always lands in the process's own folder inside the temporary one.
    const QString out = MesclaPDF({b, a}, QStringLiteral("../Merge.pdf"));
    QCOMPARE(out, QDir(korva::sys::tempFolder()).filePath(QStringLiteral("Merge.pdf")));
    QVERIFY2(out.startsWith(tmp.path() + QStringLiteral("/korva-")), qPrintable(out));
    // Pages follow the order of the list given, b before a, and not the order of the names.
    QCOMPARE(pageTexts(out), (QStringList{"B1", "B2", "A1"}));

    // A name holding the list separator is refused, not split into other files.
    QVERIFY_THROWS_EXCEPTION(korva::Error, MesclaPDF({a, a + QStringLiteral("|") + b}, QStringLiteral("x.pdf")));
    // One missing input refuses the whole merge, although the first file is there.
    QVERIFY_THROWS_EXCEPTION(korva::Error,
                             MesclaPDF({a, in.filePath(QStringLiteral("no.pdf"))}, QStringLiteral("x.pdf")));
    qunsetenv("TMPDIR");
}

void tst_U_Utilitarios::folders()
{
    QTemporaryDir common;
    // The variable holds a colon-separated list, and the first entry is the one expected back.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(common.path() + QStringLiteral(":/usr/share")));
    QCOMPARE(PastaDadosComuns(), QDir::cleanPath(common.path()));
    QCOMPARE(PastaEspecial(int(korva::sys::SpecialFolder::CommonAppData)), PastaDadosComuns());
    QCOMPARE(PastaEspecial(int(korva::sys::SpecialFolder::Documents)),
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // A number that matches no folder gives an empty text instead of an error.
    QCOMPARE(PastaEspecial(0x7777), QString());
    QCOMPARE(DiretorioSistema(), QStringLiteral("/usr/bin"));
    // No component registrar on this platform.
    QCOMPARE(CaminhoRegsvr32(), QString());
    // A bare name is looked up by the system loader, while the full path below points into an
    // empty folder.
    QVERIFY(DLLDisponivel(QStringLiteral("libc.so.6")));
    QVERIFY(!DLLDisponivel(common.filePath(QStringLiteral("PDFSplitMerge.DLL"))));
}

QTEST_MAIN(tst_U_Utilitarios)
#include "tst_U_Utilitarios.moc"
