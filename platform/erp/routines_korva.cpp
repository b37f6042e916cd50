// Routines of the KORVA schema: the session package (company, permissions), national settings,
// roles, the error-message function and SO_NUMERO.
#include "platform/erp/erp.h"
#include "platform/erp/routinehelpers.h"
#include "platform/errors.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <sodium.h>

namespace korva::erp {

using korva::db::Connection;
using namespace detail;

namespace {

// Key of the current company in the connection's state. set_empresa and get_empresa must share it,
// and each connection keeps its own value.
const QString kEmpresa = QStringLiteral("pkg_korva.empresa");

// The column name is put into the SQL text because a bind variable cannot stand for a column; pass
// only fixed names from the code, as the registrations below do.
QVariant permission(Connection &c, const char *column)
{
    const QVariant v = scalar(
        c, QStringLiteral("SELECT %1 FROM KORVA.USUARIO_PERMISSAO WHERE USERNAME = :u").arg(QLatin1String(column)),
        {c.userName().trimmed().toUpper()});
    // A null flag reads as 0.0, so callers get a number and need no null check.
    return isNull(v) ? QVariant(0.0) : QVariant(num(v));
}

// The user text inside an application error: from after "ORA-20nnn: " up to the next ORA- line.
QString applicationText(const QString &message)
{
    static const QRegularExpression appError(QStringLiteral("ORA-20\\d{3}:\\s*"));
    const auto m = appError.match(message);
    if (!m.hasMatch())
        return {};
    // For "ORA-20021: Banco 5 não cadastrado." followed by a line starting "ORA-06512:", the text
    // starts after the first code and its spaces and is cut before that line, leaving "Banco 5 não
    // cadastrado."
    QString text = message.mid(m.capturedEnd());
    static const QRegularExpression nextOra(QStringLiteral("\\n\\s*ORA-\\d{5}"));
    const auto n = nextOra.match(text);
    if (n.hasMatch())
        text = text.left(n.capturedStart());
    return text.trimmed();
}

// Looks for the friendliest text in three steps: the application's own text, then the first
// matching row of the message table, then the message unchanged. A non-null message therefore
// never loses its content for want of a match.
QVariant mensagemErro(Connection &c, const QVariantList &a)
{
    if (isNull(a.value(0)))
        return {};
    const QString message = a.value(0).toString();
    const QString app = applicationText(message);
    if (!app.isEmpty())
        return app;
    const auto rs =
        c.exec(QStringLiteral("SELECT PADRAO, MENSAGEM FROM KORVA.MENSAGEM_ERRO ORDER BY ID_MENSAGEM_ERRO"));
    // The lowest ID_MENSAGEM_ERRO wins, so a specific pattern needs a lower id than a general one
    // that also matches. An empty PADRAO is contained in every message and ends the search.
    for (const auto &r : rs.rows)
        if (message.contains(r.at(0).toString(), Qt::CaseInsensitive))
            return r.at(1).toString();
    return message;
}

// A role's password is stored as Argon2id (libsodium's crypto_pwhash): SAL holds
// "argon2id:OPSLIMIT:MEMLIMIT_KIB:SALT_HEX" and SENHA_HASH the 32-byte key in hex, so both fit the columns
// that held the earlier form, one SHA-256 of salt and password (a bare hex SAL), which a logon upgrades.
const QLatin1String kArgon2id("argon2id:");

// Used both to create a key and to check one, so equal inputs must lead to equal keys. Memory is
// given in KiB and multiplied to bytes here.
QByteArray argon2id(const QByteArray &password, const QByteArray &salt, unsigned long long ops, size_t memKib)
{
    QByteArray key(32, Qt::Uninitialized);
    // The salt's size is tested before the call because crypto_pwhash reads exactly
    // crypto_pwhash_SALTBYTES from the pointer. A failure, such as too little memory, throws
    // instead of passing for a wrong password.
    if (sodium_init() < 0 || salt.size() != crypto_pwhash_SALTBYTES ||
        crypto_pwhash(reinterpret_cast<unsigned char *>(key.data()), size_t(key.size()), password.constData(),
                      size_t(password.size()), reinterpret_cast<const unsigned char *>(salt.constData()), ops,
                      memKib * 1024, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw DatabaseError(QStringLiteral("ORA-04030: out of process memory while hashing a role password"));
    return key;
}

bool passwordMatches(const QString &storedSalt, const QString &storedHash, const QString &given)
{
    QByteArray expected = QByteArray::fromHex(storedHash.toLatin1()), got;
    if (storedSalt.startsWith(kArgon2id)) {
        // After the prefix come three parts: "argon2id:2:65536:" and a hex salt give 2 passes,
        // 65536 KiB (64 MiB) and the salt. value() returns an empty string for a missing part,
        // which then fails to convert.
        const QStringList p = storedSalt.mid(kArgon2id.size()).split(QLatin1Char(':'));
        bool okOps = false, okMem = false;
        const qulonglong ops = p.value(0).toULongLong(&okOps);
        const qulonglong memKib = p.value(1).toULongLong(&okMem);
        // limits as libsodium takes them: a damaged row must not make a logon hash for hours
        if (p.size() != 3 || !okOps || !okMem || ops < crypto_pwhash_OPSLIMIT_MIN || ops > 16 || memKib < 8 ||
            memKib > 1024 * 1024)
            return false;
        got = argon2id(given.toUtf8(), QByteArray::fromHex(p.at(2).toLatin1()), ops, size_t(memKib));
    } else {
        got = QCryptographicHash::hash((storedSalt + given).toUtf8(), QCryptographicHash::Sha256);
    }
    // The sizes are compared first because sodium_memcmp reads the same number of bytes from both
    // buffers. Its running time does not depend on where the bytes differ.
    return got.size() == expected.size() &&
           sodium_memcmp(got.constData(), expected.constData(), size_t(got.size())) == 0;
}

QVariant setRole(Connection &c, const QVariantList &a)
{
    const QString role = a.value(0).toString().trimmed().toUpper();
    const QVariantHash r = row(c, QStringLiteral("SELECT SAL, SENHA_HASH FROM KORVA.PAPEL WHERE NOME = :n"), {role});
    if (r.isEmpty())
        throw DatabaseError(QStringLiteral("ORA-01919: role '%1' does not exist").arg(role));
    const QString hash = r.value(QStringLiteral("SENHA_HASH")).toString();
    const QString salt = r.value(QStringLiteral("SAL")).toString();
    // A role with no SENHA_HASH is granted without looking at the password argument.
    if (!hash.isEmpty()) {
        const QString given = a.value(1).toString();
        if (given.isEmpty() || !passwordMatches(salt, hash, given))
            throw DatabaseError(QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role));
        // The earlier form can be replaced only here, where the plain password is at hand and has
        // just been matched.
        if (!salt.startsWith(kArgon2id)) {
            const QStringList upgraded = hashedRolePassword(given);
            try {
                c.exec(QStringLiteral("UPDATE KORVA.PAPEL SET SAL = :s, SENHA_HASH = :h WHERE NOME = :n"),
                       {upgraded.at(0), upgraded.at(1), role});
            } catch (const DatabaseError &) {
                // a database opened read-only (or busy now) keeps the old form until a logon that can write
            }
        }
    }
    // Set last, so that a missing role or a wrong password throws first and leaves the
    // connection's previous role in place.
    c.state().insert(QStringLiteral("role"), role);
    return {};
}

// Changes only what the table supplies: an absent, empty or too short value leaves the
// connection's setting as it was, and other parameter names are ignored.
QVariant setNlsParameters(Connection &c, const QVariantList &)
{
    const auto rs = c.exec(QStringLiteral("SELECT PARAMETRO, VALOR FROM KORVA.NLS_PARAMETRO"));
    for (const auto &r : rs.rows) {
        const QString name = r.at(0).toString().toUpper();
        const QString value = r.at(1).toString();
        if (name == QLatin1String("NLS_NUMERIC_CHARACTERS") && value.size() >= 2) {
            // The first character is the decimal separator and the second the group separator:
            // ",." reads 1.234,56.
            c.nls().decimalSeparator = value.at(0);
            c.nls().groupSeparator = value.at(1);
        } else if (name == QLatin1String("NLS_DATE_FORMAT") && !value.isEmpty()) {
            c.nls().dateFormat = value;
        }
    }
    return {};
}

QVariant soNumero(Connection &, const QVariantList &a)
{
    if (isNull(a.value(0)))
        return {};
    QString digits;
    // Compares with '0' to '9' because QChar::isDigit also accepts the digits of other scripts.
    // "012.345-6" gives "0123456", with its leading zero kept since the result is text.
    for (QChar ch : a.value(0).toString())
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            digits += ch;
    // Text without a digit gives null, not an empty string.
    return digits.isEmpty() ? QVariant() : QVariant(digits);
}

} // namespace

// Returns the SAL value and then the SENHA_HASH value, the order setRole binds them in. The salt
// is random, so two calls with the same password give different pairs.
QStringList hashedRolePassword(const QString &password)
{
    if (sodium_init() < 0)
        throw DatabaseError(QStringLiteral("ORA-04030: the password hashing library cannot start"));
    QByteArray salt(crypto_pwhash_SALTBYTES, Qt::Uninitialized);
    randombytes_buf(salt.data(), size_t(salt.size()));
    const unsigned long long ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t memKib = crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
    // The costs are stored beside the salt and read back at each check, so raising them here
    // leaves existing rows valid. They must stay within the limits passwordMatches accepts, 16
    // passes and 1 GiB, or the new rows would never match.
    return {kArgon2id + QStringLiteral("%1:%2:").arg(ops).arg(memKib) + QString::fromLatin1(salt.toHex()),
            QString::fromLatin1(argon2id(password.toUtf8(), salt, ops, memKib).toHex())};
}

namespace detail {

void registerKorvaRoutines()
{
    addReader(QStringLiteral("korva.pkg_korva.set_empresa"), 1, 1, [](Connection &c, const QVariantList &a) {
        // A null argument clears the company instead of storing 0.
        c.state().insert(kEmpresa, isNull(a.value(0)) ? QVariant() : QVariant(num(a.value(0))));
        return QVariant();
    });
    addReader(QStringLiteral("korva.pkg_korva.get_empresa"), 0, 0,
                 [](Connection &c, const QVariantList &) { return c.state().value(kEmpresa); });
    addReader(QStringLiteral("korva.pkg_korva.get_no_insert"), 0, 0,
                 [](Connection &c, const QVariantList &) { return permission(c, "NO_INSERT"); });
    addReader(QStringLiteral("korva.pkg_korva.get_no_update"), 0, 0,
                 [](Connection &c, const QVariantList &) { return permission(c, "NO_UPDATE"); });
    addReader(QStringLiteral("korva.pkg_korva.get_no_delete"), 0, 0,
                 [](Connection &c, const QVariantList &) { return permission(c, "NO_DELETE"); });
    addReader(QStringLiteral("korva.permissao_empresa"), 1, 1, [](Connection &c, const QVariantList &a) {
        // The name is trimmed and upper-cased as in permission(), so USERNAME must be stored in
        // upper case in both tables.
        const QVariant v = scalar(c,
                                  QStringLiteral("SELECT COUNT(1) FROM KORVA.USUARIO_EMPRESA "
                                                 "WHERE USERNAME = :u AND CODIGO_EMPRESA = :e"),
                                  {c.userName().trimmed().toUpper(), num(a.value(0), -1)});
        return QVariant(num(v) > 0 ? 1.0 : 0.0);
    });
    addReader(QStringLiteral("korva.set_nls_parameters"), 0, 0, setNlsParameters);
    // The password is optional because a role may have none; setRole refuses an empty one when a
    // hash is stored.
    addReader(QStringLiteral("korva.set_role"), 1, 2, setRole);
    addReader(QStringLiteral("korva.pkg_erro.mensagem_erro"), 1, 1, mensagemErro);
    addReader(QStringLiteral("korva.so_numero"), 1, 1, soNumero);
}

} // namespace detail

void registerRoutines()
{
    detail::registerKorvaRoutines();
    detail::registerFaturaRoutines();
    detail::registerFinanceiroRoutines();
}

} // namespace korva::erp
