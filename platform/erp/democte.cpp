// Demo CT-e documents (with titles, trip orders, freight letters and goods invoices) and the invoices
// built on them, in every state, through the invoice package itself.
#include "platform/erp/demodata.h"
#include "platform/erp/routinehelpers.h"

#include <QHash>

#include <cmath>

namespace korva::erp::detail {

using korva::db::Connection;

namespace {

// Builds demo freight documents and then bills some of them. loadCtes counts its own keys and
// inserts each CT-e with its title, settlement, orders, freight letters and notes, while
// cteAccessKey composes the 44-digit key. loadInvoices works from those stored rows: nextCustomer
// and candidates query for open documents, createInvoice inserts an open invoice, and package
// calls move it to the state its plan letter names. So loadCtes has to run first, and the
// sequences must be moved past its hand-set keys before loadInvoices draws new ones. The random
// draws come from one shared Rng, so adding or removing a draw changes the data generated after
// it.
const char *const kDemoProducts[] = {"SOJA EM GRÃOS",    "MILHO EM GRÃOS",   "FARELO DE SOJA",    "AÇÚCAR VHP",
                                     "FERTILIZANTE NPK", "CIMENTO ENSACADO", "CALCÁRIO AGRÍCOLA", "TRIGO EM GRÃOS",
                                     "ALGODÃO EM PLUMA", "ÓLEO DE SOJA"};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. A state missing here makes cteAccessKey fall back to 35, so a new demo state used
// by a company needs its entry.
const QHash<QString, QString> &ufCodes()
{
    static const QHash<QString, QString> codes = {{"SP", "35"}, {"PR", "41"}, {"MT", "51"}, {"GO", "52"},
                                                  {"MG", "31"}, {"RS", "43"}, {"SC", "42"}, {"MS", "50"},
                                                  {"BA", "29"}, {"PE", "26"}, {"ES", "32"}};
    return codes;
}

// What loadCtes keeps of a customer, by entity ID, so that city and state can be copied into the
// document without another query per party.
struct Place
{
    QString city, uf;
    bool active = true;
};

} // namespace

// Concatenates 43 digits and appends a check digit: 2 for the state, 4 for year and month, 14 for
// the CNPJ, 2 for the model, 3 for the series, 9 for the number, one fixed 1 and 8 for the code.
// The total holds only for a CNPJ of 14 digits, a series up to 999 and a number up to 999999999,
// because padding widens short values but does not cut long ones.
QString cteAccessKey(const QString &uf, const QDate &issued, const QString &cnpj, int serie, qint64 numero, qint64 code)
{
    // The tax number is stored formatted, so its punctuation is dropped here; a dot left in the
    // key would also upset the check sum, where digitValue gives -1 for a non-digit.
    QString digits;
    for (QChar ch : cnpj)
        if (ch.isDigit())
            digits += ch;
    // The code is reduced to its last eight digits before padding: document 10 passes 79190, which
    // becomes 00079190.
    QString key = ufCodes().value(uf, QStringLiteral("35")) + issued.toString(QStringLiteral("yyMM")) + digits +
                  QStringLiteral("57") + QStringLiteral("%1").arg(serie, 3, 10, QLatin1Char('0')) +
                  QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) + QStringLiteral("1") +
                  QStringLiteral("%1").arg(code % 100000000, 8, 10, QLatin1Char('0'));
    // Modulo 11 from the right: the last digit weighs 2, the next 3, up to 9, and then the weights
    // start again at 2.
    int sum = 0, weight = 2;
    for (int i = key.size() - 1; i >= 0; --i) {
        sum += key.at(i).digitValue() * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int r = sum % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0. A
    // sum of 25 leaves 3 and gives the check digit 8.
    return key + QString::number(r < 2 ? 0 : 11 - r);
}

// Expects the entities and companies to be loaded, and at least two customers, since the other
// parties are drawn until they differ from the payer. Document and title share the same number, 1
// to count.
void loadCtes(Connection &c, Rng &rng, const QDate &base, int count)
{
    QHash<int, Place> places;
    // Kept in ID order by the query, so that the same random draw picks the same customer on each
    // run.
    QList<int> customers;
    for (const auto &r : c.exec(QStringLiteral("SELECT ID_ENTIDADE, CIDADE, UF, ATIVA FROM KORVA_VEN.ENTIDADE "
                                               "WHERE ID_ENTIDADE BETWEEN 101 AND 199 ORDER BY ID_ENTIDADE"))
                             .rows) {
        places.insert(r.at(0).toInt(), Place{r.at(1).toString(), r.at(2).toString(), r.at(3).toInt() == 1});
        customers << r.at(0).toInt();
    }
    QHash<int, QString> cnpj;
    QHash<int, QString> companyUf;
    for (const auto &r : c.exec(QStringLiteral("SELECT CODIGO_EMPRESA, CGC, UF FROM KORVA_FIS.EMPRESA")).rows) {
        cnpj.insert(r.at(0).toInt(), r.at(1).toString());
        companyUf.insert(r.at(0).toInt(), r.at(2).toString());
    }
    // Indexed by company code, so slot 0 stays unused. Each company counts in its own range: the
    // first document of company 1 is 1001, that of company 3 is 3001.
    int numbers[4] = {0, 1000, 2000, 3000};
    int letter = 1, nota = 1, trip = 1, baixa = 1;
    const int span = 180;
    for (int i = 0; i < count; ++i) {
        const int id = i + 1;
        const int pick = rng.below(10);
        // Draws 0 to 4 give company 1, 5 to 7 company 2, and 8 and 9 company 3, a split of five,
        // three and two in ten.
        const int company = pick < 5 ? 1 : pick < 8 ? 2 : 3;
        const int numero = ++numbers[company];
        // Spreads the documents evenly and in ascending date order over the 180 days before base.
        // With 420 documents, i = 0 falls 180 days back, i = 210 falls 90 days back and i = 419
        // one day back, so none is dated on or after base.
        const QDate day = base.addDays(-(span - (i * span) / count));
        const double emissao = dayNumber(day, 7 + rng.below(11) + rng.below(60) / 60.0);
        const int payer = customers.at(rng.below(customers.size()));
        const int papel = rng.below(5);
        // Redraws until the result differs from the payer, which keeps the paying customer in the
        // single role that papel names. Two of the other parties may still be the same customer.
        auto other = [&] {
            int o;
            do
                o = customers.at(rng.below(customers.size()));
            while (o == payer);
            return o;
        };
        int rem = other(), rec = other(), dest = other();
        // Both stay null unless the payer takes that role, as most documents have neither party.
        QVariant exp, tom;
        // Puts the payer into the column that papel points to. The DECODE in candidates reads the
        // roles back with the same numbers, so a change here must be made there too; otherwise
        // invoices would be built for the wrong customer.
        switch (papel) {
        case 0:
            rem = payer;
            break;
        case 1:
            exp = payer;
            break;
        case 2:
            rec = payer;
            break;
        case 3:
            dest = payer;
            break;
        default:
            tom = payer;
            break;
        }
        const bool complemento = rng.chance(5);
        const bool cancelado = rng.chance(6);
        const double peso = 20000 + rng.below(29000) + rng.below(1000) / 1000.0;
        const double tarifa = 80 + rng.below(180) + rng.below(100) / 100.0;
        // A normal document is charged per thousand of weight: peso 30000 at tarifa 100 gives
        // 3000. A complement has no weight behind it and gets a small free amount.
        const double total =
            complemento ? round2(150 + rng.below(900) + rng.below(100) / 100.0) : round2(peso / 1000 * tarifa);
        // Loss is stored as a negative amount and gain as a positive one. The gain is drawn only
        // when there is no loss, so a document does not carry both, and a complement carries
        // neither.
        const double quebra = !complemento && rng.chance(25) ? -round2(rng.below(250) + rng.below(100) / 100.0) : 0;
        const double ganho = !complemento && quebra == 0 && rng.chance(12) ? round2(rng.below(120) + 0.5) : 0;
        const QString produto = complemento ? QString() : QString::fromUtf8(kDemoProducts[rng.below(10)]);
        // The company code also serves as series and as issuer entity, which works because
        // companies and their entities share the IDs 1 to 3. Values in the braces are evaluated
        // from left to right, so the order of the entries that draw from rng matters too.
        insert(c, "KORVA_FIS.CTE",
               {{"ID_CTE", id},
                {"ID_CTE_VIAGEM", 50000 + id},
                {"ORIGEM", rng.chance(15) ? "M" : "A"},
                {"MODELO_DOCUMENTO_FISCAL", 57},
                {"ESPECIE", "CTE"},
                {"SERIE", company},
                {"NUMERO_DOCUMENTO", numero},
                {"DATA_EMISSAO", emissao},
                {"SITUACAO", cancelado ? "C" : "A"},
                {"TIPO_CTE", complemento ? 1 : 0},
                {"TOMADOR_PAPEL", papel},
                {"EMITENTE_ID_ENTIDADE", company},
                {"REMETENTE_ID_ENTIDADE", rem},
                {"EXPEDIDOR_ID_ENTIDADE", exp},
                {"RECEBEDOR_ID_ENTIDADE", rec},
                {"DESTINATARIO_ID_ENTIDADE", dest},
                {"TOMADOR_ID_ENTIDADE", tom},
                {"REMETENTE_CIDADE", places.value(rem).city},
                {"REMETENTE_UF", places.value(rem).uf},
                {"RECEBEDOR_CIDADE", places.value(rec).city},
                {"RECEBEDOR_UF", places.value(rec).uf},
                {"PRODUTO_PREDOMINANTE", produto},
                {"VALOR_PRESTACAO_SERVICO_TOTAL", total},
                {"VALOR_PRESTACAO_SERV_RECEBER", total},
                {"VALOR_QUEBRA_PESO", quebra},
                {"VALOR_GANHO_PESO", ganho},
                {"ICMS_VALOR", round2(total * 0.12)},
                {"CODIGO_EMPRESA", company},
                {"CHAVE_ACESSO",
                 cteAccessKey(companyUf.value(company), day, cnpj.value(company), company, numero, id * 7919LL)}});
        // The CT-e's own title, settled for most documents older than two months.
        insert(c, "KORVA_FIN.TITULO_RECEBER",
               {{"SEQUENCIAL_TITULO_RECEBER", id},
                {"NUMERO_TITULO", QStringLiteral("CT%1-%2").arg(numero).arg(company)},
                {"VALOR", total},
                {"DATA_EMISSAO", std::floor(emissao)},
                {"DATA_VENCIMENTO", std::floor(emissao) + 28},
                {"DATA_VENCIMENTO_ORIGINAL", std::floor(emissao) + 28},
                {"CODIGO_EMPRESA", company},
                {"CODIGO_EMPRESA_LOCAL", company},
                {"CODIGO_CLIENTE", payer},
                {"ID_ESPECIE_COBRANCA", 9},
                {"MORA_DIARIA", 0.033},
                {"MULTA", 2.0},
                {"CODIGO_INDICE", 1},
                {"SITUACAO_APROVACAO", "A"},
                {"ORIGEM", "CTE"}});
        // This link row is how candidates gets from a document to its title; without it the
        // document would not be found for billing.
        insert(c, "KORVA_FIS.CTE_TITULO_RECEBER", {{"ID_CTE", id}, {"SEQUENCIAL_TITULO_RECEBER", id}});
        // Age counts from the day of issue, with the time of day cut off, so it runs from 180 down
        // to 1 for the 420 demo documents.
        const int age = int(dayNumber(base) - std::floor(emissao));
        QVariant settled;
        double received = 0;
        QString tipo = QStringLiteral("R");
        // Three outcomes close or reduce the title. A cancelled document is written off in full on
        // the next day with type X, an old one is usually paid in full 20 to 34 days after issue,
        // and a few get half the amount. The age limits keep these dates from passing base: paying
        // up to 34 days after issue needs an age above 60, and the half payment on day 15 an age
        // above 20.
        if (cancelado) {
            settled = std::floor(emissao) + 1;
            received = total;
            tipo = QStringLiteral("X");
        } else if (age > 60 && rng.chance(85)) {
            settled = std::floor(emissao) + 20 + rng.below(15);
            received = total;
        } else if (age > 20 && rng.chance(4)) {
            // settled stays null here, so the title keeps an empty DATA_BAIXA and the document can
            // still be invoiced although half of it was received.
            received = round2(total / 2);
            c.exec(QStringLiteral(
                       "INSERT INTO KORVA_FIN.TITULO_RECEBER_BAIXA (SEQUENCIAL_BAIXA, SEQUENCIAL_TITULO_RECEBER, "
                       "DATA_BAIXA, VALOR, TIPO) VALUES (:s, :t, :d, :v, 'R')"),
                   {baixa++, id, std::floor(emissao) + 15, received});
        }
        // The settlement row and the date on the title are written together: candidates looks only
        // at the title's DATA_BAIXA, so a settlement row alone would leave the document billable.
        if (!settled.isNull()) {
            c.exec(QStringLiteral(
                       "INSERT INTO KORVA_FIN.TITULO_RECEBER_BAIXA (SEQUENCIAL_BAIXA, SEQUENCIAL_TITULO_RECEBER, "
                       "DATA_BAIXA, VALOR, TIPO) VALUES (:s, :t, :d, :v, :tipo)"),
                   {baixa++, id, settled, received, tipo});
            c.exec(QStringLiteral(
                       "UPDATE KORVA_FIN.TITULO_RECEBER SET DATA_BAIXA = :d WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
                   {settled, id});
        }
        if (!complemento) {
            // Documents 4, 13, 22 and so on are split over two orders, so that the one-to-many
            // case occurs regularly.
            const int orders = id % 9 == 4 ? 2 : 1;
            for (int k = 0; k < orders; ++k) {
                // Each half is rounded to three decimals, so two halves can differ from peso by
                // 0.001 in total; a single order keeps peso unchanged.
                const double qtd = orders == 2 ? std::round(peso / 2 * 1000) / 1000 : peso;
                // The order ID is drawn from 1 to 24, the range loadProducts creates, so the two
                // numbers must change together. Several columns are left null at random to show
                // documents without an arrival weight, a used value or insurance.
                insert(c, "KORVA_FIS.CTE_VIAGEM_PEDIDO",
                       {{"ID_CTE_VIAGEM_PEDIDO", trip++},
                        {"ID_CTE", id},
                        {"ID_MODELO_DOCUMENTO", 1 + rng.below(3)},
                        {"ID_CTE_PEDIDO", 1 + rng.below(24)},
                        {"QUANTIDADE_CARGA", qtd},
                        {"PESO_CHEGADA", rng.chance(30) ? QVariant() : QVariant(qtd - rng.below(120))},
                        {"VALOR_CTE_UTILIZADO", rng.chance(20) ? QVariant() : QVariant(round2(total / orders))},
                        {"CARTA_FRETE_SEGURO_VALOR",
                         rng.chance(30) ? QVariant(round2(total * 0.003 + 0.004)) : QVariant()},
                        {"VALOR_DESPESAS_SEGURO", rng.chance(20) ? QVariant(round2(total * 0.0015)) : QVariant()}});
            }
            if (rng.chance(65)) {
                // At most two letters, while the weighing number moves on by 3 per document:
                // document 10 uses 300030 and 300031, and document 11 starts at 300033, so numbers
                // do not repeat.
                const int letters = rng.chance(10) ? 2 : 1;
                for (int k = 0; k < letters; ++k)
                    insert(c, "KORVA_FIS.CTE_CARTA_FRETE",
                           {{"ID_CTE_CARTA_FRETE", letter++},
                            {"ID_CTE", id},
                            {"NUMERO_PESAGEM", rng.chance(10) ? QVariant() : QVariant(300000 + id * 3 + k)}});
            }
        }
        // One to three notes. Their numbers step by 4 per document, so document 10 takes at most
        // 100040 to 100042 and document 11 begins at 100044.
        const int notes = 1 + rng.below(3);
        for (int k = 0; k < notes; ++k)
            insert(c, "KORVA_FIS.CTE_NOTA_FISCAL",
                   {{"ID_CTE_NOTA_FISCAL", nota++},
                    {"ID_CTE", id},
                    {"NUMERO_NOTA", 100000 + id * 4 + k},
                    {"SERIE_NOTA", "1"}});
    }
    // Some CT-e titles refer to the sales order and notes behind the freight.
    for (int i = 1; i <= 8; ++i)
        insert(c, "KORVA_FIN.RELACIONAMENTO_TITULO_RECEBER",
               {{"ID_RELACIONAMENTO", i},
                {"SEQUENCIAL_TITULO_RECEBER", count - i * 3},
                {"SEQUENCIAL_PEDIDO", i},
                {"SEQUENCIAL_NOTA_SAIDA", i % 2 ? QVariant(i * 2 - 1) : QVariant()}});
}

namespace {

// CT-e of a company whose paying customer is `customer`, still open, live and in no live invoice.
QVariantList candidates(Connection &c, int company, int customer, int limit)
{
    QVariantList ids;
    // The values are bound by first appearance in the text: company, customer, limit. NVL keeps a
    // document with no SITUACAO, which a plain comparison with NULL would drop. An invoice in
    // state C does not count, so cancelling one frees its documents. The oldest come first, and a
    // limit of 0 returns nothing.
    const auto rs = c.exec(
        QStringLiteral("SELECT C.ID_CTE FROM KORVA_FIS.CTE C "
                       "WHERE C.EMITENTE_ID_ENTIDADE = :emp AND NVL(C.SITUACAO, 'X') <> 'C' "
                       "AND DECODE(C.TOMADOR_PAPEL, 0, C.REMETENTE_ID_ENTIDADE, 1, C.EXPEDIDOR_ID_ENTIDADE, "
                       "2, C.RECEBEDOR_ID_ENTIDADE, 3, C.DESTINATARIO_ID_ENTIDADE, C.TOMADOR_ID_ENTIDADE) = :cli "
                       "AND EXISTS (SELECT 1 FROM KORVA_FIS.CTE_TITULO_RECEBER CT JOIN KORVA_FIN.TITULO_RECEBER T "
                       "ON T.SEQUENCIAL_TITULO_RECEBER = CT.SEQUENCIAL_TITULO_RECEBER "
                       "WHERE CT.ID_CTE = C.ID_CTE AND T.DATA_BAIXA IS NULL) "
                       "AND NOT EXISTS (SELECT 1 FROM KORVA_FIS.CTE_FATURA_ITEM I JOIN KORVA_FIS.CTE_FATURA F "
                       "ON F.ID_CTE_FATURA = I.ID_CTE_FATURA WHERE I.ID_CTE = C.ID_CTE AND F.SITUACAO <> 'C') "
                       "ORDER BY C.DATA_EMISSAO LIMIT :lim"),
        {company, customer, limit});
    for (const auto &r : rs.rows)
        ids << r.at(0);
    return ids;
}

// The active customer of the company with the most open CT-e that no invoice of the demo uses yet.
int nextCustomer(Connection &c, int company, QList<int> &used)
{
    // Zero stands for no customer found, as entity IDs in this range start at 101.
    int best = 0, bestCount = 0;
    for (const auto &r :
         c.exec(QStringLiteral("SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE "
                               "WHERE ID_ENTIDADE BETWEEN 101 AND 199 AND ATIVA = 1 ORDER BY ID_ENTIDADE"))
             .rows) {
        const int id = r.at(0).toInt();
        if (used.contains(id))
            continue;
        // Counting stops at 50, so customers with 50 or more open documents rank equal.
        const int n = int(candidates(c, company, id, 50).size());
        // The comparison is strict, so on a tie the lowest ID wins, and a customer with nothing
        // open is not chosen.
        if (n > bestCount) {
            best = id;
            bestCount = n;
        }
    }
    // Recording the choice keeps the next invoice of the same company on a different customer.
    if (best)
        used << best;
    return best;
}

// One line of the invoice plan. items is the largest number of documents to bill, with 0 meaning
// an invoice without items, and ageDays is how many days before base it was issued.
struct Invoice
{
    int company, account, especie, items, ageDays;
    QString plan; // A open, F closed, R closed and registered at the bank, W registered then withdrawn,
                  // C closed then cancelled, X open then cancelled
};

// Creates the invoice in state A whatever its plan says; loadInvoices does the later transitions.
// Returns the new ID, or 0 when documents were wanted but none was found.
double createInvoice(Connection &c, const QDate &base, const Invoice &inv, int customer)
{
    const QVariantList ctes = candidates(c, inv.company, customer, inv.items);
    // Tested before nextval, so giving up uses no invoice ID. A plan with 0 items passes on
    // purpose and yields an empty invoice.
    if (ctes.isEmpty() && inv.items > 0)
        return 0;
    const double id = nextval(c, QStringLiteral("KORVA_FIS.SQ_CTE_FATURA"));
    const QDate issued = base.addDays(-inv.ageDays);
    const QVariantHash conta = row(c,
                                   QStringLiteral("SELECT NUMERO_CONTA FROM KORVA_FIN.CONTA_CORRENTE "
                                                  "WHERE SEQUENCIAL_CONTA_CORRENTE = :c"),
                                   {inv.account});
    // The number is the ID padded to six digits plus the year of issue: ID 12 issued in 2024
    // becomes 000012/24. The weight-loss discount depends on the planned item count of 3, not on
    // how many documents were found.
    insert(
        c, "KORVA_FIS.CTE_FATURA",
        {{"ID_CTE_FATURA", id},
         {"NUMERO_FATURA",
          QStringLiteral("%1/%2").arg(qint64(id), 6, 10, QLatin1Char('0')).arg(issued.toString(QStringLiteral("yy")))},
         {"DATA_VENCIMENTO", dayNumber(issued.addDays(21))},
         {"DATA_EMISSAO", dayNumber(issued)},
         {"DATA_CRIACAO", dayNumber(issued)},
         {"USUARIO_CRIACAO", inv.company == 3 ? "JPEREIRA" : "MSILVA"},
         {"CODIGO_EMPRESA", inv.company},
         {"SITUACAO", "A"},
         {"ID_ENTIDADE_TOMADOR", customer},
         {"CONTA_BANCARIA", conta.value("NUMERO_CONTA")},
         {"CODIGO_INSTRUCAO", 1},
         {"OBSERVACAO", inv.plan == QLatin1String("A")
                            ? QVariant(QStringLiteral("Faturamento quinzenal conforme contrato."))
                            : QVariant()},
         {"SEQUENCIAL_CONTA_CORRENTE", inv.account},
         {"ID_ESPECIE_COBRANCA", inv.especie},
         {"DESCONTA_QUEBRA_PESO", inv.items == 3 ? 1 : 0}});
    for (const QVariant &cte : ctes)
        insert(c, "KORVA_FIS.CTE_FATURA_ITEM",
               {{"ID_CTE_FATURA_ITEM", nextval(c, QStringLiteral("KORVA_FIS.SQ_CTE_FATURA_ITEM"))},
                {"ID_CTE_FATURA", id},
                {"ID_CTE", cte}});
    return id;
}

// Wraps the call in a block, as the ERP's clients write it. The values must stand in the order in
// which the named parameters first appear in the text.
void call(Connection &c, const QString &block, const QVariantList &values)
{
    c.exec(QStringLiteral("begin\n%1\nend;").arg(block), values);
}

} // namespace

void loadInvoices(Connection &c, const QDate &base)
{
    // The lines are handled in order and each takes the customer with the most open documents
    // left, so moving a line can change which customer gets which invoice.
    const Invoice plan[] = {
        {1, 1, 1, 3, 6, "A"},  {1, 2, 2, 2, 3, "A"},  {1, 4, 4, 2, 1, "A"},   {1, 1, 7, 0, 0, "A"},
        {1, 1, 1, 3, 25, "F"}, {1, 2, 2, 2, 18, "F"}, {1, 10, 6, 2, 12, "F"}, {1, 1, 1, 2, 40, "R"},
        {1, 1, 1, 2, 35, "W"}, {1, 1, 1, 2, 30, "C"}, {1, 4, 4, 1, 20, "X"},  {2, 5, 3, 2, 4, "A"},
        {2, 6, 1, 2, 15, "F"}, {2, 5, 3, 3, 10, "F"}, {3, 8, 6, 2, 5, "A"},   {3, 7, 5, 3, 2, "A"},
    };
    const QString fechar = QStringLiteral("korva_fis.pkg_cte_fatura.fechar_reabrir_fatura(:id_cte_fatura,:situacao, "
                                          ":codigo_instrucao, :data_vencimento, :id_cte);");
    const QString cancelar = QStringLiteral("korva_fis.pkg_cte_fatura.cancelar_fatura(:id_cte_fatura);");
    // One list per company code, with slot 0 unused. The same customer may therefore be invoiced
    // once by each company.
    QList<int> used[4];
    for (const Invoice &inv : plan) {
        const int customer = nextCustomer(c, inv.company, used[inv.company]);
        if (!customer)
            continue;
        const double id = createInvoice(c, base, inv, customer);
        // Plan A ends here, since createInvoice already leaves the invoice open.
        if (!id || inv.plan == QLatin1String("A"))
            continue;
        // Cancelled without being closed first, which differs from plan C, where the invoice has
        // been through the closing call.
        if (inv.plan == QLatin1String("X")) {
            call(c, cancelar, {id});
            continue;
        }
        // Read back from the invoice so that closing receives the due date it already has.
        const double venc = num(scalar(
            c, QStringLiteral("SELECT DATA_VENCIMENTO FROM KORVA_FIS.CTE_FATURA WHERE ID_CTE_FATURA = :id"), {id}));
        call(c, fechar, {id, QStringLiteral("F"), 1, venc, 0});
        // createInvoice does not fill this column, so it can be read only after the closing call.
        const QVariant titulo = scalar(c,
                                       QStringLiteral("SELECT SEQUENCIAL_TITULO_CONVERTIDO FROM KORVA_FIS.CTE_FATURA "
                                                      "WHERE ID_CTE_FATURA = :id"),
                                       {id});
        const double issued = dayNumber(base.addDays(-inv.ageDays), 11);
        if (inv.plan == QLatin1String("R") || inv.plan == QLatin1String("W")) {
            // The title's slip was issued and its registration went to the bank in a remittance.
            call(c, QStringLiteral("KORVA_FIN.PKG_TITULO_RECEBER.GERANOSSONUMERO(:p_sequencial_titulo_receber);"),
                 {titulo});
            // Gives the instruction with code 1 a remittance number and moves its date back to the
            // day of issue, where the pinned clock would place it at base. Invoice 8 gets
            // remittance 708.
            c.exec(QStringLiteral("UPDATE KORVA_FIN.INSTRUCAO_TITULO SET SEQUENCIAL_REMESSA = :r, DATA_CRIACAO = :d "
                                  "WHERE SEQUENCIAL_TITULO_RECEBER = :t AND CODIGO_INSTRUCAO_COBRANCA = 1"),
                   {700 + int(id), issued, titulo});
        }
        // The withdrawal is a second instruction dated three days after the first. Its remittance
        // numbers start at 800, apart from the 700 range above as long as invoice IDs stay below
        // 100.
        if (inv.plan == QLatin1String("W"))
            insert(c, "KORVA_FIN.INSTRUCAO_TITULO",
                   {{"SEQUENCIAL_INSTRUCAO_RECEBER", nextval(c, QStringLiteral("KORVA_FIN.SQ_INSTRUCAO_TITULO"))},
                    {"SEQUENCIAL_TITULO_RECEBER", titulo},
                    {"CODIGO_INSTRUCAO_COBRANCA", 9},
                    {"SEQUENCIAL_REMESSA", 800 + int(id)},
                    {"DATA_CRIACAO", issued + 3},
                    {"COMPLEMENTO", "RETIRADA A PEDIDO DO CLIENTE"}});
        // Runs after the close, so the cancellation meets an invoice that already went through
        // closing.
        if (inv.plan == QLatin1String("C"))
            call(c, cancelar, {id});
    }
}

} // namespace korva::erp::detail
