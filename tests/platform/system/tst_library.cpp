// Library probe: a real shared library loads, anything else does not; exported symbols are found.
#include "platform/system/library.h"

#include <QTemporaryDir>
#include <QtTest>

// Asks the probe about the C library first, then about names and a file that must be refused.
class tst_library : public QObject
{
    Q_OBJECT
private slots:
    void probe();
};

void tst_library::probe()
{
    QVERIFY(korva::sys::libraryAvailable(QStringLiteral("libc.so.6")));
    QVERIFY(korva::sys::libraryExports(QStringLiteral("libc.so.6"), "printf"));
    // The library is known to load at this point, so a false answer can only concern the symbol.
    QVERIFY(!korva::sys::libraryExports(QStringLiteral("libc.so.6"), "DllRegisterServer"));
    QVERIFY(!korva::sys::libraryAvailable(QStringLiteral("/nonexistent/lib.so")));
    QVERIFY(!korva::sys::libraryAvailable(QString()));
    QTemporaryDir dir;
    // An existing, readable file with a library's name: only its content gives it away.
    const QString text = dir.filePath(QStringLiteral("PDFSplitMerge.DLL"));
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("MZ not an ELF file");
    f.close();
    QVERIFY(!korva::sys::libraryAvailable(text));
}

QTEST_GUILESS_MAIN(tst_library)
#include "tst_library.moc"
