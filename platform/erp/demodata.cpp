// The demo data set: a fictional transport group (three companies), its customers, CT-e documents
// with trip orders, freight letters and titles, and invoices in every state.
#include "platform/erp/demodata.h"
#include "platform/erp/erp.h"
#include "platform/erp/routinehelpers.h"
#include "platform/db/engine.h"
#include "platform/db/oradate.h"
#include "platform/db/session.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace korva::erp {

using korva::db::Connection;
using namespace detail;

namespace detail {

// Creates a complete demo database, either as a new SQLite file or in an empty PostgreSQL
// database. createDemoDatabase chooses the target, opens the connection and creates the schema,
// and loadDemoData then runs the loaders in dependency order inside one transaction, under a
// DemoSession that pins the clock and the user. The loaders share one Rng with a fixed seed and
// write through insert, mostly with hand-set keys. That is why syncSequences has to run before
// code that takes keys from sequences. The SQLite file is filled under a temporary name and
// renamed at the end, while the server relies on a rollback.
void insert(Connection &c, const char *table, std::initializer_list<Column> columns)
{
    // Names, placeholders and values are filled in step, because the values are bound by position.
    // A column may appear only once: a repeated name would be one parameter with two values.
    QStringList names, params;
    QVariantList values;
    for (const Column &col : columns) {
        names << QLatin1String(col.first);
        params << QLatin1Char(':') + QLatin1String(col.first);
        values << col.second;
    }
    // Table and column names go into the text as they are, so they must be constants of the
    // program; the data itself is bound.
    c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
               .arg(QLatin1String(table), names.join(QLatin1String(", ")), params.join(QLatin1String(", "))),
           values);
}

// A date as a day count with the time as a fraction of a day: 18 hours add 0.75.
double dayNumber(const QDate &d, double hours)
{
    return korva::db::toOraDate(d) + hours / 24.0;
}

// Raises each listed sequence to the highest key in its table, since rows inserted with their own
// keys do not advance it. It does not lower a sequence, so it can be run repeatedly. A new table
// filled with hand-set keys and later fed by a sequence needs a line here.
void syncSequences(Connection &c)
{
    // Each line holds the sequence, its table and the key column. Sequence names are lower case
    // because the SQLite branch compares them with the stored name.
    const char *const feeds[][3] = {
        {"korva.sq_notificacao", "KORVA.NOTIFICACAO", "ID_NOTIFICACAO"},
        {"korva.sq_notificacao_anexo", "KORVA.NOTIFICACAO_ANEXO", "ID_NOTIFICACAO_ANEXO"},
        {"korva_fin.sq_titulo_receber_boleto", "KORVA_FIN.TITULO_RECEBER_BOLETO", "ID_TITULO_RECEBER_BOLETO"},
        {"korva_fis.sq_cte_fatura", "KORVA_FIS.CTE_FATURA", "ID_CTE_FATURA"},
        {"korva_fis.sq_cte_fatura_item", "KORVA_FIS.CTE_FATURA_ITEM", "ID_CTE_FATURA_ITEM"},
        {"korva_ven.sq_entidade_email", "KORVA_VEN.ENTIDADE_EMAIL", "ID_ENTIDADE_EMAIL"},
        {"korva_fin.sq_titulo_receber", "KORVA_FIN.TITULO_RECEBER", "SEQUENCIAL_TITULO_RECEBER"},
        {"korva_fin.sq_titulo_receber_baixa", "KORVA_FIN.TITULO_RECEBER_BAIXA", "SEQUENCIAL_BAIXA"},
        {"korva_fin.sq_instrucao_titulo", "KORVA_FIN.INSTRUCAO_TITULO", "SEQUENCIAL_INSTRUCAO_RECEBER"},
        {"korva_fin.sq_remessa_cobranca", "KORVA_FIN.REMESSA_COBRANCA", "SEQUENCIAL_REMESSA"},
    };
    const bool server = c.engineKind() == korva::db::EngineKind::PostgreSQL;
    for (const auto &f : feeds) {
        // On an empty table MAX gives NULL, the condition is not met and setval is not called. In
        // the SQLite branch NVL does that work, because the two-argument MAX returns NULL as soon
        // as one argument is NULL.
        if (server)  // the server's own sequences: the next value follows the highest key
            c.execRaw(QStringLiteral("SELECT setval('%1', m) FROM (SELECT MAX(%2)::bigint m FROM %3) x "
                                     "WHERE m >= (SELECT last_value FROM %1)")
                          .arg(QLatin1String(f[0]), QString::fromLatin1(f[2]).toLower(), QString::fromLatin1(f[1]).toLower())
                          .toUtf8());
        else
            c.exec(QStringLiteral("UPDATE korva_sequence SET value = MAX(value, (SELECT NVL(MAX(%1), 0) FROM %2)) "
                                  "WHERE name = '%3'")
                       .arg(QLatin1String(f[2]), QLatin1String(f[1]), QLatin1String(f[0])));
    }
}

} // namespace detail

namespace {

// city is an index into demoCities(), not an ID. pessoa marks a natural person, who gets a CPF and
// fewer contact rows. fantasia may be null and is then stored as NULL.
struct Party
{
    int id;
    const char *nome;
    const char *fantasia;
    bool pessoa;
    bool ativa;
    int city;
};

// The group's own companies (entities 1-3) and the 30 customers (entities 101-130).
const Party kCompanies[] = {
    {1, "Transportadora Serra Azul Ltda", "Serra Azul Campinas", false, true, 0},
    {2, "Serra Azul Logística Sul Ltda", "Serra Azul Sul", false, true, 4},
    {3, "Serra Azul Cargas Centro-Oeste Ltda", "Serra Azul Centro-Oeste", false, true, 8},
};

// IDs must stay between 101 and 199, the range loadCtes and nextCustomer search. Inactive
// customers still appear on freight documents, but nextCustomer skips them for invoices.
// Addresses, phones and optional fields are derived from the ID, so renumbering a customer changes
// them too.
const Party kCustomers[] = {
    {101, "Agropecuária Vale do Cerrado S/A", "Vale do Cerrado", false, true, 10},
    {102, "Cooperativa Agrícola Campos Gerais", "Coop Campos Gerais", false, true, 6},
    {103, "Cerealista Planalto Ltda", "Planalto Cereais", false, true, 11},
    {104, "Usina Açucareira Santa Helena S/A", "Usina Santa Helena", false, true, 3},
    {105, "Fertilizantes Horizonte Ltda", "Horizonte Fertilizantes", false, true, 5},
    {106, "Moinho Trigo de Ouro Ltda", "Trigo de Ouro", false, true, 7},
    {107, "Cimentos Pedra Alta S/A", "Pedra Alta", false, true, 14},
    {108, "Mineração Calcário Serrano Ltda", "Calcário Serrano", false, true, 13},
    {109, "Armazéns Gerais Rio Verde Ltda", "AG Rio Verde", false, true, 11},
    {110, "Granja Boa Esperança Ltda", "Granja Boa Esperança", false, false, 17},
    {111, "Exportadora Porto Sul Ltda", "Porto Sul", false, true, 16},
    {112, "Indústria de Óleos Girassol S/A", "Óleos Girassol", false, true, 12},
    {113, "Comercial Agrícola Três Marias Ltda", "Três Marias", false, true, 13},
    {114, "Algodoeira Chapadão Ltda", "Algodoeira Chapadão", false, true, 21},
    {115, "Terminal Graneleiro Atlântico S/A", "TGA Santos", false, true, 2},
    {116, "Laticínios Campo Verde Ltda", "Campo Verde", false, true, 14},
    {117, "Frigorífico Pampa Ltda", "Frigo Pampa", false, true, 15},
    {118, "Madeireira Araucária Ltda", "Araucária Madeiras", false, true, 4},
    {119, "Química Agro Brasil Ltda", "QAB", false, true, 1},
    {120, "Sementes Cerrado Forte Ltda", "Cerrado Forte", false, true, 9},
    {121, "Cooperativa Mista Oeste Paulista", "Coop Oeste Paulista", false, false, 3},
    {122, "Distribuidora de Insumos Sol Nascente Ltda", "Sol Nascente", false, true, 19},
    {123, "Transportes Rápido Guaporé Ltda", "Rápido Guaporé", false, true, 9},
    {124, "Rodolog Cargas Ltda", "Rodolog", false, true, 18},
    {125, "João Batista de Oliveira", nullptr, true, true, 10},
    {126, "Maria Aparecida Santos", nullptr, true, true, 19},
    {127, "Carlos Eduardo Pereira", nullptr, true, true, 7},
    {128, "Ana Lúcia Ferreira", nullptr, true, true, 12},
    {129, "Roberto Carlos Almeida", nullptr, true, false, 20},
    {130, "Fernanda Souza Lima", nullptr, true, true, 22},
};

// Picked with the entity ID modulo 10, and the districts below modulo 8, so the divisors must
// match the array lengths.
const char *const kStreets[] = {"Rua das Acácias",        "Avenida Brasil",         "Rodovia BR-163, Km 12",
                                "Rua XV de Novembro",     "Avenida das Indústrias", "Rua Sete de Setembro",
                                "Avenida Getúlio Vargas", "Rua Marechal Deodoro",   "Estrada Municipal do Cerrado",
                                "Avenida Portuária"};
const char *const kDistricts[] = {"Centro", "Distrito Industrial", "Jardim América", "Vila Nova", "Zona Rural",
                                  "Porto",  "Parque Industrial",   "Jardim Europa"};
// The position gives the product ID, starting at 1. The same ten names stand in democte.cpp, where
// documents store the text and not the ID, so both lists should change together.
const char *const kProducts[] = {"SOJA EM GRÃOS",    "MILHO EM GRÃOS",   "FARELO DE SOJA",    "AÇÚCAR VHP",
                                 "FERTILIZANTE NPK", "CIMENTO ENSACADO", "CALCÁRIO AGRÍCOLA", "TRIGO EM GRÃOS",
                                 "ALGODÃO EM PLUMA", "ÓLEO DE SOJA"};

// Returns a formatted number with valid check digits. The digits come from rng, so the order in
// which entities are created decides who gets which number.
QString taxNumber(Rng &rng, bool pessoa)
{
    if (pessoa) {
        QString base;
        for (int i = 0; i < 9; ++i)
            base += QChar(u'0' + rng.below(10));
        return formatCpf(cpfWithCheckDigits(base));
    }
    // Starting from 10 keeps two digits without padding. With six more digits and the fixed 0001
    // this makes the 12 digits that the check digits are computed from.
    QString base = QString::number(10 + rng.below(89));
    for (int i = 0; i < 6; ++i)
        base += QChar(u'0' + rng.below(10));
    return formatCnpj(cnpjWithCheckDigits(base + QStringLiteral("0001")));
}

// Turns the first two words of a name into a plain ASCII word for mail addresses. Decomposition
// splits an accented letter into its base letter and a mark, and the filter then drops marks and
// spaces: João Batista becomes joaobatista. Names that share their first two words give the same
// result.
QString slug(const QString &name)
{
    QString s = name.section(QLatin1Char(' '), 0, 1).toLower().normalized(QString::NormalizationForm_D);
    QString out;
    for (QChar ch : s)
        if (ch.isLetterOrNumber() && ch.unicode() < 128)
            out += ch;
    return out;
}

// Inserts a company or customer entity and, for customers, also the client record and mail
// addresses. Tax number and postal code are computed once, so both tables hold the same values.
void insertEntity(Connection &c, Rng &rng, const Party &p)
{
    const DemoCity &city = demoCities().at(p.city);
    const QString cep = demoCep(c, p.city, p.id);
    const QString doc = taxNumber(rng, p.pessoa);
    const QString domain = slug(QString::fromUtf8(p.nome)) + QStringLiteral(".example");
    // Everything except the tax and registration numbers follows from the ID and city. Customer
    // 102 in city 6 gets house number 10 + 5406 % 2900 = 2516 and phone (29) 3202-1714. The
    // offsets keep the phone parts at two, three and four digits without padding.
    insert(
        c, "KORVA_VEN.ENTIDADE",
        {{"ID_ENTIDADE", p.id},
         {"CODIGO_ENTIDADE", p.id},
         {"NOME", QString::fromUtf8(p.nome)},
         {"FANTASIA", p.fantasia ? QVariant(QString::fromUtf8(p.fantasia)) : QVariant()},
         {"TIPO_PESSOA", p.pessoa ? "F" : "J"},
         {"CPF_CNPJ", doc},
         {"RG_INSCRICAO", p.pessoa ? QVariant() : QVariant(QString::number(100000000 + rng.below(800000000)))},
         {"ATIVA", p.ativa ? 1 : 0},
         {"ENDERECO", QString::fromUtf8(kStreets[p.id % 10])},
         {"NUMERO", QString::number(10 + (p.id * 53) % 2900)},
         {"COMPLEMENTO", p.id % 4 == 0 ? QVariant(QStringLiteral("Galpão %1").arg(p.id % 7 + 1)) : QVariant()},
         {"BAIRRO", QString::fromUtf8(kDistricts[p.id % 8])},
         {"CIDADE", QString::fromUtf8(city.nome)},
         {"UF", city.uf},
         {"CEP", cep},
         {"FONE",
          QStringLiteral("(%1) 3%2-%3").arg(11 + p.city * 3 % 80).arg(100 + p.id % 900).arg(1000 + p.id * 7 % 9000)},
         {"FAX", p.pessoa ? QVariant()
                          : QVariant(QStringLiteral("(%1) 3%2-0000").arg(11 + p.city * 3 % 80).arg(100 + p.id % 900))},
         {"E_MAIL", p.pessoa ? QStringLiteral("%1@correio.example").arg(slug(QString::fromUtf8(p.nome)))
                             : QStringLiteral("contato@%1").arg(domain)}});
    // The group's companies have IDs 1 to 3 and stop here: they are not clients of the finance
    // module.
    if (p.id >= 100) {
        // The client code equals the entity ID, which lets loadCtes use the paying entity directly
        // as the title's client. Every fifth ID has a separate billing address and every sixth its
        // own daily interest; elsewhere those columns are null.
        insert(c, "KORVA_FIN.CLIENTE",
               {{"CODIGO_CLIENTE", p.id},
                {"ID_ENTIDADE", p.id},
                {"RAZAO_SOCIAL", QString::fromUtf8(p.nome)},
                {"CGC", doc},
                {"TIPO_PESSOA", p.pessoa ? "F" : "J"},
                {"ENDERECO", QString::fromUtf8(kStreets[p.id % 10])},
                {"NUMERO", QString::number(10 + (p.id * 53) % 2900)},
                {"BAIRRO", QString::fromUtf8(kDistricts[p.id % 8])},
                {"CEP", cep},
                {"ENDERECO_COBRANCA",
                 p.id % 5 == 0 ? QVariant(QStringLiteral("Caixa Postal %1").arg(p.id * 3)) : QVariant()},
                {"NUMERO_COBRANCA", QVariant()},
                {"CEP_COBRANCA", p.id % 5 == 0 ? QVariant(cep) : QVariant()},
                {"CIDADE_COBRANCA", p.id % 5 == 0 ? QVariant(QString::fromUtf8(city.nome)) : QVariant()},
                {"PERCENTUAL_MORA_DIARIA", p.id % 6 == 0 ? QVariant(0.05) : QVariant()},
                {"UTILIZA_MORA_DIARIA", p.id % 6 == 0 ? 1 : 0}});
        // Leaves customers such as 101, 115 and 122 without an FI address, so that case is present
        // in the data. Customer 108 fails this test too but gets an FI row from the
        // multiple-of-three rule below.
        const bool hasFinance = p.id % 7 != 3;
        // Mail keys are the entity ID times 10 plus this counter. At most four rows are written,
        // so customer 102 stays within 1020 to 1023 and does not reach the keys of 103.
        int n = 0;
        if (hasFinance)
            insert(c, "KORVA_VEN.ENTIDADE_EMAIL",
                   {{"ID_ENTIDADE_EMAIL", p.id * 10 + n++},
                    {"ID_ENTIDADE", p.id},
                    {"TIPO_MAIL", "FI"},
                    {"EMAIL", p.pessoa ? QStringLiteral("%1@correio.example").arg(slug(QString::fromUtf8(p.nome)))
                                       : QStringLiteral("financeiro@%1").arg(domain)}});
        // Natural persons get at most the FI row above; customer 129 therefore has no address row
        // at all.
        if (!p.pessoa) {
            // A second FI row for each third ID, giving several recipients of one type, as for
            // customer 111.
            if (p.id % 3 == 0)
                insert(c, "KORVA_VEN.ENTIDADE_EMAIL",
                       {{"ID_ENTIDADE_EMAIL", p.id * 10 + n++},
                        {"ID_ENTIDADE", p.id},
                        {"TIPO_MAIL", "FI"},
                        {"EMAIL", QStringLiteral("contasareceber@%1").arg(domain)}});
            insert(c, "KORVA_VEN.ENTIDADE_EMAIL",
                   {{"ID_ENTIDADE_EMAIL", p.id * 10 + n++},
                    {"ID_ENTIDADE", p.id},
                    {"TIPO_MAIL", "FA"},
                    {"EMAIL", QStringLiteral("faturamento@%1").arg(domain)}});
            insert(c, "KORVA_VEN.ENTIDADE_EMAIL",
                   {{"ID_ENTIDADE_EMAIL", p.id * 10 + n++},
                    {"ID_ENTIDADE", p.id},
                    {"TIPO_MAIL", "CO"},
                    {"EMAIL", QStringLiteral("comercial@%1").arg(domain)}});
        }
    }
}

// Inserts each company as an entity first and then as a company record with the same ID. loadCtes
// depends on that equality and on the tax number and state stored here when it builds access keys.
void loadCompanies(Connection &c, Rng &rng)
{
    for (const Party &p : kCompanies) {
        insertEntity(c, rng, p);
        // Read back because insertEntity generates the tax number and postal code and does not
        // return them.
        const QVariantHash e = row(c,
                                   QStringLiteral("SELECT CPF_CNPJ, ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF "
                                                  "FROM KORVA_VEN.ENTIDADE WHERE ID_ENTIDADE = :id"),
                                   {p.id});
        insert(c, "KORVA_FIS.EMPRESA",
               {{"CODIGO_EMPRESA", p.id},
                {"RAZAO_SOCIAL", QString::fromUtf8(p.nome)},
                {"UF", e.value("UF")},
                {"RAMO_ATIVIDADE", "Transporte rodoviário de cargas"},
                {"CGC", e.value("CPF_CNPJ")},
                {"ENDERECO", e.value("ENDERECO")},
                {"NUMERO", e.value("NUMERO")},
                {"BAIRRO", e.value("BAIRRO")},
                {"CEP", e.value("CEP")},
                {"CIDADE", e.value("CIDADE")},
                {"EMAIL_FINANCEIRO", QStringLiteral("financeiro%1@serraazul.example").arg(p.id)},
                {"ID_ENTIDADE", p.id},
                {"CONTABILIZACAO_ONLINE", p.id == 3 ? 1 : 0}});
    }
}

// Loads customers, carriers and employees. It draws from rng after loadCompanies, so swapping the
// two calls would change the tax numbers of both groups.
void loadPeople(Connection &c, Rng &rng)
{
    for (const Party &p : kCustomers)
        insertEntity(c, rng, p);
    // These two are customers from the list above, so this has to follow the loop that inserts
    // their entities.
    for (int id : {123, 124})
        insert(c, "KORVA_VEN.TRANSPORTADORA", {{"ID_ENTIDADE", id}, {"RNTRC", QString::number(40000000 + id)}});
    struct Employee
    {
        int id;
        const char *nome, *user, *modo;
        int city;
    };
    // MSILVA and JPEREIRA are the users createInvoice records as invoice creators, and KORVA is
    // the user the loaders run as. A null user or mode is stored as NULL, so the last employee has
    // no login.
    const Employee employees[] = {{1, "Administrador do Sistema", "KORVA", "V", 0},
                                  {2, "Márcia Silva", "MSILVA", "V", 0},
                                  {3, "Jorge Pereira", "JPEREIRA", "I", 8},
                                  {4, "Consulta Financeiro", "CONSULTA", nullptr, 0},
                                  {5, "Luana Costa", nullptr, nullptr, 4}};
    for (const Employee &e : employees) {
        // Gives entities 201 to 205, outside the 101 to 199 range of the customer queries, so an
        // employee is not drawn as a party to a freight document.
        const int entity = 200 + e.id;
        insert(c, "KORVA_VEN.ENTIDADE",
               {{"ID_ENTIDADE", entity},
                {"CODIGO_ENTIDADE", entity},
                {"NOME", QString::fromUtf8(e.nome)},
                {"TIPO_PESSOA", "F"},
                {"CPF_CNPJ", taxNumber(rng, true)},
                {"ATIVA", 1},
                {"CIDADE", QString::fromUtf8(demoCities().at(e.city).nome)},
                {"UF", demoCities().at(e.city).uf}});
        insert(c, "KORVA_RH.FUNCIONARIO",
               {{"ID_FUNCIONARIO", e.id},
                {"NOME", QString::fromUtf8(e.nome)},
                {"USERNAME", e.user ? QVariant(e.user) : QVariant()},
                {"MODO_EMISSAO_DOCUMENTO_EDOC", e.modo ? QVariant(e.modo) : QVariant()},
                {"ID_ENTIDADE", entity}});
        const QString local = slug(QString::fromUtf8(e.nome));
        // Uses the same times-10 key scheme as the customers, starting at 2010, above the highest
        // key a customer ID up to 199 can produce.
        insert(c, "KORVA_VEN.ENTIDADE_EMAIL",
               {{"ID_ENTIDADE_EMAIL", entity * 10},
                {"ID_ENTIDADE", entity},
                {"TIPO_MAIL", "PE"},
                {"EMAIL", QStringLiteral("%1@serraazul.example").arg(local)}});
        // The first two employees share one FI address, so the same address occurs under more than
        // one entity.
        if (e.id <= 2)
            insert(c, "KORVA_VEN.ENTIDADE_EMAIL",
                   {{"ID_ENTIDADE_EMAIL", entity * 10 + 1},
                    {"ID_ENTIDADE", entity},
                    {"TIPO_MAIL", "FI"},
                    {"EMAIL", QStringLiteral("cobranca@serraazul.example")}});
    }
}

// Loads products, units, freight orders, sales orders with their notes, and client instructions.
// The freight orders must exist before loadCtes refers to them.
void loadProducts(Connection &c)
{
    int id = 1;
    for (const char *p : kProducts)
        insert(c, "KORVA_VEN.PRODUTO", {{"ID_PRODUTO", id++}, {"DESCRICAO", QString::fromUtf8(p)}});
    const char *const units[][3] = {{"00", "M3", "Metro cúbico"},
                                    {"01", "KG", "Quilograma"},
                                    {"02", "TON", "Tonelada"},
                                    {"03", "UN", "Unidade"},
                                    {"04", "LTS", "Litros"}};
    for (const auto &u : units)
        insert(c, "KORVA_FIS.UNIDADE_MEDIDA_CTE",
               {{"CODIGO_UNIDADE_MEDIDA", u[0]}, {"SIGLA", u[1]}, {"DESCRICAO", QString::fromUtf8(u[2])}});
    // loadCtes draws order IDs from 1 to 24, so this limit must not fall below that. The unit
    // tests run in order: 6, 12, 18 and 24 get 02, then 11 and 22 get 00, 13 gets 04 and the rest
    // 01.
    for (int i = 1; i <= 24; ++i)
        insert(c, "KORVA_FIS.CTE_PEDIDO",
               {{"ID_CTE_PEDIDO", i},
                {"CODIGO_UNIDADE_MEDIDA_CTE", i % 6 == 0    ? "02"
                                              : i % 11 == 0 ? "00"
                                              : i % 13 == 0 ? "04"
                                                            : "01"},
                {"DESCRICAO", QStringLiteral("Pedido de frete %1").arg(7000 + i)}});
    // Each order has a note with an odd key, and every third order a second one with the even key
    // after it: order 3 owns notes 5 and 6, numbered 18015 and 18016. loadCtes relies on the odd
    // key i * 2 - 1 belonging to order i when it links titles to orders.
    for (int i = 1; i <= 12; ++i) {
        insert(c, "KORVA_VEN.PEDIDO",
               {{"SEQUENCIAL_PEDIDO", i}, {"NUMERO_PEDIDO", 52000 + i * 3}, {"CODIGO_REPRESENTANTE", 10 + i % 4}});
        insert(c, "KORVA_MAT.NOTA_SAIDA",
               {{"SEQUENCIAL_NOTA_SAIDA", i * 2 - 1}, {"NOTA_SAIDA", 18000 + i * 5}, {"SEQUENCIAL_PEDIDO", i}});
        if (i % 3 == 0)
            insert(c, "KORVA_MAT.NOTA_SAIDA",
                   {{"SEQUENCIAL_NOTA_SAIDA", i * 2}, {"NOTA_SAIDA", 18001 + i * 5}, {"SEQUENCIAL_PEDIDO", i}});
    }
    for (int cli : {102, 111, 115})
        insert(c, "KORVA_FIN.INSTRUCAO_CLIENTE",
               {{"ID_INSTRUCAO_CLIENTE", cli},
                {"CODIGO_CLIENTE", cli},
                {"COMPLEMENTO", "Enviar boleto também pelo correio"}});
}

// Runs the demo loaders as of the base date, as user KORVA, restoring the connection afterwards.
class DemoSession
{
public:
    // The old clock, pinned time and user are copied in the initializer list, before the body
    // changes them. The connection is held by reference and must outlive this object.
    DemoSession(Connection &c, const QDate &base)
        : m_c(c), m_clock(c.serverClock), m_pinned(c.pinnedClock()), m_user(c.userName())
    {
        // Routines that ask for the current time now see 10:00 on the base date, so their rows fit
        // the generated dates and do not depend on when the loader runs.
        c.pinClock(QDateTime(base, QTime(10, 0)));
        c.setUserName(QStringLiteral("KORVA"));
    }
    ~DemoSession()
    {
        // An exception leaving a destructor ends the program, and this one also runs while another
        // error is passing through. The clock function and user name below are restored even if
        // unpinning fails.
        try {
            m_c.pinClock(m_pinned);
        } catch (...) {
            // a connection that failed is closed by the caller; nothing to keep
        }
        m_c.serverClock = m_clock;
        m_c.setUserName(m_user);
    }

private:
    Connection &m_c;
    std::function<QDateTime()> m_clock;
    QDateTime m_pinned;
    QString m_user;
};

// Without a valid date in the options the data is built up to today. Giving a date makes the
// generated dates repeatable.
QDate baseDateOf(const DemoOptions &options)
{
    return options.baseDate.isValid() ? options.baseDate : QDate::currentDate();
}

const QStringList kJournals = {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};

// Removes path + each suffix that exists (the journals SQLite keeps beside a database file).
void removeFiles(const QString &path, const QStringList &suffixes)
{
    // A missing file is fine, but one that exists and cannot be removed stops the run, because
    // SQLite could read a stale journal as part of the new database.
    for (const QString &suffix : suffixes)
        if (QFileInfo::exists(path + suffix) && !QFile::remove(path + suffix))
            throw Error(QStringLiteral("Cannot remove %1").arg(path + suffix));
}

// Puts the complete file `from` under the name `to`, replacing it in one step.
void moveIntoPlace(const QString &from, const QString &to)
{
    // The file was filled without syncing: make it durable before it takes the final name.
    QFile f(from);
    // ReadWrite opens the file without truncating it, and fsync forces out pages that the fill
    // left unsynced. Renaming first could leave a good name on incomplete contents after a power
    // loss.
    if (!f.open(QIODevice::ReadWrite) || ::fsync(f.handle()) != 0)
        throw Error(QStringLiteral("Cannot write %1").arg(from));
    f.close();
    // The C rename replaces an existing target in one step, which QFile::rename refuses to do. It
    // works only within one file system, hence the temporary file in the same folder.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw Error(QStringLiteral("Cannot rename %1 to %2").arg(from, to));
}

} // namespace

// Expects the schema to exist. Either the whole data set is stored or, on an exception, nothing
// remains once the transaction is rolled back here or by the caller.
void loadDemoData(Connection &c, const DemoOptions &options)
{
    // Needed before loadInvoices, which closes and cancels invoices by calling the registered
    // package routines.
    registerRoutines();
    const QDate base = baseDateOf(options);
    // Declared outside the try block, so rollback and commit still run under the pinned clock and
    // the connection is restored after them.
    DemoSession session(c, base);
    // If the caller already opened a transaction, committing or rolling back is left to the
    // caller. createDemoOnServer uses this to keep schema and data in one unit.
    const bool own = !c.inTransaction();
    if (own)
        c.startTransaction();
    try {
        // A fixed seed makes each run draw the same values, provided the loaders below keep their
        // order and their number of draws.
        Rng rng(20240601);
        loadGeography(c);
        loadCompanies(c, rng);
        loadPeople(c, rng);
        loadFinanceData(c, base, options.rolePassword);
        loadProducts(c);
        // At least 25 documents are needed: loadCtes links the titles count - 3 down to count -
        // 24, which for 420 are 417 to 396.
        loadCtes(c, rng, base, 420);
        // loadCtes numbered its titles 1 to 420 itself. Without this step a title numbered by the
        // sequence during invoicing could collide with one of them.
        syncSequences(c);
        loadInvoices(c, base);
        syncSequences(c);
    } catch (...) {
        if (own)
            c.rollback();
        throw;
    }
    if (own)
        c.commit();
}

// A server database is filled in one transaction: a run that fails or is killed leaves it as empty as it was.
static void createDemoOnServer(const QString &uri, const DemoOptions &options, int scaleCtes)
{
    // Refused before a connection is opened, and the message prints the name through shownName
    // instead of the raw text.
    if (korva::db::namesPassword(uri))
        throw Error(QStringLiteral("%1: a password does not go in the database name; give it in PGPASSWORD or "
                                   "libpq's password file (~/.pgpass)")
                        .arg(korva::db::shownName(uri)));
    // One known table stands for the whole schema. The check comes before the transaction, so an
    // existing ERP database is left untouched.
    if (Connection::fileHasTable(uri, QStringLiteral("korva_fis.cte")))
        throw Error(QStringLiteral("%1 already has an ERP schema: give an empty database").arg(korva::db::shownName(uri)));
    registerRoutines();
    auto &session = korva::db::Session::defaultSession();
    Connection *c = session.openConnection(uri);
    try {
        // Opened before createSchema because PostgreSQL can roll back table creation as well.
        // loadDemoData sees the open transaction and does not commit on its own.
        c->startTransaction();
        createSchema(*c);
        loadDemoData(*c, options);
        if (scaleCtes > 0) {
            // loadDemoData has restored the clock and user by now, so the scale data needs its own
            // session. The inner block ends it before the commit and before the connection is
            // closed.
            DemoSession asOfBase(*c, baseDateOf(options));
            addScaleData(*c, scaleCtes);
        }
        c->commit();
    } catch (...) {
        // The transaction may already have ended, for instance when the failure came from starting
        // it, so the rollback is conditional. The connection is closed in either case before the
        // error is passed on.
        if (c->inTransaction())
            c->rollback();
        session.closeConnection(c);
        throw;
    }
    session.closeConnection(c);
}

// Creates the database at path, or on the server if path is a server name. force applies only to
// files: a server database that already has the schema is refused regardless of it.
void createDemoDatabase(const QString &path, const DemoOptions &options, int scaleCtes, bool force)
{
    if (korva::db::isServerName(path)) {
        createDemoOnServer(path, options, scaleCtes);
        return;
    }
    if (QFileInfo::exists(path) && !force)
        throw Error(QStringLiteral("%1 already exists (use --force to replace it)").arg(path));
    // Built under another name in the same folder and renamed when complete: a run that is killed or fails
    // leaves no half-filled database under the final name (nor touches the one it would replace).
    const QString building =
        QStringLiteral("%1.building-%2").arg(path).arg(QCoreApplication::applicationPid());
    // Clears what an earlier run with the same process ID may have left, the database file itself
    // as well as its journals; otherwise the schema would be created in a file that already has
    // tables.
    removeFiles(building, QStringList{QString()} + kJournals);
    registerRoutines();
    auto &session = korva::db::Session::defaultSession();
    Connection *c = session.openConnection(building);
    try {
        // A new file that is removed on failure: no need to journal to disk while it is filled.
        c->exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        // These settings are made before the first transaction, as SQLite does not change the
        // synchronous level inside one. The negative cache size counts KiB, so 262144 allows 256
        // MiB.
        c->exec(QStringLiteral("PRAGMA synchronous = OFF"));
        c->exec(QStringLiteral("PRAGMA cache_size = -262144"));
        createSchema(*c);
        loadDemoData(*c, options);
        if (scaleCtes > 0) {
            DemoSession asOfBase(*c, baseDateOf(options));
            addScaleData(*c, scaleCtes);
        }
        c->exec(QStringLiteral("PRAGMA optimize"));
        // WAL mode is recorded in the database file and stays in force for later connections,
        // while the synchronous level applies only to the connection that sets it.
        c->exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        c->exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
        // Closing the last connection writes the WAL back into the main file. It must happen
        // before the rename, which moves only that one file.
        session.closeConnection(c);
        // Tells the handler below that the connection is already closed, in case removing the
        // journals or renaming fails.
        c = nullptr;
        // The journals of the database being replaced belong to the old file.
        removeFiles(path, kJournals);
        // Comes after the old journals are gone: a leftover WAL under the final name would sit
        // beside a database it does not match.
        moveIntoPlace(building, path);
    } catch (...) {
        if (c)
            session.closeConnection(c);
        // Run after the connection is closed. The result is ignored so that the original error
        // reaches the caller, and after a failed rename the file at path is still the previous
        // one.
        QFile::remove(building);
        throw;
    }
}

} // namespace korva::erp
