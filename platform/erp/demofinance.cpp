// Demo reference data: geography, banks and accounts, collection types and instructions, parameters,
// users and roles, e-mail processes and templates, error texts.
#include "platform/erp/demodata.h"
#include "platform/erp/erp.h"
#include "platform/erp/routinehelpers.h"
#include "platform/db/oradate.h"

namespace korva::erp::detail {

using korva::db::Connection;

// Supplies the fixed city list whose positions tie the reference data together: position plus one
// is the CODIGO_CIDADE that loadGeography writes and demoCep links postal codes to, and loadBanks
// picks branch and account cities by position. loadFinanceData runs the remaining loaders in
// dependency order, because later rows repeat account, instruction and template numbers that
// earlier ones wrote. Those numbers are literals spread over several tables, so reordering or
// renumbering entries in one table means adjusting the others that refer to it.
const std::vector<DemoCity> &demoCities()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Append new cities at the end: the next one becomes code 26 and no existing position
    // moves. Give it a prefix of its own, since demoCep relies on the prefixes to keep the codes
    // of two cities apart.
    static const std::vector<DemoCity> cities = {
        {"Campinas", "SP", "130"},       {"São Paulo", "SP", "013"},
        {"Santos", "SP", "110"},         {"Ribeirão Preto", "SP", "140"},
        {"Curitiba", "PR", "800"},       {"Paranaguá", "PR", "832"},
        {"Londrina", "PR", "860"},       {"Maringá", "PR", "870"},
        {"Rondonópolis", "MT", "787"},   {"Cuiabá", "MT", "780"},
        {"Sorriso", "MT", "788"},        {"Rio Verde", "GO", "759"},
        {"Goiânia", "GO", "740"},        {"Uberlândia", "MG", "384"},
        {"Belo Horizonte", "MG", "301"}, {"Porto Alegre", "RS", "900"},
        {"Rio Grande", "RS", "962"},     {"Chapecó", "SC", "898"},
        {"Itajaí", "SC", "883"},         {"Dourados", "MS", "798"},
        {"Campo Grande", "MS", "790"},   {"Luís Eduardo Magalhães", "BA", "478"},
        {"Salvador", "BA", "400"},       {"Recife", "PE", "500"},
        {"Vitória", "ES", "290"},
    };
    return cities;
}

// Derives the code from the arguments alone, so the same city and street give the same code on
// each call. City 0 and street 3 give 10 + 21 % 89 = 31 and 111 % 1000 = 111, hence "13031-111".
// The two parts repeat together after 89000 streets. A negative street would break the digit
// pattern, so pass zero or more.
QString demoCep(Connection &c, int city, int street)
{
    // The position counts from 0, and at() throws std::out_of_range for one outside the list,
    // before anything is written.
    const DemoCity &dc = demoCities().at(city);
    const QString cep = QStringLiteral("%1%2-%3")
                            .arg(QLatin1String(dc.cepPrefixo))
                            .arg(10 + (street * 7) % 89, 2, 10, QLatin1Char('0'))
                            .arg((street * 37) % 1000, 3, 10, QLatin1Char('0'));
    // The NOT EXISTS guard lets callers ask for the same address repeatedly: the first call adds
    // the row, later ones leave it as it is. The value list has one entry per distinct name, so
    // :cep is given once although the statement uses it twice.
    c.exec(QStringLiteral("INSERT INTO KORVA_FIN.CEP (CEP, CODIGO_CIDADE) SELECT :cep, :cidade FROM DUAL "
                          "WHERE NOT EXISTS (SELECT 1 FROM KORVA_FIN.CEP WHERE CEP = :cep)"),
           {cep, city + 1});
    // Returned whether the row was just added or was already there, so the caller can store it
    // either way.
    return cep;
}

// Writes the states before the cities, whose UF names one of them. These are plain inserts without
// the guard demoCep has, so the function is meant to run once, on empty tables.
void loadGeography(Connection &c)
{
    static const char *const states[][2] = {
        {"AC", "Acre"},
        {"AL", "Alagoas"},
        {"AP", "Amapá"},
        {"AM", "Amazonas"},
        {"BA", "Bahia"},
        {"CE", "Ceará"},
        {"DF", "Distrito Federal"},
        {"ES", "Espírito Santo"},
        {"GO", "Goiás"},
        {"MA", "Maranhão"},
        {"MT", "Mato Grosso"},
        {"MS", "Mato Grosso do Sul"},
        {"MG", "Minas Gerais"},
        {"PA", "Pará"},
        {"PB", "Paraíba"},
        {"PR", "Paraná"},
        {"PE", "Pernambuco"},
        {"PI", "Piauí"},
        {"RJ", "Rio de Janeiro"},
        {"RN", "Rio Grande do Norte"},
        {"RS", "Rio Grande do Sul"},
        {"RO", "Rondônia"},
        {"RR", "Roraima"},
        {"SC", "Santa Catarina"},
        {"SP", "São Paulo"},
        {"SE", "Sergipe"},
        {"TO", "Tocantins"},
    };
    for (const auto &s : states)
        insert(c, "KORVA_MAT.ESTADO", {{"UF", s[0]}, {"NOME", QString::fromUtf8(s[1])}});
    // Codes count from 1 while list positions count from 0: Campinas is position 0 and code 1,
    // Rondonópolis position 8 and code 9. demoCep adds the same 1, so both places must change
    // together.
    int code = 1;
    for (const DemoCity &city : demoCities())
        insert(c, "KORVA_FIN.CIDADE",
               {{"CODIGO_CIDADE", code++}, {"NOME", QString::fromUtf8(city.nome)}, {"UF", city.uf}});
}

namespace {

// Fills the tables from the top down: banks, branches that name a bank, accounts that name a
// branch, then the collection settings of accounts. The default account of each bank is set last,
// by an update, because the bank row exists before its accounts do.
void loadBanks(Connection &c)
{
    struct Bank
    {
        int code;
        const char *name;
        const char *numeracao;
    };
    const Bank banks[] = {{1, "Banco do Brasil S.A.", "C"},      {33, "Banco Santander (Brasil) S.A.", "B"},
                          {104, "Caixa Econômica Federal", "C"}, {237, "Banco Bradesco S.A.", "B"},
                          {341, "Itaú Unibanco S.A.", "B"},      {756, "Banco Cooperativo Sicoob S.A.", "C"}};
    // Several values are computed from the bank code to keep them distinct without more table
    // columns: bank 341 gets NUMERO_BOLETO 341000, CODIGO_EMPRESA_BANCO 450341 and digit 341 % 10
    // = 1. Bank 341 is also the exception with document type N and no place of payment, which
    // gives the demo a NULL in that column. Markers such as <multa> are stored as plain text.
    for (const Bank &b : banks)
        insert(c, "KORVA_FIN.BANCO",
               {{"CODIGO_BANCO", b.code},
                {"NOME", QString::fromUtf8(b.name)},
                {"TIPO_NUMERACAO_BOLETO", b.numeracao},
                {"NUMERO_BOLETO", b.code * 1000},
                {"NUMERO_DOCUMENTO_BOLETO", b.code == 341 ? "N" : "T"},
                {"LOCAL_PAGAMENTO",
                 b.code == 341 ? QVariant() : QVariant(QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"))},
                {"CODIGO_EMPRESA_BANCO", QString::number(450000 + b.code)},
                {"DIGITO_EMPRESA_BANCO", b.code % 10},
                {"OBSERVACAO_BOLETO",
                 QStringLiteral("Após o vencimento cobrar multa de <multa>% e juros de <valor mora diaria>% ao dia.\n"
                                "Não aceitar pagamento em cheque.")}});

    struct Branch
    {
        // The seq values are referred to by the accounts below, and bank is a CODIGO_BANCO from
        // the list above, not a position in it.
        int seq, bank;
        // Codes and digits are text so that leading zeros survive, as in "0412". A branch without
        // a digit carries an empty string here, not a null pointer.
        const char *code, *digit, *name;
        // A position in demoCities(), not a CODIGO_CIDADE: 8 selects Rondonópolis, whose code is
        // 9. The row takes the city's name and state from there.
        int city;
    };
    const Branch branches[] = {
        {1, 1, "3372", "6", "Campinas Centro", 0},      {2, 1, "1505", "3", "Curitiba Batel", 4},
        {3, 33, "0412", "", "Campinas Cambuí", 0},      {4, 104, "0316", "2", "Rondonópolis", 8},
        {5, 237, "2271", "0", "Paranaguá Porto", 5},    {6, 341, "0912", "", "Campinas Taquaral", 0},
        {7, 341, "4453", "", "Curitiba Água Verde", 4}, {8, 756, "3069", "1", "Serra Azul Cargas Centro-Oeste Ltda", 8},
    };
    for (const Branch &b : branches)
        insert(c, "KORVA_FIN.AGENCIA",
               {{"SEQUENCIAL_AGENCIA", b.seq},
                {"CODIGO_AGENCIA", b.code},
                {"NOME", QString::fromUtf8(b.name)},
                {"CODIGO_BANCO", b.bank},
                {"DIGITO", b.digit},
                {"CIDADE", QString::fromUtf8(demoCities().at(b.city).nome)},
                {"UF", demoCities().at(b.city).uf}});

    struct Account
    {
        // An account reaches its bank through the branch: account 10 names branch 8, which belongs
        // to bank 756. Company runs from 1 to 3, the same companies loadParameters sets up.
        int seq, branch, company;
        // A null name becomes a NULL column. The active flag is "S" or "N"; account 9 is the
        // inactive one.
        const char *number, *digit, *name, *cedente, *active;
        // Zero means the ordinary slip number range, 1 to 99999999, with the counter at seq * 100.
        // Any other value ends a short range that starts at 9000001 with the counter at 9000006.
        // For account 10 that leaves the counter 4 short of the end at 9000010, fewer than the 10
        // in QUANTIDADE_RESTA_MSG.
        int rangeEnd;
    };
    // Company 1 holds account 45120 in two branches of bank 341 (the lookup then asks which one). An account's
    // name is the beneficiary a slip prints: the holder's legal name; account 6 leaves it to the company's.
    const Account accounts[] = {
        {1, 1, 1, "28415", "7", "Transportadora Serra Azul Ltda", "2841577", "S", 0},
        {2, 6, 1, "45120", "0", "Transportadora Serra Azul Ltda", "45120", "S", 0},
        {3, 7, 1, "45120", "7", "Transportadora Serra Azul Ltda", "45120", "S", 0},
        {4, 3, 1, "13002871", "4", "Transportadora Serra Azul Ltda", "6287103", "S", 0},
        {5, 5, 2, "0098231", "5", "Serra Azul Logística Sul Ltda", "0098231", "S", 0},
        {6, 2, 2, "61340", "X", nullptr, "6134099", "S", 0},
        {7, 4, 3, "00000517", "9", "Serra Azul Cargas Centro-Oeste Ltda", "517203", "S", 0},
        {8, 8, 3, "72031", "0", "Serra Azul Cargas Centro-Oeste Ltda", "72031", "S", 0},
        {9, 1, 1, "19007", "1", "Transportadora Serra Azul Ltda", "1900711", "N", 0},
        {10, 8, 1, "88012", "4", "Transportadora Serra Azul Ltda", "88012", "S", 9000010},
    };
    // Fields missing from the table are derived from the account or its company.
    // CODIGO_EMPRESA_BANCO is 1200000 + seq * 37, so account 1 gets 1200037, the same number its
    // collection agreement below holds. City, UF and CEP are three separate choices on the company
    // and must be changed together, or an address would mix two places. Account 2 is the one that
    // prints the holder's address, and account 1 the one with its own slip note.
    for (const Account &a : accounts) {
        const QString street = QStringLiteral("Av. das Bandeiras");
        insert(c, "KORVA_FIN.CONTA_CORRENTE",
               {{"SEQUENCIAL_CONTA_CORRENTE", a.seq},
                {"NUMERO_CONTA", a.number},
                {"DIGITO", a.digit},
                {"NOME", a.name ? QVariant(QString::fromUtf8(a.name)) : QVariant()},
                {"SEQUENCIAL_AGENCIA", a.branch},
                {"CODIGO_EMPRESA", a.company},
                {"ATIVA", a.active},
                {"ID_TIPO_CONTA", 1},
                {"CODIGO_CEDENTE", a.cedente},
                {"DIGITO_CEDENTE", QString::number(a.seq % 10)},
                {"CODIGO_EMPRESA_BANCO", QString::number(1200000 + a.seq * 37)},
                {"IMPRIME_DIGITO_VERIFICADOR", 1},
                {"NOSSO_NUMERO_REGRA_PADRAO", 1},
                {"ACEITE_COBRANCA", "N"},
                {"BOLETO_RESPONSABILIDADE", "B"},
                {"IMPRIME_ENDERECO_CEDENTE", a.seq == 2 ? 1 : 0},
                {"ENDERECO", street},
                {"NUMERO", "1500"},
                {"BAIRRO", "Centro"},
                {"CIDADE", QString::fromUtf8(demoCities()
                                                 .at(a.company == 3   ? 8
                                                     : a.company == 2 ? 4
                                                                      : 0)
                                                 .nome)},
                {"UF", a.company == 3   ? "MT"
                       : a.company == 2 ? "PR"
                                        : "SP"},
                {"CEP", a.company == 3   ? "78700-000"
                        : a.company == 2 ? "80420-000"
                                         : "13015-100"},
                {"UTILIZA_COBREBEMX", 0},
                {"NOSSO_NUMERO_INI", a.rangeEnd ? QVariant(9000001) : QVariant(1)},
                {"NOSSO_NUMERO_FIM", a.rangeEnd ? QVariant(a.rangeEnd) : QVariant(99999999)},
                {"NUMERO_BOLETO", a.rangeEnd ? QVariant(9000006) : QVariant(a.seq * 100)},
                {"QUANTIDADE_RESTA_MSG", 10},
                {"FLAG_MENSAGEM", 1},
                {"UTILIZA_OBSERVACAO_BOLETO", a.seq == 1 ? 1 : 0},
                {"OBSERVACAO_BOLETO", a.seq == 1 ? QVariant(QStringLiteral("Não receber após 30 dias do vencimento.\n"
                                                                           "Juros de <valor mora diaria>% ao dia.<valor abatimento>"))
                                                 : QVariant()},
                {"GERAR_OBS_PADRAO_VARIAVEIS", 1}});
    }
    // Registered collection through bank files: layout, agreement as each bank wrote it, last NSA used.
    struct Collection
    {
        // The account is a SEQUENCIAL_CONTA_CORRENTE from the list above; the layout is either 240
        // or 400.
        int account, layout;
        // Kept as text because the exact spelling matters: account 5's agreement has leading zeros
        // that a number would lose. Null pointers become NULL columns.
        const char *agreement, *variation;
        // Zero, as for account 10, stands for an account that has used no number yet.
        int lastNsa;
        const char *pixKey;
    };
    // Accounts 6 and 9 have no entry, so the demo also contains accounts without a CONTA_COBRANCA
    // row. Account 4 alone has a Pix key.
    const Collection collection[] = {
        {1, 240, "1200037", "019", 41, nullptr},
        {2, 400, nullptr, nullptr, 12, nullptr},
        {3, 240, nullptr, nullptr, 7, nullptr},
        {4, 240, "341200000062871", nullptr, 103, "18939969000198"},
        {5, 400, "00000000000004512237", nullptr, 215, nullptr},
        {7, 240, "517203", nullptr, 9, nullptr},
        {8, 240, nullptr, nullptr, 33, nullptr},
        {10, 240, nullptr, nullptr, 0, nullptr},
    };
    for (const Collection &k : collection)
        insert(c, "KORVA_FIN.CONTA_COBRANCA",
               {{"SEQUENCIAL_CONTA_CORRENTE", k.account},
                {"LAYOUT", k.layout},
                {"CONVENIO", k.agreement ? QVariant(k.agreement) : QVariant()},
                {"VARIACAO_CARTEIRA", k.variation ? QVariant(k.variation) : QVariant()},
                {"ULTIMO_NSA", k.lastNsa},
                {"CHAVE_PIX", k.pixKey ? QVariant(k.pixKey) : QVariant()}});
    // Pairs of bank code and account number. Each account must sit in a branch of that same bank:
    // 237 takes account 5, whose branch 5 belongs to bank 237.
    const int defaults[][2] = {{1, 1}, {33, 4}, {104, 7}, {237, 5}, {341, 2}, {756, 8}};
    // The values follow the order of the names in the statement, account first, which is the
    // reverse of the order inside each pair.
    for (const auto &d : defaults)
        c.exec(QStringLiteral("UPDATE KORVA_FIN.BANCO SET SEQUENCIAL_CONTA_CORRENTE = :c WHERE CODIGO_BANCO = :b"),
               {d[1], d[0]});
}

// Needs the banks and accounts of loadBanks, whose numbers its tables repeat. Within the function,
// wallets come before the collection types that name them, and types before the lists that link
// them to accounts.
void loadCollection(Connection &c)
{
    // The columns are code, description, printed code and slip species. Codes are text, so "09"
    // stays distinct from "9". Wallet RG has no printed code and stores NULL there.
    const char *const wallets[][4] = {{"17", "Carteira 17 - Cobrança Simples", "17", "DM"},
                                      {"109", "Carteira 109 - Direta", "109", "DM"},
                                      {"09", "Carteira 09 - Bradesco", "09", "DMI"},
                                      {"101", "Carteira 101 - Rápida com Registro", "101", "DM"},
                                      {"1", "Carteira 1 - Sicoob Simples", "1", "DM"},
                                      {"RG", "Carteira RG - Caixa Registrada", nullptr, "DM"}};
    // Wallet 109 gets 5 protest days and the others 0. The code is wrapped in a string for the
    // test because comparing the raw pointers would compare addresses, not text.
    for (const auto &w : wallets)
        insert(c, "KORVA_FIN.CARTEIRA",
               {{"CODIGO_CARTEIRA", w[0]},
                {"DESCRICAO", w[1]},
                {"CARTEIRA_IMPRESSAO", w[2] ? QVariant(w[2]) : QVariant()},
                {"ESPECIE_BOLETO", w[3]},
                {"DIAS_PROTESTO", QString::fromLatin1(w[0]) == QLatin1String("109") ? 5 : 0},
                {"TIPO_COBRANCA", 0}});
    struct Especie
    {
        int id;
        const char *descricao, *tipo;
        // Zero marks a type tied to no single bank, as in types 7, 8 and 9. It is stored as 0, not
        // as NULL, so a query for a bank's types has to look for both values.
        int bank;
        // Must be a CODIGO_CARTEIRA from the list above, or null for the deposit and cash types,
        // which have no wallet.
        const char *wallet;
    };
    const Especie especies[] = {
        {1, "Cobrança Bancária Banco do Brasil", "CO", 1, "17"},  {2, "Cobrança Bancária Itaú", "CO", 341, "109"},
        {3, "Cobrança Bancária Bradesco", "CO", 237, "09"},       {4, "Cobrança Bancária Santander", "CO", 33, "101"},
        {5, "Cobrança Bancária Caixa", "CO", 104, "RG"},          {6, "Cobrança Bancária Sicoob", "CO", 756, "1"},
        {7, "Cobrança Bancária (qualquer banco)", "CO", 0, "17"}, {8, "Depósito em Conta", "DE", 0, nullptr},
        {9, "Carteira (pagamento no caixa)", "CA", 0, nullptr},
    };
    // Most values are the same for all types, with two exceptions that give the demo some variety:
    // type 2 stores "O" for the printed due date where the others store "A", and type 3 carries an
    // additional fee of 2.5.
    for (const Especie &e : especies)
        insert(c, "KORVA_FIN.ESPECIE_COBRANCA",
               {{"ID_ESPECIE_COBRANCA", e.id},
                {"DESCRICAO", QString::fromUtf8(e.descricao)},
                {"TIPO", e.tipo},
                {"CODIGO_BANCO", e.bank},
                {"CODIGO_CARTEIRA", e.wallet ? QVariant(e.wallet) : QVariant()},
                {"IMPRESSAO_VENCIMENTO_FAT", e.id == 2 ? "O" : "A"},
                {"VALOR_MINIMO", 10.0},
                {"NAO_EMITE_BOLETO_FATURAMENTO", 0},
                {"TAXA_ADICIONAL", e.id == 3 ? 2.5 : 0.0},
                {"PERCENTUAL_MORA_DIARIA", 0.033},
                {"MULTA", 2.0},
                {"TIPO_IDENTIFICADOR_BOLETO", 4},
                {"COBRANCA_REGISTRADA", 1}});
    // Only the listed accounts may take the Itaú and Sicoob types; the others allow any account of their bank.
    const int allowed[][2] = {{2, 2}, {3, 2}, {8, 6}, {10, 6}};
    // Here the account comes first and the type second, the opposite of the approval list below.
    // Accounts 2 and 3 belong to bank 341, accounts 8 and 10 to bank 756, matching the banks of
    // types 2 and 6.
    for (const auto &a : allowed)
        insert(c, "KORVA_FIN.CONTA_CORRENTE_ESPECIE",
               {{"SEQUENCIAL_CONTA_CORRENTE", a[0]}, {"ID_ESPECIE_COBRANCA", a[1]}});
    // Approved slips: (collection type, account).
    const int approved[][2] = {{1, 1}, {2, 2}, {3, 5}, {4, 4}, {5, 7}, {6, 8}, {7, 1}, {1, 6}};
    // Being allowed and being approved are separate: accounts 3 and 10 are allowed for their types
    // above but have no approval here. The key is built from both numbers, so type 1 with account
    // 6 gives "HB-1-6".
    for (const auto &h : approved)
        insert(c, "KORVA_FIN.HOMOLOGACAO_BOLETO",
               {{"ID_ESPECIE_COBRANCA", h[0]},
                {"SEQUENCIAL_CONTA_CORRENTE", h[1]},
                {"VERSAO_PATCH", "2024.1"},
                {"HOMOLOGADO", 1},
                {"CHAVE_BOLETO", QStringLiteral("HB-%1-%2").arg(h[0]).arg(h[1])}});

    // The columns are code, description, complement type, modification type and modified field.
    // Instruction 4 is the one with modification type "S" and a field; the rest leave the field
    // NULL. loadParameters refers to codes 1 and 9.
    const char *const instructions[][5] = {{"1", "Entrada de título (registro)", "N", "N", nullptr},
                                           {"2", "Pedido de baixa", "C", "N", nullptr},
                                           {"4", "Concessão de abatimento", "N", "S", "A"},
                                           {"6", "Protestar", "N", "N", nullptr},
                                           {"9", "Cancelamento / retirada do título", "C", "N", nullptr},
                                           {"10", "Sustar protesto", "N", "N", nullptr},
                                           {"31", "Alteração de vencimento", "N", "N", nullptr}};
    // Codes are strings because they share an array with text. toInt() returns 0 for text that is
    // not a number, so a mistyped code would be stored as 0 without an error.
    for (const auto &i : instructions)
        insert(c, "KORVA_FIN.INSTRUCAO_COBRANCA",
               {{"CODIGO_INSTRUCAO_COBRANCA", QString::fromLatin1(i[0]).toInt()},
                {"DESCRICAO", QString::fromUtf8(i[1])},
                {"TIPO_COMPLEMENTO", i[2]},
                {"TIPO_MODIFICACAO", i[3]},
                {"CAMPO_MODIFICACAO", i[4] ? QVariant(i[4]) : QVariant()}});
    // Sicoob and Caixa take the withdrawal by phone: the cancellation is not sent in a remittance.
    const int notSent[][2] = {{9, 756}, {9, 104}, {10, 1}};
    // Pairs of instruction and bank. The list also holds back instruction 10, stopping a protest,
    // for bank 1. Combinations without an exception get no row at all.
    for (const auto &n : notSent)
        insert(c, "KORVA_FIN.INSTRUCAO_BANCO",
               {{"CODIGO_INSTRUCAO_COBRANCA", n[0]}, {"CODIGO_BANCO", n[1]}, {"NAO_ENVIAR", 1}});
    // A row whose flag is 0: the presence of a row does not mean that the instruction is held
    // back, so readers must test NAO_ENVIAR itself.
    insert(c, "KORVA_FIN.INSTRUCAO_BANCO",
           {{"CODIGO_INSTRUCAO_COBRANCA", 1}, {"CODIGO_BANCO", 341}, {"NAO_ENVIAR", 0}});
}

// Adds the processes first, then the templates that point to them by number. Markers in angle
// brackets are stored unreplaced, so their spelling has to match what the code that fills them in
// expects.
void loadNotifications(Connection &c)
{
    insert(c, "KORVA.PROCESSO_NOTIFICACAO",
           {{"ID_PROCESSO_NOTIFICACAO", 1},
            {"DESCRICAO", "Envio de boletos"},
            {"REMETENTE_DEFAULT", "financeiro@serraazul.example"}});
    insert(
        c, "KORVA.PROCESSO_NOTIFICACAO",
        {{"ID_PROCESSO_NOTIFICACAO", 2}, {"DESCRICAO", "Compras"}, {"REMETENTE_DEFAULT", "compras@serraazul.example"}});
    // Has neither a default sender nor a template, which covers the case where a process supplies
    // no address of its own.
    insert(c, "KORVA.PROCESSO_NOTIFICACAO",
           {{"ID_PROCESSO_NOTIFICACAO", 3}, {"DESCRICAO", "Avisos gerais"}, {"REMETENTE_DEFAULT", QVariant()}});
    // loadParameters gives this template's number to company 1 as its slip e-mail text, so
    // changing the number means changing it there too.
    insert(c, "KORVA.AUTO_TEXTO",
           {{"ID_AUTO_TEXTO", 1},
            {"DESCRICAO", "Boleto de fatura CT-e"},
            {"ASSUNTO", "Boleto <EMPRESA_RAZAO_SOCIAL> - vencimento <TITULO_DATA_VENCIMENTO>"},
            {"MENSAGEM",
             QStringLiteral("Prezado cliente <CLIENTE_RAZAO_SOCIAL> (CNPJ/CPF <CLIENTE_CNPJ>),\n\n"
                            "Segue em anexo o boleto <LISTA_ANEXO> com vencimento em <TITULO_DATA_VENCIMENTO>, "
                            "referente à nota <TITULO_NUMERO_NOTA>.\n<CLIENTE_LISTA_ATRASADOS>\n\n"
                            "Atenciosamente,\n<EMPRESA_RAZAO_SOCIAL>\nCNPJ <EMPRESA_CNPJ>\n"
                            "<EMPRESA_ENDERECO> - <EMPRESA_CIDADE>/<EMPRESA_UF> - CEP <EMPRESA_CEP>")},
            {"ID_PROCESSO_NOTIFICACAO", 1}});
    // Belongs to process 1 like the template before it, so a process number alone does not
    // identify one template.
    insert(c, "KORVA.AUTO_TEXTO",
           {{"ID_AUTO_TEXTO", 2},
            {"DESCRICAO", "Lembrete de vencimento"},
            {"ASSUNTO", "Lembrete: título vence em <TITULO_DATA_VENCIMENTO>"},
            {"MENSAGEM",
             QStringLiteral("Olá <CLIENTE_RAZAO_SOCIAL>,\n\nLembramos que há títulos em aberto: "
                            "<CLIENTE_LISTA_ABERTOS>\nTotal: <CLIENTE_TOTAL_ABERTOS>\n\n<EMPRESA_RAZAO_SOCIAL>")},
            {"ID_PROCESSO_NOTIFICACAO", 1}});
    insert(c, "KORVA.AUTO_TEXTO",
           {{"ID_AUTO_TEXTO", 3},
            {"DESCRICAO", "Pedido de cotação"},
            {"ASSUNTO", "Cotação <EMPRESA_RAZAO_SOCIAL>"},
            {"MENSAGEM", QStringLiteral("Solicitamos cotação conforme anexo <LISTA_ANEXO>.")},
            {"ID_PROCESSO_NOTIFICACAO", 2}});
}

// Stores the calculation methods, the session formats, the role, the error texts and the user
// rights. These rows refer to nothing the other loaders write except the company numbers.
void loadSettings(Connection &c, const QString &rolePassword)
{
    insert(c, "KORVA.CONFIG_KORVA",
           {{"CALCULO_FATURAMENTO", QVariant()}, {"CALCULO_MORA", "METODO_C"}, {"CALCULO_MULTA", "METODO_A"}});
    // In Oracle's setting the first character is the decimal mark and the second the group
    // separator, so ",." writes one thousand and a half as 1.000,5.
    insert(c, "KORVA.NLS_PARAMETRO", {{"PARAMETRO", "NLS_NUMERIC_CHARACTERS"}, {"VALOR", ",."}});
    insert(c, "KORVA.NLS_PARAMETRO", {{"PARAMETRO", "NLS_DATE_FORMAT"}, {"VALOR", "DD/MM/YYYY"}});
    // The role row is written in both cases. An empty password leaves salt and hash NULL, so code
    // that reads the role must be ready for both columns to be missing.
    if (rolePassword.isEmpty()) {
        insert(c, "KORVA.PAPEL", {{"NOME", "KORVA_USER"}, {"SAL", QVariant()}, {"SENHA_HASH", QVariant()}});
    } else {
        // The helper's list is read by position, salt first and hash second. Swapping the two
        // would still insert without an error but store each value in the wrong column.
        const QStringList h = hashedRolePassword(rolePassword);
        insert(c, "KORVA.PAPEL", {{"NOME", "KORVA_USER"}, {"SAL", h.at(0)}, {"SENHA_HASH", h.at(1)}});
    }
    // Pairs a piece of the database's error text with the message for the user. SQLite wording and
    // Oracle codes both appear, so either database leads to the same kind of message. SQLite
    // reports one foreign key error for both directions, so its text covers both, while Oracle
    // separates a missing parent (ORA-02291) from existing children (ORA-02292).
    const char *const messages[][2] = {
        {"UNIQUE constraint failed", "Registro já cadastrado. Verifique os dados informados."},
        {"ORA-00001", "Registro já cadastrado. Verifique os dados informados."},
        {"FOREIGN KEY constraint failed", "Operação não permitida: o registro está relacionado a outros cadastros ou "
                                          "faz referência a um cadastro inexistente."},
        {"ORA-02291", "Operação não permitida: o cadastro referenciado não existe."},
        {"ORA-02292", "Operação não permitida: existem registros dependentes deste cadastro."},
        {"NOT NULL constraint failed", "Existem campos obrigatórios não preenchidos."},
        {"ORA-01400", "Existem campos obrigatórios não preenchidos."},
        {"database is locked", "O registro está sendo alterado por outro usuário. Tente novamente em instantes."},
        {"ORA-00054", "O registro está sendo alterado por outro usuário. Tente novamente em instantes."},
    };
    // Numbers follow the list order from 1, so a pattern added in the middle shifts the numbers of
    // those after it.
    int id = 1;
    for (const auto &m : messages)
        insert(c, "KORVA.MENSAGEM_ERRO",
               {{"ID_MENSAGEM_ERRO", id++}, {"PADRAO", m[0]}, {"MENSAGEM", QString::fromUtf8(m[1])}});
    // Users: KORVA sees every company; MSILVA companies 1 and 2 and may not delete; CONSULTA only reads company 1.
    const char *const permissions[][4] = {
        {"KORVA", "0", "0", "0"}, {"MSILVA", "0", "0", "1"}, {"CONSULTA", "1", "1", "1"}};
    // The flags are prohibitions, in the order insert, update, delete: 1 forbids and 0 permits.
    // "0", "0", "1" therefore allows adding and changing but not deleting.
    for (const auto &p : permissions)
        insert(c, "KORVA.USUARIO_PERMISSAO",
               {{"USERNAME", p[0]},
                {"NO_INSERT", QString::fromLatin1(p[1]).toInt()},
                {"NO_UPDATE", QString::fromLatin1(p[2]).toInt()},
                {"NO_DELETE", QString::fromLatin1(p[3]).toInt()}});
    // One row per user and company, so access to three companies takes three rows. The last user
    // has a company here but no row in USUARIO_PERMISSAO, so the two tables cannot be assumed to
    // list the same users.
    const std::pair<const char *, int> companies[] = {{"KORVA", 1},  {"KORVA", 2},    {"KORVA", 3},   {"MSILVA", 1},
                                                      {"MSILVA", 2}, {"CONSULTA", 1}, {"JPEREIRA", 3}};
    for (const auto &[user, company] : companies)
        insert(c, "KORVA.USUARIO_EMPRESA", {{"USERNAME", user}, {"CODIGO_EMPRESA", company}});
}

// Runs after loadCollection and loadNotifications, since its rows name instructions 1 and 9 and
// template 1, which those functions create.
void loadParameters(Connection &c)
{
    // Covers companies 1 to 3 and uses the company number as the issuer's entity number too, so
    // entities 1 to 3 have to be the companies themselves. The slip rebate setting is on for
    // company 1 alone.
    for (int company = 1; company <= 3; ++company) {
        insert(c, "KORVA_VEN.PARAMETROS",
               {{"CODIGO_EMPRESA", company},
                {"EMITENTE_ID_ENTIDADE", company},
                {"CODIGO_INSTRUCAO_COBRANCA", 1},
                {"CODIGO_INSTRUCAO_CANCELAMENTO", 9},
                {"CODIGO_BAIXA_CANCELAMENTO_NOTA", 5},
                {"VALOR_MINIMO_BOLETO", 10.0},
                {"TAXA_ADICIONAL", 0.0},
                {"DESCONTO_ABATIMENTO_BOLETO", company == 1 ? 1 : 0}});
        // The e-mail flag and the template share one condition, so the company that sends slips by
        // e-mail is also the one with a text to send. Company 2 instead prints the proof of
        // delivery, and company 3 does neither.
        insert(c, "KORVA_FIN.PARAMETROS",
               {{"CODIGO_EMPRESA", company},
                {"ENVIAR_EMAIL_BOLETO", company == 1 ? 1 : 0},
                {"ID_AUTO_TEXTO", company == 1 ? QVariant(1) : QVariant()},
                {"IMPRIME_COMPROVANTE_ENTREGA", company == 2 ? 1 : 0},
                {"CAMINHO_IMAGENS_COBREBEMX", QVariant()}});
    }
    // Online accounting of company 3 lacks the credit account of its invoice event.
    insert(c, "KORVA_FIS.CONTABIL_EVENTO",
           {{"CODIGO_EMPRESA", 3},
            {"EVENTO", "FATURA_CTE"},
            {"CONTA_DEBITO", "1.1.2.01.0001"},
            {"CONTA_CREDITO", QVariant()},
            {"HISTORICO", "Fatura de CT-e"}});
    // The complete counterpart, with both accounts filled in. Company 2 gets no event row, so the
    // demo holds three cases: complete, incomplete and absent.
    insert(c, "KORVA_FIS.CONTABIL_EVENTO",
           {{"CODIGO_EMPRESA", 1},
            {"EVENTO", "FATURA_CTE"},
            {"CONTA_DEBITO", "1.1.2.01.0001"},
            {"CONTA_CREDITO", "1.1.2.01.0002"},
            {"HISTORICO", "Fatura de CT-e"}});
}

} // namespace

// Calls the loaders so that each finds the rows it refers to: accounts before collection types,
// templates before parameters. The keys are written as fixed numbers and not drawn from sequences,
// so syncSequences has to run afterwards, before new rows take their keys from a sequence. Cities
// come from loadGeography, which is a separate call.
void loadFinanceData(Connection &c, const QDate &, const QString &rolePassword)
{
    loadBanks(c);
    loadCollection(c);
    loadNotifications(c);
    loadSettings(c, rolePassword);
    loadParameters(c);
}

} // namespace korva::erp::detail
