// The module loaded by a host without a GUI application object: DBSync refuses with an error instead of
// using the data module that could not be created.
#include "module/host/U_Modulo.h"
#include "platform/errors.h"

#include <QtTest>

class TstModuloSemGui : public QObject
{
    Q_OBJECT

private slots:
    void dbSyncWithoutApplicationObjectIsAnError()
    {
        faturacte::InicializaModulo();
        QVERIFY(!faturacte::ModuloInicializado());
        try {
            faturacte::DBSync(nullptr);
            QFAIL("DBSync went on without its data module");
        } catch (const korva::Error &e) {
            QVERIFY2(e.message().contains(QStringLiteral("QApplication")), qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TstModuloSemGui)
#include "tst_modulo_semgui.moc"
