// faturacte contracts, run as an administrator would: the JSON listing parses and holds every interface,
// operation and contract; the plain listing shows the same registrations in readable lines.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

// Starts the built faturacte program as a child process and judges it by what a shell would see:
// exit code, standard output and standard error. The slots get these through run() and share
// nothing else but the program path, so their order does not matter. json() walks the parsed
// document from interfaces down to parameters with byName(), text() looks for whole lines in the
// plain listing, and badArguments() expects a usage error for its rows.
class TstContractsCli : public QObject
{
    Q_OBJECT
    const QString exe = qEnvironmentVariable("KORVA_BUILD_DIR") + "/bin/faturacte";

    // Returns the exit code, or -1 when the program does not start, takes over a minute or
    // crashes; out is left untouched in the first two cases. err is optional and trimmed, so a
    // line end does not matter to the caller, while out keeps its bytes as written.
    int run(const QStringList &args, QByteArray *out, QString *err = nullptr)
    {
        QProcess p;
        p.start(exe, args);
        if (!p.waitForFinished(60000))
            return -1;
        *out = p.readAllStandardOutput();
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError()).trimmed();
        // exitCode() means something only after a normal exit, so a crash becomes -1 and cannot
        // pass for the 0 or 2 the tests compare with.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // Gives the first match, or an empty object when there is none. Lookups chained on an empty
    // object yield undefined values, so a missing entry fails at the comparison instead of
    // crashing.
    static QJsonObject byName(const QJsonArray &array, const QString &name)
    {
        for (const QJsonValue &v : array)
            if (v.toObject().value("name").toString() == name)
                return v.toObject();
        return {};
    }

private slots:
    void json()
    {
        QByteArray out;
        QCOMPARE(run({"contracts", "--json"}, &out), 0);
        QJsonParseError error;
        const QJsonObject doc = QJsonDocument::fromJson(out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(doc.value("units").toArray().size(), 13);
        const QJsonArray interfaces = doc.value("interfaces").toArray();
        QCOMPARE(interfaces.size(), 15);
        const QList<std::pair<QString, int>> operationCounts{{"ISMP", 12},
                                                             {"ICargas", 101},
                                                             {"INFe", 34},
                                                             {"ICTe", 42},
                                                             {"IMDFe", 11},
                                                             {"SiviraFullWebServiceSoap", 27},
                                                             {"SiviraFullWebServiceHttpGet", 11},
                                                             {"SiviraFullWebServiceHttpPost", 11},
                                                             {"ATMWebSvrPortType", 7},
                                                             {"LeitorCarnesWS", 1},
                                                             {"VisiLog_Rotas_PRO_WSSoap", 3},
                                                             {"InvoiceCareServicesSoap", 2},
                                                             {"WSTransacional", 1},
                                                             {"IKSV", 9},
                                                             {"IKSVCep", 9}};
        // The list is matched by position, so the order of the interfaces counts as well as the
        // figures. The size check above keeps both indexes in range.
        for (int n = 0; n < operationCounts.size(); ++n) {
            const QJsonObject i = interfaces.at(n).toObject();
            QCOMPARE(i.value("name").toString(), operationCounts.at(n).first);
            QCOMPARE(i.value("operationCount").toInt(), operationCounts.at(n).second);
            // The stated count and the array length are checked apart: for ISMP the document must
            // say 12 and also hold 12 operations.
            QCOMPARE(i.value("operations").toArray().size(), operationCounts.at(n).second);
        }
        const QJsonObject transacional = byName(interfaces, "WSTransacional");
        // isNull() holds for an explicit JSON null; a missing key reads as undefined and fails
        // here, so the keys must be written even without a value.
        QVERIFY(transacional.value("encoding").isNull());
        QVERIFY(transacional.value("soapAction").isNull());
        QCOMPARE(transacional.value("style").toString(), QString("document"));
        const QJsonObject points = byName(byName(interfaces, "ISMP").value("operations").toArray(), "InserePontoSMP");
        QCOMPARE(points.value("soapAction").toString(), QString("http://tempuri.org/ISMP/InserePontoSMP"));
        QCOMPARE(points.value("result").toObject().value("element").toString(), QString("InserePontoSMPResult"));
        const QJsonObject list = byName(points.value("parameters").toArray(), "listPontoSMP");
        QCOMPARE(list.value("itemName").toString(), QString("SMPPontoModeloIntegracao"));
        QCOMPARE(list.value("namespace").toString(),
                 QString("http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo"));

        // Contracts not marked as lists, tallied by service; operator[] starts a new service at 0.
        // The expected counts add up to 44 + 205 + 30 + 1 + 1 + 2 = 283.
        QMap<QString, int> perService;
        for (const QJsonValue &v : doc.value("contracts").toArray())
            if (!v.toObject().value("list").toBool())
                ++perService[v.toObject().value("service").toString()];
        const QMap<QString, int> expected{{"Apisul", 44}, {"SGT", 205}, {"Ravex", 30},
                                          {"MD-e", 1},    {"CEP", 1},   {"PamCard", 2}};
        // Comparing whole maps also catches a service that is missing or one too many.
        QCOMPARE(perService, expected);
        const QJsonObject request = byName(doc.value("contracts").toArray(), "requestTO");
        const QJsonObject fields = byName(request.value("fields").toArray(), "fields");
        QCOMPARE(fields.value("externalName").toString(), QString("fields"));
        QVERIFY(fields.value("list").toBool());
    }

    void text()
    {
        QByteArray out;
        QCOMPARE(run({"contracts"}, &out), 0);
        const QString listing = QString::fromUtf8(out);
        const QStringList lines = listing.split('\n');
        QCOMPARE(lines.first(),
                 QString("15 interfaces in 13 contract units, 287 data contracts; registrations only, no operation is "
                         "called"));
        // Each string has to equal a full line, so indentation and the padding after the labels
        // are part of the expectation.
        for (const QString &expected :
             {QString("ATMWebSvrPortType (unit U_AverbacaoSeguroATM)"), QString("  namespace:   urn:ATMWebSvr"),
              QString("  SOAP action: urn:ATMWebSvr#%operationName%"), QString("  encoding:    ISO-8859-1"),
              QString("  operations:  101"),
              QString("    InserePontoSMP(token: int, listPontoSMP: ArrayOfSMPPontoModeloIntegracao [items "
                      "SMPPontoModeloIntegracao], idSMP: long) -> RetornoInserePontoSMP [result element "
                      "InserePontoSMPResult]"),
              QString("    execute(arg0: requestTO) -> responseTO [items fields] [result element return]"),
              QString("  SGT: contracts 205, lists 0"),
              QString("      requestTO(context: string, fields: fieldTO[] [written as fields])")})
            QVERIFY2(lines.contains(expected), qPrintable(expected));
        // the interface without an encoding or action says so instead of leaving a blank
        const qsizetype at = listing.indexOf("WSTransacional (unit WS_PamCard)");
        // indexOf() gives -1 when the text is absent, and 0 would be the headline's place.
        QVERIFY(at > 0);
        // The 400 characters keep the search near this interface's own block; the closing newline
        // makes sure nothing follows (none).
        QVERIFY(listing.mid(at, 400).contains("  SOAP action: (none)\n"));
        QVERIFY(listing.mid(at, 400).contains("  encoding:    (none)\n"));
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        QTest::newRow("unknown option") << QStringList{"contracts", "--xml"}
                                        << "faturacte contracts: unknown option --xml";
        QTest::newRow("argument") << QStringList{"contracts", "ISMP"}
                                  << "faturacte contracts: expected no arguments besides --json";
    }

    void badArguments()
    {
        QFETCH(QStringList, args);
        QByteArray out;
        QString err;
        // Exit code 2 marks a usage error, told on standard error with nothing on standard output.
        QCOMPARE(run(args, &out, &err), 2);
        QTEST(err, "err");
        QVERIFY(out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstContractsCli)
#include "tst_contracts_cli.moc"
