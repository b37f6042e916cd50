// Sets properties of a slip object by their path, for slips described as JSON by scripts and tests.
#include "platform/slipkit/tituloproperties.h"

#include "platform/slipkit/slipkiterror.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <cmath>
#include <functional>
#include <limits>
#include <map>

namespace korva::slipkit {

namespace {

using Setter = std::function<void(TgbTitulo &, const QJsonValue &, const QString &)>;

// Numbers are accepted as well as strings, so a code may be written without quotes, but one with
// leading zeros needs them because a JSON number cannot hold them. Null gives an empty text;
// booleans, arrays and objects are refused with the property's path.
QString text(const QJsonValue &v, const QString &path)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Below 1e15 a whole double is exact and fits qint64, so 237 gives "237" with no decimals.
        // Anything else gets four decimals: 12.5 becomes "12.5000".
        return std::fabs(d) < 1e15 && d == std::trunc(d) ? QString::number(qint64(d)) : QString::number(d, 'f', 4);
    }
    if (v.isNull())
        return {};
    throw SlipError(QStringLiteral("%1: expected a text").arg(path));
}

// Takes a whole number or a string holding one, with blanks around it ignored. Unlike text(), null
// is refused, so a property cannot be reset to 0 that way.
int integer(const QJsonValue &v, const QString &path)
{
    bool ok = false;
    int i = 0;
    if (v.isDouble()) {
        // QJsonValue::toInt gives 0 for 1.5; a fraction or a number beyond int is not an integer
        const double d = v.toDouble();
        // The range is tested before the cast because converting a double outside int's range is
        // undefined behaviour. 1.5 fails the first test, 3000000000 the second.
        ok = d == std::trunc(d) && std::fabs(d) <= std::numeric_limits<int>::max();
        i = ok ? int(d) : 0;
    } else if (v.isString()) {
        i = v.toString().trimmed().toInt(&ok);
    }
    if (!ok)
        throw SlipError(QStringLiteral("%1: expected an integer").arg(path));
    return i;
}

// Amounts come as a JSON number or as text read by Currency::fromText. Null and an empty value are
// not treated alike: null is refused here, while an empty string is left to fromText.
Currency amount(const QJsonValue &v, const QString &path)
{
    if (v.isDouble()) {
        // the same bound as the text form (13 integer digits): beyond it the four-decimal units overflow
        const double d = v.toDouble();
        // Written as a negated comparison so that NaN, for which each comparison is false, is
        // refused too.
        if (!(std::fabs(d) < 1e13))
            throw SlipError(QStringLiteral("%1: %2 is out of range for an amount").arg(path, QString::number(d)));
        return Currency(d);
    }
    if (v.isString()) {
        try {
            return Currency::fromText(v.toString());
        } catch (const SlipError &e) {
            // Currency knows nothing of the property, so its message is thrown again with the path
            // in front.
            throw SlipError(QStringLiteral("%1: %2").arg(path, e.message()));
        }
    }
    throw SlipError(QStringLiteral("%1: expected an amount as \"1234.56\"").arg(path));
}

// Null or blank text gives a null QDateTime, which for DataVencimento means a slip without due
// date. Anything else must be a valid date, with or without a time.
QDateTime dateTime(const QJsonValue &v, const QString &path)
{
    const QString s = text(v, path).trimmed();
    if (s.isEmpty())
        return {};
    // QDate's ISO reading stops after the date and would take "2025-06-15T25:00:00" as the 15th
    QDateTime dt;
    // Ten characters is the length of a plain YYYY-MM-DD, which becomes midnight of that day.
    // Longer text has to be valid as date and time together. An impossible day such as
    // "2025-02-30" gives an invalid value and is refused below.
    if (s.size() == 10)
        dt = QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0));
    else
        dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid())
        throw SlipError(QStringLiteral("%1: \"%2\" is not a date (YYYY-MM-DD)").arg(path, s));
    return dt;
}

// Compares the trimmed text with each name, case included, and returns the paired value. The
// enumerators' numeric values are not accepted: 0 becomes the text "0", which matches no name.
template <typename E>
E enumeration(const QJsonValue &v, const QString &path, std::initializer_list<std::pair<const char *, E>> names)
{
    const QString s = text(v, path).trimmed();
    for (const auto &[name, value] : names)
        if (s == QLatin1String(name))
            return value;
    QStringList all;
    for (const auto &[name, value] : names)
        all << QLatin1String(name);
    throw SlipError(QStringLiteral("%1: \"%2\" is not one of %3").arg(path, s, all.join(QStringLiteral(", "))));
}

// Each macro expands to a captureless lambda with Setter's signature. The argument is pasted after
// "t.", so it may be a nested member such as Cedente.CodigoConvenio, and a misspelt one fails to
// compile.
#define TEXT(member) [](TgbTitulo &t, const QJsonValue &v, const QString &p) { t.member = text(v, p); }
#define INT(member) [](TgbTitulo &t, const QJsonValue &v, const QString &p) { t.member = integer(v, p); }
#define AMOUNT(member) [](TgbTitulo &t, const QJsonValue &v, const QString &p) { t.member = amount(v, p); }
#define DATE(member) [](TgbTitulo &t, const QJsonValue &v, const QString &p) { t.member = dateTime(v, p); }

using PessoaOf = TgbPessoa &(*)(TgbTitulo &);

// Registers the properties that the three persons of a slip share, under the given prefix. The
// function pointer picks the person when a setter runs, so one table serves every TgbTitulo.
void addPessoa(std::map<QString, Setter> &m, const QString &prefix, PessoaOf pessoa)
{
    auto field = [&](const char *name, QString TgbPessoa::*member) {
        // The stored setter captures by value because it stays in the table long after this call
        // has returned; a reference to pessoa or member would dangle.
        m[prefix + QLatin1String(name)] = [pessoa, member](TgbTitulo &t, const QJsonValue &v, const QString &p) {
            pessoa(t).*member = text(v, p);
        };
    };
    field("NumeroCPFCGC", &TgbPessoa::NumeroCPFCGC);
    field("Nome", &TgbPessoa::Nome);
    field("RazaoSocial", &TgbPessoa::RazaoSocial);
    field("EnderecoCedente", &TgbPessoa::EnderecoCedente);
    auto address = [&](const char *name, QString TgbEndereco::*member) {
        m[prefix + QStringLiteral("Endereco.") + QLatin1String(name)] =
            [pessoa, member](TgbTitulo &t, const QJsonValue &v, const QString &p) {
                pessoa(t).Endereco.*member = text(v, p);
            };
    };
    address("Rua", &TgbEndereco::Rua);
    address("Complemento", &TgbEndereco::Complemento);
    address("Bairro", &TgbEndereco::Bairro);
    address("Cidade", &TgbEndereco::Cidade);
    address("Estado", &TgbEndereco::Estado);
    address("CEP", &TgbEndereco::CEP);
    m[prefix + QStringLiteral("TipoInscricao")] = [pessoa](TgbTitulo &t, const QJsonValue &v, const QString &p) {
        pessoa(t).TipoInscricao = enumeration<TTipoInscricao>(
            v, p, {{"tiPessoaFisica", tiPessoaFisica}, {"tiPessoaJuridica", tiPessoaJuridica}, {"tiOutro", tiOutro}});
    };
}

// The table of all accepted paths, built on the first call and constant from then on. The setters
// hold no slip of their own and write to the one passed in. A TgbTitulo member without an entry
// cannot be set by path, as is the case for TipoOcorrencia.
const std::map<QString, Setter> &setters()
{
    static const std::map<QString, Setter> all = [] {
        std::map<QString, Setter> m;
        m[QStringLiteral("LocalPagamento")] = TEXT(LocalPagamento);
        m[QStringLiteral("NossoNumero")] = TEXT(NossoNumero);
        m[QStringLiteral("NumeroDocumento")] = TEXT(NumeroDocumento);
        m[QStringLiteral("Carteira")] = TEXT(Carteira);
        m[QStringLiteral("Parcela")] = TEXT(Parcela);
        m[QStringLiteral("DataJuliana")] = TEXT(DataJuliana);
        m[QStringLiteral("Pix.Emv")] = TEXT(PixEmv);
        m[QStringLiteral("Pix.Url")] = TEXT(PixUrl);
        m[QStringLiteral("Pix.Chave")] = TEXT(PixChave);
        m[QStringLiteral("Pix.Txid")] = TEXT(PixTxid);
        m[QStringLiteral("TipoIdentificadorBoleto")] = INT(TipoIdentificadorBoleto);
        m[QStringLiteral("CobrancaRegistrada")] = INT(CobrancaRegistrada);
        m[QStringLiteral("GeraObsevacaoPadraoVariaveis")] = INT(GeraObsevacaoPadraoVariaveis);
        m[QStringLiteral("ValorDocumento")] = AMOUNT(ValorDocumento);
        m[QStringLiteral("ValorDesconto")] = AMOUNT(ValorDesconto);
        m[QStringLiteral("ValorAbatimento")] = AMOUNT(ValorAbatimento);
        m[QStringLiteral("ValorMoraJuros")] = AMOUNT(ValorMoraJuros);
        m[QStringLiteral("DescontoAbatimento")] = AMOUNT(DescontoAbatimento);
        m[QStringLiteral("DataProcessamento")] = DATE(DataProcessamento);
        m[QStringLiteral("DataDocumento")] = DATE(DataDocumento);
        m[QStringLiteral("DataVencimento")] = DATE(DataVencimento);
        m[QStringLiteral("DataDesconto")] = DATE(DataDesconto);
        m[QStringLiteral("DataAbatimento")] = DATE(DataAbatimento);
        m[QStringLiteral("AceiteDocumento")] = [](TgbTitulo &t, const QJsonValue &v, const QString &p) {
            t.AceiteDocumento = enumeration<TAceiteDocumento>(v, p, {{"adSim", adSim}, {"adNao", adNao}});
        };
        m[QStringLiteral("ImprimeComprovanteEntrega")] = [](TgbTitulo &t, const QJsonValue &v, const QString &p) {
            t.ImprimeComprovanteEntrega = enumeration<TSimNao>(v, p, {{"aSim", aSim}, {"aNao", aNao}});
        };
        m[QStringLiteral("EmissaoBoleto")] = [](TgbTitulo &t, const QJsonValue &v, const QString &p) {
            t.EmissaoBoleto =
                enumeration<TEmissaoBoleto>(v, p, {{"ebClienteEmite", ebClienteEmite}, {"ebBancoEmite", ebBancoEmite}});
        };
        m[QStringLiteral("EspecieDocumento")] = [](TgbTitulo &t, const QJsonValue &v, const QString &p) {
            t.EspecieDocumento =
                enumeration<TEspecieDocumento>(v, p,
                                               {{"edDuplicataMercantil", edDuplicataMercantil},
                                                {"edDuplicataMercantialIndicacao", edDuplicataMercantialIndicacao},
                                                {"edDuplicataServico", edDuplicataServico},
                                                {"edDuplicataServicoIndicacao", edDuplicataServicoIndicacao},
                                                {"edNotaPromissoria", edNotaPromissoria},
                                                {"edRecibo", edRecibo},
                                                {"edFatura", edFatura},
                                                {"edOutros", edOutros}});
        };
        // Replaces the whole list instead of adding to it. Each element goes through text(), so
        // null gives an empty line and a number its digits; an error names the property but not
        // the element.
        m[QStringLiteral("Instrucoes")] = [](TgbTitulo &t, const QJsonValue &v, const QString &p) {
            if (!v.isArray())
                throw SlipError(QStringLiteral("%1: expected an array of texts").arg(p));
            t.Instrucoes.clear();
            for (const QJsonValue &line : v.toArray())
                t.Instrucoes << text(line, p);
        };
        m[QStringLiteral("Cedente.CodigoConvenio")] = TEXT(Cedente.CodigoConvenio);
        m[QStringLiteral("Cedente.IdentificacaoEmpresa")] = TEXT(Cedente.IdentificacaoEmpresa);
        m[QStringLiteral("Cedente.CodigoEmpresaBanco")] = TEXT(Cedente.CodigoEmpresaBanco);
        m[QStringLiteral("Cedente.CodigoCedente")] = TEXT(Cedente.CodigoCedente);
        m[QStringLiteral("Cedente.DigitoCodigoCedente")] = TEXT(Cedente.DigitoCodigoCedente);
        m[QStringLiteral("Cedente.LinhaDigitavelRecibPagador")] = TEXT(Cedente.LinhaDigitavelRecibPagador);
        // Only a JSON boolean will do: 1 and "true" are both refused.
        m[QStringLiteral("Cedente.Cedente7posicoes")] = [](TgbTitulo &t, const QJsonValue &v, const QString &p) {
            if (!v.isBool())
                throw SlipError(QStringLiteral("%1: expected true or false").arg(p));
            t.Cedente.Cedente7posicoes = v.toBool();
        };
        m[QStringLiteral("Cedente.ContaBancaria.Banco.Codigo")] = [](TgbTitulo &t, const QJsonValue &v,
                                                                     const QString &p) {
            // The assignment runs TgbCodigoBanco's own operator, which brings the code to three
            // digits; null or blank text sets it back to "000". A code it rejects throws from
            // there.
            t.Cedente.ContaBancaria.Banco.Codigo = text(v, p);
        };
// The member's name is also turned into the last part of the path, so the two cannot differ.
// Renaming such a member therefore changes the path that existing JSON files must use.
#define ACCOUNT(name) m[QStringLiteral("Cedente.ContaBancaria." #name)] = TEXT(Cedente.ContaBancaria.name)
        ACCOUNT(CodigoAgencia);
        ACCOUNT(DigitoAgencia);
        ACCOUNT(PostoAgencia);
        ACCOUNT(NumeroConta);
        ACCOUNT(DigitoConta);
        ACCOUNT(BancoCorrespondente);
        ACCOUNT(CodigoAgenciaCorrespondente);
        ACCOUNT(DigitoAgenciaCorrespondente);
        ACCOUNT(NumeroContaCorrespondente);
        ACCOUNT(DigitoContaCorrespondente);
        ACCOUNT(CIP);
        ACCOUNT(TipoConta);
        ACCOUNT(UsoBanco);
        ACCOUNT(TipoContrato);
        ACCOUNT(NumeroContrato);
        ACCOUNT(DigitoContrato);
        ACCOUNT(BoletoResponsabilidade);
        ACCOUNT(Modalidade);
#undef ACCOUNT
        // These two are integers, so ACCOUNT, which stores texts, does not fit them.
        m[QStringLiteral("Cedente.ContaBancaria.ImprimirDigitoBoleto")] =
            INT(Cedente.ContaBancaria.ImprimirDigitoBoleto);
        m[QStringLiteral("Cedente.ContaBancaria.NossoNumeroRegraPadrao")] =
            INT(Cedente.ContaBancaria.NossoNumeroRegraPadrao);
        // A TgbCedente is a TgbPessoa, so all three lambdas can return the base type. Account
        // paths exist for Cedente alone: "Sacado.ContaBancaria.NumeroConta" is an unknown property
        // although the member exists.
        addPessoa(m, QStringLiteral("Cedente."), [](TgbTitulo &t) -> TgbPessoa & { return t.Cedente; });
        addPessoa(m, QStringLiteral("Sacado."), [](TgbTitulo &t) -> TgbPessoa & { return t.Sacado; });
        addPessoa(m, QStringLiteral("SacadoAvalista."), [](TgbTitulo &t) -> TgbPessoa & { return t.SacadoAvalista; });
        return m;
    }();
    return all;
}

} // namespace

// The path is looked up whole and case-sensitively; the dots are part of the key and no nested
// object is walked. {"Cedente.Nome": "X"} works, while {"Cedente": {"Nome": "X"}} fails on the
// unknown property "Cedente".
void setTituloProperty(TgbTitulo &titulo, const QString &path, const QJsonValue &value)
{
    const auto it = setters().find(path);
    if (it == setters().end())
        throw SlipError(QStringLiteral("unknown slip property \"%1\"").arg(path));
    it->second(titulo, value, path);
}

// Runs in the key order of QJsonObject, not that of the document, which is harmless because no two
// setters write the same member. If one throws, the properties set before it stay set.
void setTituloProperties(TgbTitulo &titulo, const QJsonObject &object)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        setTituloProperty(titulo, it.key(), it.value());
}

namespace {

// The first property named twice in the document's top-level object, or empty. The JSON reader keeps the
// last of two values silently; a slip with two amounts is refused instead of guessed at.
QString duplicatedProperty(const QByteArray &json)
{
    QSet<QString> seen;
    // Counts the open objects and arrays, so depth 1 is inside the outermost object. The scan
    // relies on the caller having parsed the text first: in valid JSON it only has to tell
    // brackets and strings from the rest.
    int depth = 0;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char ch = json.at(i);
        if (ch == '{' || ch == '[') {
            ++depth;
        } else if (ch == '}' || ch == ']') {
            --depth;
        } else if (ch == '"') {
            const qsizetype start = i;
            // Steps to the closing quote, jumping over the character after a backslash so that an
            // escaped quote does not end the string. Brackets inside strings are passed here and
            // never reach the depth count.
            for (++i; i < json.size() && json.at(i) != '"'; ++i)
                if (json.at(i) == '\\')
                    ++i;
            qsizetype next = i + 1;
            while (next < json.size() && QChar::isSpace(uchar(json.at(next))))
                ++next;
            // A string followed by a colon is a key, otherwise a value. In
            // {"Carteira":"17","Carteira":"18"} the first key is stored, "17" is passed over
            // because a comma follows, and the second key is returned.
            if (depth == 1 && next < json.size() && json.at(next) == ':') {
                // the key decoded as JSON decodes it, escapes and all
                const QJsonArray key = QJsonDocument::fromJson("[" + json.mid(start, i - start + 1) + "]").array();
                const QString name = key.isEmpty() ? QString() : key.first().toString();
                if (seen.contains(name))
                    return name;
                seen.insert(name);
            }
        }
    }
    return {};
}

} // namespace

// Checks the syntax, then the outer object, then repeated names, and only then sets properties.
// What the JSON does not mention keeps TgbTitulo's defaults. origin serves only the messages of
// these checks; errors from the setters name the property instead.
TgbTitulo parseTituloJson(const QByteArray &json, const QString &origin)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw SlipError(
            QStringLiteral("%1: invalid JSON at offset %2: %3").arg(origin).arg(error.offset).arg(error.errorString()));
    if (!doc.isObject())
        throw SlipError(QStringLiteral("%1: expected one JSON object of slip properties").arg(origin));
    // Works on the raw bytes because the parsed document has already dropped the earlier of two
    // values. It must come after the syntax check, on which the scan depends.
    if (const QString twice = duplicatedProperty(json); !twice.isEmpty())
        throw SlipError(QStringLiteral("%1: property \"%2\" is given twice").arg(origin, twice));
    // Filled as a local object, so a property that is refused leaves the caller with an exception
    // and no half-filled slip.
    TgbTitulo titulo;
    setTituloProperties(titulo, doc.object());
    return titulo;
}

// The file's path is passed on as the origin, so syntax errors and repeated names are reported
// with the file they came from.
TgbTitulo readTituloJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SlipError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return parseTituloJson(file.readAll(), path);
}

// The paths come out sorted, as the map keeps them, and are exactly those setTituloProperty
// accepts, since both read the same table.
QStringList tituloPropertyPaths()
{
    QStringList paths;
    for (const auto &[path, setter] : setters())
        paths << path;
    return paths;
}

} // namespace korva::slipkit
