/*
 * Loads the bank accounts set up for registered collection and turns each database row into a
 * CollectionAccount. One shared SELECT feeds both the lookup by id and the list by company, each
 * adding its own WHERE clause, and one row function maps the columns by position. The single
 * lookup throws when it finds nothing, while the list may simply be empty.
 */
#include "platform/collection/account.h"

#include "platform/collection/dbhelpers.h"
#include "platform/errors.h"

namespace korva::collection {

using namespace detail;

namespace {

// fromRow reads these columns by index, so a column added or moved here must be moved there too.
// The inner joins leave out an account without a CONTA_COBRANCA row. The closing space lets a
// WHERE clause be appended directly.
const QString kAccountSelect = QStringLiteral(
    "SELECT CC.SEQUENCIAL_CONTA_CORRENTE, A.CODIGO_BANCO, B.NOME BANCO_NOME, K.LAYOUT, A.CODIGO_AGENCIA, A.DIGITO "
    "AGENCIA_DV, CC.NUMERO_CONTA, CC.DIGITO CONTA_DV, K.CONVENIO, K.VARIACAO_CARTEIRA, CC.CODIGO_CEDENTE, "
    "K.ULTIMO_NSA, CC.CODIGO_EMPRESA, E.RAZAO_SOCIAL, E.CGC, K.CHAVE_PIX "
    "FROM KORVA_FIN.CONTA_COBRANCA K "
    "JOIN KORVA_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = K.SEQUENCIAL_CONTA_CORRENTE "
    "JOIN KORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA "
    "JOIN KORVA_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO "
    "JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = CC.CODIGO_EMPRESA ");

CollectionAccount fromRow(const QVariantList &r)
{
    CollectionAccount a;
    a.id = r.at(0).toLongLong();
    // The bank code arrives as a number and is padded to three digits, 1 becoming "001", the form
    // the bank comparisons elsewhere use.
    a.bank = QStringLiteral("%1").arg(r.at(1).toInt(), 3, 10, QLatin1Char('0'));
    a.bankName = text(r.at(2));
    a.layout = r.at(3).toInt();
    a.agency = onlyDigits(text(r.at(4)));
    a.agencyDv = text(r.at(5));
    a.account = onlyDigits(text(r.at(6)));
    a.accountDv = text(r.at(7));
    a.agreement = text(r.at(8));
    a.variation = text(r.at(9));
    a.cedente = text(r.at(10));
    a.lastNsa = r.at(11).toLongLong();
    a.companyCode = r.at(12).toInt();
    a.companyName = text(r.at(13));
    a.companyId = onlyDigits(text(r.at(14)));
    // A CPF has 11 digits. Any other length, an empty id included, is taken as a CNPJ.
    a.companyType = a.companyId.size() == 11 ? 1 : 2;
    a.pixKey = text(r.at(15));
    return a;
}

} // namespace

// Shows the bank's code, not its name: "341 0912 / 45120-0 (conta 2)". Without a check digit the
// hyphen goes too.
QString CollectionAccount::shown() const
{
    return QStringLiteral("%1 %2 / %3%4 (conta %5)")
        .arg(bank, agency, account, accountDv.isEmpty() ? QString() : QLatin1Char('-') + accountDv)
        .arg(id);
}

CollectionAccount readAccount(korva::db::Connection &c, qint64 id)
{
    const auto rs = c.exec(kAccountSelect + QStringLiteral("WHERE K.SEQUENCIAL_CONTA_CORRENTE = :c"), {id});
    if (rs.rows.empty()) {
        // Asked only after the first query came back empty, to tell an unknown account from one
        // that lacks collection settings.
        if (isNull(scalarOf(c,
                            QStringLiteral("SELECT 1 FROM KORVA_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :c"),
                            {id})))
            throw Error(QStringLiteral("A conta %1 não existe.").arg(id));
        throw Error(QStringLiteral("A conta %1 não tem cobrança registrada por arquivo (leiaute e convênio).").arg(id));
    }
    return fromRow(rs.rows.front());
}

QList<CollectionAccount> collectionAccounts(korva::db::Connection &c, int company)
{
    // A null ATIVA counts as active, and company 0 switches the company filter off. readAccount
    // has no such filter, so it also returns inactive accounts.
    const auto rs = c.exec(kAccountSelect + QStringLiteral("WHERE NVL(CC.ATIVA, 'S') = 'S' AND (:e = 0 OR "
                                                          "CC.CODIGO_EMPRESA = :e) ORDER BY CC.SEQUENCIAL_CONTA_CORRENTE"),
                           {company});
    QList<CollectionAccount> out;
    for (const auto &r : rs.rows)
        out << fromRow(r);
    return out;
}

} // namespace korva::collection
