// Output files, durable and scratch: the target changes only on commit, in one step; a cancelled or failed
// job leaves the target as it was and no stray temporary file beside it.
#include "platform/errors.h"
#include "platform/system/outputfile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using korva::sys::OutputFile;

class TstOutputFile : public QObject
{
    Q_OBJECT
    static QByteArray conteudo(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    void replacesOnlyOnCommit_data()
    {
        QTest::addColumn<OutputFile::Kind>("kind");
        QTest::newRow("durable") << OutputFile::Kind::Durable;
        QTest::newRow("scratch") << OutputFile::Kind::Scratch;
    }
    void replacesOnlyOnCommit()
    {
        QFETCH(OutputFile::Kind, kind);
        QTemporaryDir dir;
        const QString alvo = dir.filePath("slip.pdf");
        korva::sys::writeFile(alvo, "old");
        {
            OutputFile f(alvo, kind);
            f.write("new ");
            QCOMPARE(conteudo(alvo), QByteArray("old")); // a reader never sees half a file
            f.write("content");
            f.commit();
        }
        QCOMPARE(conteudo(alvo), QByteArray("new content"));
        {
            OutputFile f(alvo, kind);
            f.write("dropped");
            f.cancel();
            QVERIFY_THROWS_EXCEPTION(korva::Error, f.commit());
        }
        {
            OutputFile f(alvo, kind);
            f.write("abandoned"); // destroyed without commit
        }
        QCOMPARE(conteudo(alvo), QByteArray("new content"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"slip.pdf"});
    }

    void aFolderThatIsNotThereIsNamed_data() { replacesOnlyOnCommit_data(); }
    void aFolderThatIsNotThereIsNamed()
    {
        QFETCH(OutputFile::Kind, kind);
        try {
            OutputFile f(QStringLiteral("/nonexistent-folder/slip.pdf"), kind);
            QFAIL("opened a file in a folder that does not exist");
        } catch (const korva::Error &e) {
            QVERIFY2(e.message().contains("/nonexistent-folder/slip.pdf"), qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TstOutputFile)
#include "tst_outputfile.moc"
