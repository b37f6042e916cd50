// The SOAP contract units as registered: interfaces, operations and data contracts against the service table,
// and the registry's rules for registering, sharing and releasing them.
#include "module/host/U_Modulo.h"
#include "module/services/ContractUnits.h"
#include "platform/errors.h"

#include <QtTest>

using namespace korva::services;

namespace {

// Compares the contracts that registerContractUnits puts into a Registry with tables of expected
// values, then exercises the registry's own rules. Each test starts from a freshly filled registry
// and is followed by a release, so tests may remove units freely. Small helpers turn operations
// and contracts into short texts, which lets one table column describe a whole signature. The
// constants here are the prefixes from which the expected namespaces and SOAP actions are built.
// The last test leaves the fixture aside and works on the process-wide registry.
const QString dotNet = QStringLiteral("http://tempuri.org/");
const QString wcf = QStringLiteral("http://schemas.datacontract.org/2004/07/");
// Has no slash at its end, unlike the two prefixes above, so the expected SOAP actions add one
// themselves.
const QString ravex = QStringLiteral("http://ravex.example/sivirafull/Service.asmx");

// Parameters as "name:type" (just "name" when the type is not known), blank-separated; "..." when more are not
// known.
QString parameters(const Operation &op)
{
    QStringList out;
    // A parameter of unknown type shows its name alone, so a row also fixes which types are not
    // known: "token:int" against "xml codigoEmpresa senha".
    for (const Parameter &p : op.parameters)
        out << (p.type.isEmpty() ? p.name : p.name + ':' + p.type);
    // Marks a signature known only in part. With no parameter recorded at all the text is just
    // "...", as for AtualizarPrevisaoEntrega.
    if (!op.parametersComplete)
        out << "...";
    return out.join(' ');
}

// Writes the fields in their stored order as name:type. A list field adds its external name in
// brackets, so requestTO gives "context:string fields:fieldTO[fields]".
QString fields(const DataContract &c)
{
    QStringList out;
    for (const Field &f : c.fields)
        out << f.name + ':' + f.type + (f.list ? "[" + f.externalName + "]" : QString());
    return out.join(' ');
}

// Counts either the plain contracts of a service or its list types, never both together; the
// tables keep the two numbers in separate columns. The result is an int to match the type of those
// columns.
int count(const QList<DataContract> &contracts, const QString &service, bool lists)
{
    return int(std::count_if(contracts.begin(), contracts.end(),
                             [&](const DataContract &c) { return c.service == service && c.isList() == lists; }));
}

} // namespace

// Qt Test runs all slots on one object, so the registry member outlives each single test and has
// to be filled and emptied around it.
class TstContracts : public QObject
{
    Q_OBJECT
    Registry registry;

private slots:
    // Qt Test calls this before each test function and, where there is a table, before each row.
    void init() { registerContractUnits(registry); }
    // Runs after failed tests too, so their units do not reach the next one. After
    // sharedContractsLeaveWithTheirLastUnit it finds the registry already empty, so a second
    // release must do no harm.
    void cleanup() { releaseContractUnits(registry); }

    void interfaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("ns");
        // In this table it is false exactly for the interfaces whose namespace is a urn.
        QTest::addColumn<bool>("providerNamespace");
        // The pattern is compared unfilled here; operations() checks the action with the operation
        // name put in.
        QTest::addColumn<QString>("soapAction");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<int>("operations");
        const QString doc = "document", rpc = "remote-procedure";
        // Writes the name as both row tag and first column. The return type is spelled out because
        // a lambda would otherwise drop the reference, and the later << must reach the row QTest
        // created.
        auto row = [](const char *name) -> QTestData & { return QTest::newRow(name) << QString(name); };
        row("ISMP") << "ApisulLog" << dotNet << true << dotNet + "ISMP/%operationName%" << doc << "utf-8" << 12;
        row("ICargas") << "WSCargas" << dotNet << true << dotNet + "ICargas/%operationName%" << doc << "utf-8" << 101;
        row("INFe") << "WSNFe" << dotNet << true << dotNet + "INFe/%operationName%" << doc << "utf-8" << 34;
        row("ICTe") << "WSCTe" << dotNet << true << dotNet + "ICTe/%operationName%" << doc << "utf-8" << 42;
        row("IMDFe") << "WSMDFe" << dotNet << true << dotNet + "IMDFe/%operationName%" << doc << "utf-8" << 11;
        row("SiviraFullWebServiceSoap") << "WSIntegracaoRavex" << ravex << true << ravex + "/%operationName%" << doc
                                        << "utf-8" << 27;
        // The two plain HTTP bindings have no SOAP action and carry 11 operations, against 27 in
        // the SOAP binding of the same unit.
        row("SiviraFullWebServiceHttpGet") << "WSIntegracaoRavex" << ravex << true << "" << rpc << "utf-8" << 11;
        row("SiviraFullWebServiceHttpPost") << "WSIntegracaoRavex" << ravex << true << "" << rpc << "utf-8" << 11;
        row("ATMWebSvrPortType") << "U_AverbacaoSeguroATM"
                                 << "urn:ATMWebSvr" << false << "urn:ATMWebSvr#%operationName%" << rpc << "ISO-8859-1"
                                 << 7;
        // The encoding is compared as written, so "UTF-8" here and "utf-8" in other rows are
        // different values; the WSTransacional row expects none at all.
        row("LeitorCarnesWS") << "WSIntegracaoSafeTrace"
                              << "http://ws.safetrace.example/" << true << "" << doc << "UTF-8" << 1;
        row("VisiLog_Rotas_PRO_WSSoap") << "U_RoterizacaoVisilogWS" << dotNet << true << dotNet + "%operationName%"
                                        << doc << "utf-8" << 3;
        row("InvoiceCareServicesSoap") << "InvoiceCareServices1" << dotNet << true << dotNet + "%operationName%" << doc
                                       << "utf-8" << 2;
        row("WSTransacional") << "WS_PamCard"
                              << "http://webservice.pamcard.example/" << true << "" << doc << "" << 1;
        row("IKSV") << "WS_MDE"
                    << "urn:U_KSV-IKSV" << false << "urn:U_KSV-IKSV#%operationName%" << rpc << "utf-8" << 9;
        row("IKSVCep") << "WS_CEP"
                       << "urn:U_KSV-IKSVCep" << false << "urn:U_KSV-IKSVCep#%operationName%" << rpc << "utf-8" << 9;
    }

    void interfaces()
    {
        QFETCH(QString, name);
        const std::optional<Interface> i = registry.interface(name);
        // QVERIFY leaves the function on failure, so the lines below never read an empty optional.
        QVERIFY(i);
        // QTEST compares with the named column of the current row and needs the same type on both
        // sides, hence the int cast for the operation count and the style as text.
        QTEST(i->unit, "unit");
        QTEST(i->ns, "ns");
        QTEST(i->providerNamespace, "providerNamespace");
        QTEST(i->soapAction, "soapAction");
        QTEST(styleName(i->style), "style");
        QTEST(i->encoding, "encoding");
        QTEST(int(i->operations.size()), "operations");
        QVERIFY(!i->service.isEmpty());
    }

    void operations_data()
    {
        QTest::addColumn<QString>("interfaceName");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QString>("result"); // "type [items] @element"
        QTest::addColumn<QString>("soapAction");
        // Named arguments keep the six columns in order; without them two swapped texts would
        // still compile.
        const auto row = [](const char *tag, const QString &interfaceName, const QString &operation,
                            const QString &parameters, const QString &result, const QString &soapAction) {
            QTest::newRow(tag) << interfaceName << operation << parameters << result << soapAction;
        };
        row("ISMP list of points", "ISMP", "InserePontoSMP",
            "token:int listPontoSMP:ArrayOfSMPPontoModeloIntegracao idSMP:long",
            "RetornoInserePontoSMP @InserePontoSMPResult", dotNet + "ISMP/InserePontoSMP");
        row("ISMP token only", "ISMP", "BuscaListaSMP", "token:int", "RetornoBuscaListaSMP @BuscaListaSMPResult",
            dotNet + "ISMP/BuscaListaSMP");
        // A result that begins with @ means that only the response element is known, not its type.
        row("ICargas last", "ICargas", "AtualizarPrevisaoEntrega", "...", "@AtualizarPrevisaoEntregaResult",
            dotNet + "ICargas/AtualizarPrevisaoEntrega");
        row("INFe", "INFe", "EnviarStreamImagemCanhoto", "...", "@EnviarStreamImagemCanhotoResult",
            dotNet + "INFe/EnviarStreamImagemCanhoto");
        row("ICTe", "ICTe", "BuscarCTesPorPeriodoTk", "...", "@BuscarCTesPorPeriodoTkResult",
            dotNet + "ICTe/BuscarCTesPorPeriodoTk");
        row("IMDFe", "IMDFe", "ConsultaStatusMDFePorChaveCTe", "...", "@ConsultaStatusMDFePorChaveCTeResult",
            dotNet + "IMDFe/ConsultaStatusMDFePorChaveCTe");
        row("Ravex SOAP", "SiviraFullWebServiceSoap", "ImportarViagemFaturada", "Login Senha ...", "",
            ravex + "/ImportarViagemFaturada");
        // The expected action is empty because this interface has no pattern to fill.
        row("Ravex HTTP GET", "SiviraFullWebServiceHttpGet", "RetornarNFsEntregues", "Login:string Senha:string ...",
            "", "");
        // Adjacent literals are joined into one text, so the blank at the end of each piece is
        // needed to separate the parameters.
        row("ATM send mail", "ATMWebSvrPortType", "AddBackMail",
            "usuario:string senha:string codatm:string aplicacao:string assunto:string remetentes:string "
            "destinatarios:string corpo:string chave:string chaveresp:string",
            "string", "urn:ATMWebSvr#AddBackMail");
        row("ATM errors", "ATMWebSvrPortType", "listaErros", "usuario:string senha:string codatm:string", "string",
            "urn:ATMWebSvr#listaErros");
        row("SafeTrace", "LeitorCarnesWS", "xml", "xml codigoEmpresa senha", "string", "");
        row("VisiLog", "VisiLog_Rotas_PRO_WSSoap", "getRotasPer",
            "SeacAut:string Lote:string status:string codRota:string dateI:string dateF:string", "string",
            dotNet + "getRotasPer");
        row("InvoiceCare", "InvoiceCareServicesSoap", "ObterListagemNFe", "userName Password tipoNfe:int PeriodoMesAno",
            "@ObterListagemNFeResult", dotNet + "ObterListagemNFe");
        // The one row that shows all three parts of a result: type, item name in brackets and
        // element after the @.
        row("PamCard", "WSTransacional", "execute", "arg0:requestTO", "responseTO [fields] @return", "");
        row("MD-e notes", "IKSV", "ConsultaNotasDestinadas", "grupo cnpj datainicial datafinal limit:int customwhere",
            "NFeStructArray [NFeStruct]", "urn:U_KSV-IKSV#ConsultaNotasDestinadas");
        row("MD-e XML", "IKSV", "XmlArmazenado", "grupo chave", "base64Binary", "urn:U_KSV-IKSV#XmlArmazenado");
        row("CEP address", "IKSVCep", "ConsultaEndereco", "pHashAut endereco bairro nome_munic uf limit:int pInfo",
            "CepStructArray [CepStruct]", "urn:U_KSV-IKSVCep#ConsultaEndereco");
        row("CEP provider", "IKSVCep", "AS_GetRecords",
            "ProviderName Count Options CommandText Params OwnerData RecsOut", "", "urn:U_KSV-IKSVCep#AS_GetRecords");
    }

    void operations()
    {
        QFETCH(QString, interfaceName);
        QFETCH(QString, operation);
        const std::optional<Interface> i = registry.interface(interfaceName);
        QVERIFY(i);
        // An unknown name gives a null pointer; the check below stops there and prints the
        // operation that was looked for.
        const Operation *op = i->operation(operation);
        QVERIFY2(op, qPrintable(operation));
        QTEST(parameters(*op), "parameters");
        // Builds the text the result column describes. The type goes in even when it is empty.
        QStringList result{op->resultType};
        if (!op->resultItemName.isEmpty())
            result << "[" + op->resultItemName + "]";
        if (!op->resultElement.isEmpty())
            result << "@" + op->resultElement;
        // Drops the empty type, so that join gives "@EnviarStreamImagemCanhotoResult" without a
        // leading blank, and an empty text when nothing is known.
        result.removeAll(QString());
        QTEST(result.join(' '), "result");
        // Fills the interface's pattern: "ISMP/%operationName%" becomes "ISMP/InserePontoSMP", and
        // an empty pattern stays empty.
        QTEST(i->soapActionFor(operation), "soapAction");
    }

    // Every ISMP operation answers with its own Retorno contract; a list parameter carries the namespace and
    // item name of its contract.
    void apisulOperationsReturnTheirContracts()
    {
        // Copied into a named object on purpose: looping over the operations of the temporary
        // optional would read a list that is already destroyed.
        const Interface ismp = *registry.interface("ISMP");
        for (const Operation &op : ismp.operations) {
            // The name rule in numbers of one: BuscaListaSMP must answer with
            // RetornoBuscaListaSMP.
            QCOMPARE(op.resultType, "Retorno" + op.name);
            QCOMPARE(op.parameters.first().name, QString("token"));
            // The result contracts are spread over two namespaces, and a match in either will do.
            QVERIFY(registry.contract(wcf + "ApisulLog.Integracao.Modelo.Retorno", op.resultType) ||
                    registry.contract(wcf + "ApisulLog.Negocio.Integracao.Modelo.Retorno", op.resultType));
        }
        // Index 0 is the token, so index 1 is listPontoSMP, the list whose items are
        // SMPPontoModeloIntegracao.
        const Parameter points = ismp.operation("InserePontoSMP")->parameters.at(1);
        QCOMPARE(points.ns, wcf + "ApisulLog.Integracao.Modelo");
        QCOMPARE(points.itemName, QString("SMPPontoModeloIntegracao"));
        const Parameter smp = ismp.operation("InsereSMP")->parameters.at(1);
        QCOMPARE(smp.ns, wcf + "ApisulLog.Integracao.Modelo");
        // The second parameter of InsereSMP is a single object and so has no item name, although
        // it shares the namespace of the list above.
        QVERIFY(smp.itemName.isEmpty());
    }

    // The plain HTTP bindings carry the simple operations of the SOAP binding; both data servers share the seven
    // data-provider operations.
    void sharedOperations()
    {
        // Returns the names in registered order, so the comparisons below check the order as well
        // as the set.
        const auto names = [&](const char *interfaceName) {
            QStringList out;
            const Interface i = *registry.interface(interfaceName);
            for (const Operation &op : i.operations)
                out << op.name;
            return out;
        };
        const QStringList soap = names("SiviraFullWebServiceSoap");
        QCOMPARE(names("SiviraFullWebServiceHttpGet"), names("SiviraFullWebServiceHttpPost"));
        for (const QString &name : names("SiviraFullWebServiceHttpGet"))
            QVERIFY2(soap.contains(name), qPrintable(name));
        // Both interfaces have nine operations: the seven shared ones come first and two of their
        // own follow.
        QCOMPARE(names("IKSV").mid(0, 7), names("IKSVCep").mid(0, 7));
        // The two lists could agree and both be wrong, so the seven names are also spelled out.
        // The extra parentheses stop the macro from taking the commas inside the braces as
        // argument separators.
        QCOMPARE(names("IKSV").mid(0, 7),
                 (QStringList{"AS_ApplyUpdates", "AS_GetRecords", "AS_DataRequest", "AS_GetProviderNames",
                              "AS_GetParams", "AS_RowRequest", "AS_Execute"}));
        const Interface atm = *registry.interface("ATMWebSvrPortType");
        const Operation *averba = atm.operation("averbaATM");
        // Three leading parameters and 46 more make 49, so index 3 is the first of the long group.
        // Checking its first and last name along with the size catches a lost or shifted entry.
        QCOMPARE(averba->parameters.size(), 3 + 46);
        QCOMPARE(averba->parameters.at(3).name, QString("Serie"));
        QCOMPARE(averba->parameters.last().name, QString("TipoDeViagem"));
    }

    void contracts_data()
    {
        QTest::addColumn<QString>("service");
        // Both numbers belong to the whole service, so rows of one service repeat them; what
        // differs per row is the contract looked up as a sample.
        QTest::addColumn<int>("contracts");
        QTest::addColumn<int>("lists");
        QTest::addColumn<QString>("spotName");
        QTest::addColumn<QString>("spotNamespace");
        QTest::newRow("Apisul") << "Apisul" << 44 << 1 << "RetornoInserePreSMP"
                                << wcf + "ApisulLog.Negocio.Integracao.Modelo.Retorno";
        QTest::newRow("Apisul call") << "Apisul" << 44 << 1 << "FiltroBuscaSMPPlanoViagem"
                                     << wcf + "ApisulLog.Integracao.Modelo.Chamada";
        QTest::newRow("Apisul pre-SMP") << "Apisul" << 44 << 1 << "PreSMPPontoCargaModeloIntegracao"
                                        << wcf + "ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP";
        // These contracts are shared by four units and still count once: 205, not a multiple of
        // it.
        QTest::newRow("SGT CT-e") << "SGT" << 205 << 0 << "CTeAnteriorNota"
                                  << wcf + "Dominio.ObjetosDeValor.WebService.CTe";
        QTest::newRow("SGT MDF-e") << "SGT" << 205 << 0 << "ProtocoloMDFeManual"
                                   << wcf + "Dominio.ObjetosDeValor.WebService.MDFe";
        QTest::newRow("SGT other") << "SGT" << 205 << 0 << "Volume" << wcf + "Dominio.ObjetosDeValor";
        QTest::newRow("Ravex") << "Ravex" << 30 << 0 << "sgrRetornaReservasClienteResult" << ravex;
        QTest::newRow("MD-e") << "MD-e" << 1 << 1 << "NFeStructArray"
                              << "urn:U_KSV";
        QTest::newRow("CEP") << "CEP" << 1 << 1 << "CepStruct"
                             << "urn:ActionWebService";
        QTest::newRow("PamCard") << "PamCard" << 2 << 1 << "fieldTO"
                                 << "http://webservice.pamcard.example/";
    }

    void contracts()
    {
        QFETCH(QString, service);
        QFETCH(QString, spotName);
        QFETCH(QString, spotNamespace);
        // One snapshot serves both counts below.
        const QList<DataContract> all = registry.contracts();
        QTEST(count(all, service, false), "contracts");
        QTEST(count(all, service, true), "lists");
        // The lookup takes namespace and name together; the service check below then shows that
        // the contract found belongs to the expected service.
        const std::optional<DataContract> spot = registry.contract(spotNamespace, spotName);
        QVERIFY(spot);
        QCOMPARE(spot->service, service);
    }

    void smallServiceTypes_data()
    {
        QTest::addColumn<QString>("ns");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fields"); // a list type: "[item type/item name]"
        const QString pamCard = "http://webservice.pamcard.example/";
        QTest::newRow("NFeStruct") << "urn:U_KSV"
                                   << "NFeStruct"
                                   << "chave:string situacao:string serie:string dtautorizacao:string "
                                      "dtemissao:string dtcancelamento:string docdestinatario:string "
                                      "nomedestinatario:string cnpj:string nnf:int codnf:int xmldestinatario:string "
                                      "eventos:int email:string";
        // Item type and item name happen to be equal here. In responseTO below they differ: items
        // of type fieldTO are named fields.
        QTest::newRow("NFeStructArray") << "urn:U_KSV"
                                        << "NFeStructArray"
                                        << "[NFeStruct/NFeStruct]";
        QTest::newRow("CepStruct") << "urn:ActionWebService"
                                   << "CepStruct"
                                   << "cod_munic:string cep:string endereco:string uf:string nome_munic:string "
                                      "bairro:string";
        QTest::newRow("CepStructArray") << "urn:ActionWebService"
                                        << "CepStructArray"
                                        << "[CepStruct/CepStruct]";
        QTest::newRow("requestTO") << pamCard << "requestTO"
                                   << "context:string fields:fieldTO[fields]";
        QTest::newRow("fieldTO") << pamCard << "fieldTO"
                                 << "key:string value:string";
        // A list type in its own right, whereas requestTO holds its list in a field; the two are
        // therefore written differently.
        QTest::newRow("responseTO") << pamCard << "responseTO"
                                    << "[fieldTO/fields]";
    }

    void smallServiceTypes()
    {
        QFETCH(QString, ns);
        QFETCH(QString, name);
        const std::optional<DataContract> c = registry.contract(ns, name);
        QVERIFY(c);
        // A list type is described by its items, other contracts by their fields, and both forms
        // are compared with the same column.
        QTEST(c->isList() ? "[" + c->itemType + "/" + c->itemName + "]" : fields(*c), "fields");
    }

    void registrationIsOrderedAndRepeatable()
    {
        // The expected order is that of registration, and the comparison below is sensitive to it.
        const QStringList units{"ApisulLog",
                                "WSCargas",
                                "WSNFe",
                                "WSCTe",
                                "WSMDFe",
                                "WSIntegracaoRavex",
                                "U_AverbacaoSeguroATM",
                                "WSIntegracaoSafeTrace",
                                "U_RoterizacaoVisilogWS",
                                "InvoiceCareServices1",
                                "WS_PamCard",
                                "WS_MDE",
                                "WS_CEP"};
        QCOMPARE(registry.units(), units);
        // There are 13 units but 15 interfaces, because WSIntegracaoRavex brings three.
        QCOMPARE(registry.interfaces().size(), 15);
        // The first five units bring one interface each, at 0 to 4. The SOAP binding takes 5, so
        // the HTTP GET one is at 6.
        QCOMPARE(registry.interfaces().at(6).name, QString("SiviraFullWebServiceHttpGet"));
        const int contracts = int(registry.contracts().size());
        // Plain contracts and list types by service, in table order: 45 + 205 + 30 + 2 + 2 + 3 =
        // 287. The total also shows that the remaining units add no contracts.
        QCOMPARE(contracts, 44 + 1 + 205 + 30 + 2 + 2 + 3);
        // Registering everything a second time must neither duplicate an entry nor change the
        // order.
        registerContractUnits(registry);
        QCOMPARE(registry.units(), units);
        QCOMPARE(registry.interfaces().size(), 15);
        QCOMPARE(registry.contracts().size(), contracts);
        QVERIFY(!registry.interface("IUnknown"));
        // CepStruct exists, but under urn:ActionWebService; a known name in the wrong namespace is
        // not found.
        QVERIFY(!registry.contract("urn:U_KSV", "CepStruct"));
    }

    // The SGT contracts stay while any of its four units is registered; releasing every unit empties the registry.
    void sharedContractsLeaveWithTheirLastUnit()
    {
        const QString carga = wcf + "Dominio.ObjetosDeValor.WebService.Carga";
        // Takes away three of the four sharing units one by one; after each step all 205 contracts
        // must still be there.
        for (const char *unit : {"WSCargas", "WSNFe", "WSCTe"}) {
            registry.unregisterUnit(unit);
            QCOMPARE(count(registry.contracts(), "SGT", false), 205);
        }
        // Interfaces are not shared: each leaves at once with its own unit, while that of the unit
        // still registered stays.
        QVERIFY(!registry.interface("ICargas"));
        QVERIFY(registry.interface("IMDFe"));
        QVERIFY(registry.contract(carga, "Carga"));
        registry.unregisterUnit("WSMDFe");
        QCOMPARE(count(registry.contracts(), "SGT", false), 0);
        QVERIFY(!registry.contract(carga, "Carga"));
        // Another service's contracts are untouched by the removal.
        QCOMPARE(count(registry.contracts(), "Apisul", false), 44);
        // Four units are already gone, so the release has to cope with units that are no longer
        // registered.
        releaseContractUnits(registry);
        QVERIFY(registry.isEmpty());
        QVERIFY(registry.interfaces().isEmpty());
        QVERIFY(registry.contracts().isEmpty());
        QVERIFY(registry.units().isEmpty());
    }

    void interfaceOfAnotherUnitIsRefused()
    {
        // Only the name is set, which is enough to clash with the interface WSCTe already
        // registered.
        Interface cte;
        cte.name = "ICTe";
        DataContract x;
        // This contract clashes with nothing. It is here to show, further down, whether a refused
        // unit leaves part of itself behind.
        x.name = "X";
        x.ns = "urn:x";
        const ContractUnit intruder{"WS_Outro", "Outro", {cte}, {x}};
        // Passes only if a korva::Error, or a type derived from it, is thrown.
        QVERIFY_THROWS_EXCEPTION(korva::Error, registry.registerUnit(intruder));
        QVERIFY(!registry.isRegistered("WS_Outro"));
        // Refusal is all or nothing: neither the unit nor its harmless contract may remain, and
        // ICTe keeps its first owner.
        QVERIFY(!registry.contract("urn:x", "X"));
        QCOMPARE(registry.interface("ICTe")->unit, QString("WSCTe"));
    }

    // The module's start-up registers the contracts in any host, windows or not; LibExit releases them.
    void moduleStartUpWithoutWindows()
    {
        // A different object from the registry member, so init() has not filled it and it must
        // start out empty.
        Registry &global = Registry::instance();
        QVERIFY(global.isEmpty());
        faturacte::InicializaModulo();
        // Without windows the module does not count as initialised, yet its 15 interfaces are
        // registered.
        QVERIFY(!faturacte::ModuloInicializado());
        QCOMPARE(global.interfaces().size(), 15);
        // The release must not depend on ModuloInicializado, which is false at this point.
        faturacte::LibExit();
        QVERIFY(global.isEmpty());
    }
};

// Creates a QCoreApplication without a GUI, the kind of host moduleStartUpWithoutWindows is about.
QTEST_GUILESS_MAIN(TstContracts)
#include "tst_contracts.moc"
