// The module's start-up registers every SOAP contract unit and LibExit releases them, as a host loads and
// unloads the library.
#include "module/host/U_Modulo.h"
#include "module/services/ContractUnits.h"

#include <QApplication>
#include <QtTest>

using korva::services::Registry;

// Drives the module's load and unload entry points against the process-wide contract registry. The
// single slot takes the registry from empty to filled and back twice, calling InicializaModulo()
// twice in each round, and compares the interface names through interfaceNames(). It relies on
// starting with an empty registry, which it checks first.
class TstContractsModule : public QObject
{
    Q_OBJECT

    static QStringList interfaceNames()
    {
        // Keeps the registry's own order, so the comparison with the expected list also fails on a
        // changed order.
        QStringList names;
        for (const auto &i : Registry::instance().interfaces())
            names << i.name;
        return names;
    }

private slots:
    void registeredAtLoadReleasedAtExit()
    {
        const QStringList all{"ISMP",
                              "ICargas",
                              "INFe",
                              "ICTe",
                              "IMDFe",
                              "SiviraFullWebServiceSoap",
                              "SiviraFullWebServiceHttpGet",
                              "SiviraFullWebServiceHttpPost",
                              "ATMWebSvrPortType",
                              "LeitorCarnesWS",
                              "VisiLog_Rotas_PRO_WSSoap",
                              "InvoiceCareServicesSoap",
                              "WSTransacional",
                              "IKSV",
                              "IKSVCep"};
        Registry &registry = Registry::instance();
        QVERIFY(registry.isEmpty());
        // The second round shows that after LibExit() the start-up registers everything afresh.
        for (int load = 0; load < 2; ++load) {
            faturacte::InicializaModulo();
            QVERIFY(faturacte::ModuloInicializado());
            QCOMPARE(interfaceNames(), all);
            const auto contracts = registry.contracts().size();
            QCOMPARE(contracts, 287);
            // DBSync runs the start-up again: nothing is registered twice
            faturacte::InicializaModulo();
            QCOMPARE(interfaceNames(), all);
            QCOMPARE(registry.contracts().size(), contracts);
            // One LibExit() undoes both start-up calls of the round: the calls are not counted
            // against each other.
            faturacte::LibExit();
            QVERIFY(!faturacte::ModuloInicializado());
            QVERIFY(registry.isEmpty());
            QVERIFY(registry.units().isEmpty());
        }
    }
};

QTEST_MAIN(TstContractsModule)
#include "tst_contracts_module.moc"
