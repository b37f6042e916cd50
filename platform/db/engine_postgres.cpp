// The PostgreSQL engine over libpq: one server session, its prepared statements, and the errors in the
// layer's words.
#include "platform/db/engine_postgres.h"
#include "platform/db/connection.h"
#include "platform/db/oraformat.h"
#include "platform/db/oradate.h"
#include "platform/errors.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <libpq-fe.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace korva::db {

namespace {

// Type OIDs are fixed in every cluster (pg_type.dat); the server headers that name them are not needed.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700, kText = 25,
              kUnknown = 705;

// The type a bound value asks for where the server found no type of its own: numbers and dates keep theirs
// instead of being read as text with the session's national settings. 0: the value has none to give.
Oid typeOfValue(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return kNumeric;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return kTimestamp;
    default:
        return 0;
    }
}

// How a result column's text is read.
enum class Kind { Integer, Float, Numeric, Bool, Blob, Date, Text };

Kind kindOf(Oid type)
{
    switch (type) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        return Kind::Integer;
    case kFloat4:
    case kFloat8:
        return Kind::Float;
    case kNumeric:
        return Kind::Numeric;
    case kBool:
        return Kind::Bool;
    case kBytea:
        return Kind::Blob;
    case kDate:
    case kTimestamp:
    case kTimestampTz:
        return Kind::Date;
    default:
        return Kind::Text;
    }
}

struct ResultFree
{
    void operator()(PGresult *r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

bool succeeded(const PGresult *r)
{
    const ExecStatusType s = PQresultStatus(r);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_EMPTY_QUERY;
}

// lock_not_available, serialization_failure, deadlock_detected: another session holds what this one needs.
bool isLockState(const char *state)
{
    return state && (qstrcmp(state, "55P03") == 0 || qstrcmp(state, "40001") == 0 || qstrcmp(state, "40P01") == 0);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isWordStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

bool isWordChar(char c)
{
    return isWordStart(c) || isDigit(c) || c == '$';
}

// --- ?N placeholders -------------------------------------------------------------------------------

// The end of the quoted text that starts at `i` with `quote`, a doubled quote standing for itself.
qsizetype quotedEnd(const QByteArray &sql, qsizetype i, char quote, bool backslashEscapes)
{
    const qsizetype n = sql.size();
    qsizetype end = i + 1;
    while (end < n) {
        if (backslashEscapes && sql[end] == '\\') {
            end += 2;
        } else if (sql[end] == quote) {
            if (end + 1 < n && sql[end + 1] == quote)
                end += 2;
            else
                return end + 1;
        } else {
            ++end;
        }
    }
    return n;
}

// The end of the /* */ comment that starts at `i`; they nest.
qsizetype commentEnd(const QByteArray &sql, qsizetype i)
{
    const qsizetype n = sql.size();
    qsizetype end = i + 2;
    for (int depth = 1; end < n && depth > 0;) {
        if (sql[end] == '/' && end + 1 < n && sql[end + 1] == '*') {
            ++depth;
            end += 2;
        } else if (sql[end] == '*' && end + 1 < n && sql[end + 1] == '/') {
            --depth;
            end += 2;
        } else {
            ++end;
        }
    }
    return std::min(end, n);
}

// The end of the $tag$ ... $tag$ string that starts at `i`, or -1 when `i` starts none ($1, a lone $).
qsizetype dollarQuoteEnd(const QByteArray &sql, qsizetype i)
{
    const qsizetype n = sql.size();
    qsizetype j = i + 1;
    if (j < n && isWordStart(sql[j]))
        while (j < n && isWordChar(sql[j]) && sql[j] != '$')
            ++j;
    if (j >= n || sql[j] != '$')
        return -1;
    const QByteArray tag = sql.mid(i, j - i + 1);
    const qsizetype close = sql.indexOf(tag, j + 1);
    return close < 0 ? n : close + tag.size();
}

// ?1, ?2 ... become $1, $2 ... where the server reads SQL: not in literals, quoted names or comments.
// A ? followed by no digit (the jsonb operators) stays. Every occurrence gets a place of its own, so that
// a value used twice (a column's value and a select item, say) gets each context's type; `sources` tells
// which ?N each place takes its value from (0-based).
QByteArray withDollarPlaceholders(const QByteArray &sql, std::vector<int> *sources)
{
    QByteArray out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const char c = sql[i];
        qsizetype end = i + 1;  // [i, end) is copied as it stands
        if (c == '\'') {
            // E'...' takes backslash escapes; standard_conforming_strings is on for the others
            const bool escapes = i > 0 && (sql[i - 1] == 'E' || sql[i - 1] == 'e') && (i < 2 || !isWordChar(sql[i - 2]));
            end = std::min(quotedEnd(sql, i, '\'', escapes), n);
        } else if (c == '"') {
            end = quotedEnd(sql, i, '"', false);
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            end = sql.indexOf('\n', i);
            end = end < 0 ? n : end + 1;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            end = commentEnd(sql, i);
        } else if (c == '$') {
            end = std::max(dollarQuoteEnd(sql, i), end);
        } else if (c == '?' && i + 1 < n && isDigit(sql[i + 1])) {
            while (end < n && isDigit(sql[end]))
                ++end;
            sources->push_back(QByteArray(sql.constData() + i + 1, end - i - 1).toInt() - 1);
            out += '$' + QByteArray::number(qsizetype(sources->size()));
            i = end;
            continue;
        } else if (isWordChar(c)) {
            // a word or number whole: a $ inside a name starts no quote
            while (end < n && isWordChar(sql[end]))
                ++end;
        }
        out.append(sql.constData() + i, end - i);
        i = end;
    }
    return out;
}

// --- binds ---------------------------------------------------------------------------------------

// A date as timestamp(0) text; a null QByteArray (NULL) when invalid.
QByteArray timestampText(const QDate &d, const QTime &t)
{
    if (!d.isValid())
        return {};
    return (d.toString(u"yyyy-MM-dd") + QLatin1Char(' ') + t.toString(u"HH:mm:ss")).toLatin1();
}

// A bound value as the server receives it; a null QByteArray binds NULL. `format` becomes 1 where the
// bytes go as they are (a bytea parameter).
// A column's type in Oracle's words, as the schema wrote it before the translation gave it the server's
// ("NUMERIC(15,2)" is NUMBER(15,2), "CHARACTER VARYING(60)" VARCHAR2(60), a timestamp DATE, text CLOB,
// bytea BLOB); any other type as the server names it.
QByteArray oracleType(const QByteArray &server)
{
    const qsizetype open = server.indexOf('(');
    const QByteArray base = (open < 0 ? server : server.left(open)).trimmed();
    const QByteArray size = open < 0 ? QByteArray() : server.mid(open, server.indexOf(')', open) - open + 1);
    if (base == "NUMERIC")
        return "NUMBER" + size;
    if (base == "CHARACTER VARYING")
        return "VARCHAR2" + size;
    if (base.startsWith("TIMESTAMP") || base == "DATE")
        return "DATE";
    if (base == "TEXT")
        return "CLOB";
    if (base == "BYTEA")
        return "BLOB";
    return server;
}

// The Oracle error a constraint's refusal is, ahead of the server's own words: the module's error texts
// (KORVA.MENSAGEM_ERRO) know the ORA- codes.
QString oracleCode(const char *sqlState, const QString &message)
{
    const QByteArrayView state(sqlState ? sqlState : "");
    if (state == "23505")
        return QStringLiteral("ORA-00001: ");
    if (state == "23502")
        return QStringLiteral("ORA-01400: ");
    if (state == "23503")  // a child row left without its parent, or a parent deleted under its children
        return message.startsWith(QLatin1String("update or delete")) ? QStringLiteral("ORA-02292: ") : QStringLiteral("ORA-02291: ");
    return {};
}

// The server folds unquoted names to lower case, Oracle (and so the module) to upper case: a name the
// server folded reads as Oracle's. A name with upper case in it was quoted and stays.
QString oracleCase(const QString &name)
{
    for (const QChar ch : name)
        if (!(ch.isDigit() || ch == QLatin1Char('_') || ch == QLatin1Char('$') || ch == QLatin1Char('#')
              || (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))))
            return name;
    return name.toUpper();
}

bool isNumberType(Oid type)
{
    return type == kNumeric || type == kInt2 || type == kInt4 || type == kInt8 || type == kFloat4 || type == kFloat8;
}

bool isWholeType(Oid type)
{
    return type == kInt2 || type == kInt4 || type == kInt8;
}

bool isWhole(const QVariant &v)
{
    if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float)
        return true;
    const double d = v.toDouble();
    return std::isfinite(d) && d == std::trunc(d);
}

bool isDateType(Oid type)
{
    return type == kTimestamp || type == kTimestampTz || type == kDate;
}

// Text bound where the server expects a number or a date is read with the session's national settings, as
// Oracle converts it. A number those settings do not read goes as it is, for the server to read or refuse;
// a date must be in the session's format (or ISO's), or it is refused as Oracle refuses it.
std::optional<QByteArray> convertedText(const QString &text, Oid type, const NlsSettings &nls)
{
    if (isNumberType(type)) {
        if (const auto n = parseNumber(text, nls))
            return QByteArray::number(*n, 'g', QLocale::FloatingPointShortest);
    } else if (isDateType(type)) {
        for (const QString &mask : {nls.dateFormat, nls.dateFormat + QStringLiteral(" HH24:MI:SS"),
                                    QStringLiteral("YYYY-MM-DD HH24:MI:SS"), QStringLiteral("YYYY-MM-DD")})
            if (const auto d = parseDate(text, mask); d && d->isValid())
                return timestampText(d->date(), d->time());
        throw DatabaseError(QStringLiteral("ORA-01861: literal does not match format string"));
    }
    return std::nullopt;
}

QByteArray parameter(const QVariant &v, Oid type, const NlsSettings &nls, int *format)
{
    *format = 0;
    if (!v.isValid() || v.isNull())
        return {};
    // The layer's own dates are day numbers (a row read back, a routine's result): where the server expects
    // a date, a number is one.
    if ((type == kTimestamp || type == kTimestampTz || type == kDate)
        && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)) {
        const QDateTime dt = fromOraDate(v.toDouble());
        return dt.isValid() ? timestampText(dt.date(), dt.time()) : QByteArray();
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // the shortest text that reads back as the same double: an unconstrained NUMERIC column then
        // holds 0.1 and not 0.10000000000000001
        return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Bool:
        return v.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
        return QByteArray::number(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return QByteArray::number(v.toULongLong());
    case QMetaType::QDate:
        return timestampText(v.toDate(), QTime(0, 0));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.isValid() ? timestampText(dt.date(), dt.time()) : QByteArray();
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        if (b.isEmpty())
            return {};
        if (type == kBytea)
            *format = 1;
        return b;
    }
    default: {
        const QString s = v.toString();
        if (s.isEmpty())
            return {};  // Oracle: the empty string is NULL
        if (const auto converted = convertedText(s, type, nls))
            return *converted;
        return s.toUtf8();
    }
    }
}

// --- cells ---------------------------------------------------------------------------------------

double decimal(QByteArrayView t)
{
    bool ok = false;
    const double v = QByteArray::fromRawData(t.data(), t.size()).toDouble(&ok);
    if (ok)
        return v;
    if (t == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (t == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    return t == "NaN" ? std::numeric_limits<double>::quiet_NaN() : 0.0;
}

std::optional<qint64> wholeNumber(QByteArrayView t)
{
    bool ok = false;
    const qint64 v = QByteArray::fromRawData(t.data(), t.size()).toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

qint64 truncated(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

// The ISO text (DateStyle ISO) of a date, timestamp or timestamptz -> day number. A timestamptz's offset
// is dropped: its wall-clock time in the session's zone is the date the layer keeps.
double dayNumber(QByteArrayView t)
{
    if (t == "infinity")
        return std::numeric_limits<double>::infinity();
    if (t == "-infinity")
        return -std::numeric_limits<double>::infinity();
    qsizetype i = 0;
    const auto digits = [&](int most) {
        qint64 v = 0;
        for (int k = 0; k < most && i < t.size() && isDigit(t[i]); ++k, ++i)
            v = v * 10 + (t[i] - '0');
        return v;
    };
    const auto skip = [&](char c) {
        const bool here = i < t.size() && t[i] == c;
        i += here ? 1 : 0;
        return here;
    };
    qint64 year = digits(9);
    bool ok = skip('-');
    const qint64 month = digits(2);
    ok = ok && skip('-');
    const qint64 day = digits(2);
    qint64 us = 0;
    if (skip(' ') && i < t.size() && isDigit(t[i])) {
        const qint64 h = digits(2);
        skip(':');
        const qint64 m = digits(2);
        skip(':');
        const qint64 s = digits(2);
        qint64 fraction = 0;
        if (skip('.')) {
            const qsizetype start = i;
            fraction = digits(6);
            for (qsizetype k = i - start; k < 6; ++k)
                fraction *= 10;
        }
        us = ((h * 60 + m) * 60 + s) * 1000000 + fraction;
    }
    if (t.endsWith(" BC"))
        year = -year;  // QDate has no year 0 either: 1 BC is -1
    const QDate d{int(year), int(month), int(day)};
    if (!ok || !d.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    // whole microseconds over a day's: the same double toOraDate gives for whole milliseconds
    return toOraDate(d) + double(us) / 86400000000.0;
}

bool isEmptyBytea(QByteArrayView t)
{
    return t.isEmpty() || t == "\\x";
}

// The text of a connection string or URI as a message may show it, and the passwords in it (as written
// and decoded), for taking out of libpq's own words too.
struct Redacted
{
    QString shown;
    QStringList secrets;
};

Redacted redact(const QString &conninfo)
{
    // postgresql://user:password@... : libpq takes the credentials up to the first @ before any /
    static const QRegularExpression credentials(QStringLiteral("^(postgres(?:ql)?://[^@/:]*):([^@/]*)@"),
                                                QRegularExpression::CaseInsensitiveOption);
    // password=... in a URI's query or among key=value pairs
    static const QRegularExpression keyword(QStringLiteral("(password\\s*=\\s*)('(?:[^'\\\\]|\\\\.)*'|[^&\\s]*)"),
                                            QRegularExpression::CaseInsensitiveOption);
    Redacted r{conninfo, {}};
    if (const auto m = credentials.match(conninfo); m.hasMatch()) {
        r.secrets << m.captured(2);
        r.shown.replace(m.capturedStart(0), m.capturedLength(0), m.captured(1) + QLatin1Char('@'));
    }
    for (auto it = keyword.globalMatch(conninfo); it.hasNext();)
        r.secrets << it.next().captured(2);
    r.shown.replace(keyword, QStringLiteral("\\1***"));
    for (qsizetype i = 0, n = r.secrets.size(); i < n; ++i)
        r.secrets << QUrl::fromPercentEncoding(r.secrets.at(i).toUtf8());
    char *error = nullptr;
    if (PQconninfoOption *options = PQconninfoParse(conninfo.toUtf8().constData(), &error)) {
        for (const PQconninfoOption *o = options; o->keyword; ++o)
            if (qstrcmp(o->keyword, "password") == 0 && o->val)
                r.secrets << QString::fromUtf8(o->val);
        PQconninfoFree(options);
    }
    PQfreemem(error);
    r.secrets.removeAll(QString());
    // longest first, so that a password inside another is not left half shown
    std::sort(r.secrets.begin(), r.secrets.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return r;
}

QString withoutSecrets(QString text, const QStringList &secrets)
{
    for (const QString &s : secrets)
        text.replace(s, QStringLiteral("***"));
    return text;
}

QString connectFailure(const QString &conninfo, const QString &why)
{
    const Redacted r = redact(conninfo);
    return withoutSecrets(QStringLiteral("Cannot connect to database %1: %2").arg(r.shown, why), r.secrets);
}

} // namespace

QString shownServerName(const QString &conninfo)
{
    const Redacted r = redact(conninfo);
    return withoutSecrets(r.shown, r.secrets);
}

bool serverNameHasPassword(const QString &conninfo)
{
    return !redact(conninfo).secrets.isEmpty();
}

namespace {

// A table's column: the key of the declared-type cache.
quint64 columnKey(Oid table, int number)
{
    return quint64(table) << 16 | quint16(number);
}

} // namespace

// --- the session -----------------------------------------------------------------------------------

struct PostgresEngine::Link
{
    PGconn *conn = nullptr;
    int lockTimeoutMs = 5000;               // the layer's default until the connection sets its own
    bool timeoutSetInTransaction = false;   // a rollback takes the SET back: it is made again then
    quint64 lastStatement = 0;
    std::vector<QByteArray> unreleased;     // statements an aborted transaction kept from DEALLOCATE
    QHash<quint64, QByteArray> declaredTypes;
    QSet<QString> dateColumns;
    bool dateColumnsRead = false;
    NlsSettings nls;                        // how bound text becomes a number or a date
    quint64 rollbacks = 0;                  // ROLLBACKs seen (to a savepoint too)

    ~Link() { close(); }

    void close()
    {
        if (conn)
            PQfinish(conn);
        conn = nullptr;
    }

    PGconn *connection() const
    {
        if (!conn)
            throw DatabaseError(QStringLiteral("The database connection is closed"));
        return conn;
    }

    bool inTransaction() const
    {
        const PGTransactionStatusType s = conn ? PQtransactionStatus(conn) : PQTRANS_UNKNOWN;
        return s == PQTRANS_INTRANS || s == PQTRANS_INERROR;
    }

    DatabaseError error(const PGresult *r) const
    {
        if (r && isLockState(PQresultErrorField(r, PG_DIAG_SQLSTATE)))
            return DatabaseError(lockedMessage(lockTimeoutMs));
        // Oracle's words where the module or a user meets the failure as Oracle reports it
        const QByteArrayView state(
            r && PQresultErrorField(r, PG_DIAG_SQLSTATE) ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : "");
        if (state == "22012")
            return DatabaseError(QStringLiteral("ORA-01476: divisor is equal to zero"));
        if (state == "25006")
            return DatabaseError(readOnlyRefusal());
        const char *primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        QString text = QString::fromUtf8(primary ? primary : conn ? PQerrorMessage(conn) : "").trimmed();
        if (text.isEmpty())
            text = QStringLiteral("The database server did not answer");
        return DatabaseError(oracleCode(r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr, text) + text);
    }

    Result exec(const QByteArray &sql)
    {
        Result r(PQexec(connection(), sql.constData()));
        if (!succeeded(r.get()))
            throw error(r.get());
        noteCommand(r.get());
        return r;
    }

    void execQuietly(const QByteArray &sql) noexcept
    {
        try {
            exec(sql);
        } catch (...) {
        }
    }

    // A catalog query with text parameters (no value ever spliced into the SQL).
    Result query(const char *sql, const std::vector<QByteArray> &params = {})
    {
        std::vector<const char *> values;
        for (const QByteArray &p : params)
            values.push_back(p.constData());
        Result r(PQexecParams(connection(), sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
        if (!succeeded(r.get()))
            throw error(r.get());
        return r;
    }

    void applyLockTimeout()
    {
        // PostgreSQL's 0 waits for ever; the layer's 0 means not waiting, so the shortest wait stands for it
        exec("SET lock_timeout = " + QByteArray::number(std::max(1, lockTimeoutMs)));
    }

    // Keeps the caches and the session's settings true to what a command did.
    void noteCommand(PGresult *r)
    {
        const QByteArrayView tag(PQcmdStatus(r));
        const bool rolledBack = tag == "ROLLBACK";  // also ROLLBACK TO SAVEPOINT, and a COMMIT an error turned
        if (rolledBack || tag.startsWith("CREATE") || tag.startsWith("ALTER") || tag.startsWith("DROP")) {
            declaredTypes.clear();
            dateColumnsRead = false;
        }
        if (rolledBack)
            ++rollbacks;
        if (rolledBack && timeoutSetInTransaction)
            applyLockTimeout();
        if (PQtransactionStatus(conn) == PQTRANS_IDLE)
            timeoutSetInTransaction = false;
    }

    void release(const QByteArray &statement) noexcept
    {
        if (!conn)
            return;
        // an aborted transaction refuses every command: the statement goes once the transaction has ended
        if (PQtransactionStatus(conn) == PQTRANS_INERROR)
            unreleased.push_back(statement);
        else
            execQuietly("DEALLOCATE " + statement);
    }

    QByteArray nextStatementName() { return "korva_" + QByteArray::number(++lastStatement); }

    // Prepares `sql` as `name` with the given parameter types (0: the server's choice). Inside a transaction
    // a refused statement must not spoil it, so the attempt has a savepoint of its own. Returns the
    // server's answer, refusal included.
    Result tryPrepare(const QByteArray &name, const QByteArray &sql, const std::vector<Oid> &types)
    {
        const bool guarded = inTransaction();
        if (guarded)
            exec("SAVEPOINT korva_prepare");
        Result r(PQprepare(connection(), name.constData(), sql.constData(), int(types.size()),
                           types.empty() ? nullptr : types.data()));
        if (guarded)
            exec(succeeded(r.get()) ? QByteArrayLiteral("RELEASE SAVEPOINT korva_prepare")
                                    : QByteArrayLiteral("ROLLBACK TO SAVEPOINT korva_prepare; RELEASE SAVEPOINT korva_prepare"));
        return r;
    }

    void releasePending()
    {
        if (unreleased.empty() || PQtransactionStatus(connection()) == PQTRANS_INERROR)
            return;
        for (const QByteArray &s : unreleased)
            execQuietly("DEALLOCATE " + s);
        unreleased.clear();
    }

    // A name quoted so that nothing in it is SQL; a plain name is folded to lower case first, as
    // PostgreSQL reads it unquoted. Empty when it cannot be quoted.
    QByteArray quotedName(const QString &name) const
    {
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
        if (name.isEmpty() || name.contains(QChar(0)))
            return {};
        const QByteArray utf8 = (plain.match(name).hasMatch() ? name.toLower() : name).toUtf8();
        char *quoted = PQescapeIdentifier(connection(), utf8.constData(), size_t(utf8.size()));
        if (!quoted)
            return {};
        const QByteArray out(quoted);
        PQfreemem(quoted);
        return out;
    }
};

namespace {

class PostgresStatement final : public EngineStatement
{
public:
    PostgresStatement(std::shared_ptr<PostgresEngine::Link> link, QByteArray sql, std::vector<int> sources,
                      QByteArray name, const PGresult *description)
        : m_link(std::move(link)), m_sql(std::move(sql)), m_sources(std::move(sources)), m_name(std::move(name))
    {
        describe(description);
        m_parameters.resize(m_parameterTypes.size());
        m_formats.assign(m_parameterTypes.size(), 0);
    }
    // One the server could not type without values (`?1 - 730` going into a date column): prepared at its
    // first bind, with the types of the values bound.
    PostgresStatement(std::shared_ptr<PostgresEngine::Link> link, QByteArray sql, std::vector<int> sources)
        : m_link(std::move(link)), m_sql(std::move(sql)), m_sources(std::move(sources))
    {
        m_parameterTypes.assign(m_sources.size(), kUnknown);
        m_parameters.resize(m_sources.size());
        m_formats.assign(m_sources.size(), 0);
    }
    ~PostgresStatement() override
    {
        if (!m_name.isEmpty())
            m_link->release(m_name);
    }

    void bind(const QVariantList &values) override
    {
        QVariantList placed;
        placed.reserve(qsizetype(m_sources.size()));
        for (int source : m_sources)
            placed << values.value(source);
        retypeFor(placed);
        for (size_t i = 0; i < m_parameters.size(); ++i)
            m_parameters[i] = qsizetype(i) < placed.size()
                                  ? parameter(placed.at(qsizetype(i)), m_parameterTypes[i], m_link->nls, &m_formats[i])
                                  : QByteArray();
    }

    bool step() override
    {
        if (!m_ran)
            run();
        std::fill(m_blobs.begin(), m_blobs.end(), std::nullopt);
        if (m_row + 1 < m_rows) {
            ++m_row;
            return true;
        }
        m_result.reset();
        m_row = m_rows;
        return false;
    }

    void reset() override
    {
        m_result.reset();
        m_ran = false;
        m_row = -1;
        m_rows = 0;
        std::fill(m_blobs.begin(), m_blobs.end(), std::nullopt);
    }

    qint64 changes() const override { return m_changes; }
    int resultRows() const override { return m_ran ? m_rows : -1; }
    int columnCount() const override { return int(m_columns.size()); }
    QString columnName(int col) const override { return isColumn(col) ? m_columns[size_t(col)].name : QString(); }
    QByteArray declaredType(int col) const override;

    CellType type(int col) const override
    {
        if (!hasCell(col))
            return CellType::Null;
        const QByteArrayView t = text(col);
        switch (m_columns[size_t(col)].kind) {
        case Kind::Integer:
        case Kind::Bool:
            return CellType::Integer;
        case Kind::Numeric:
            return wholeNumber(t) ? CellType::Integer : CellType::Float;
        case Kind::Float:
        case Kind::Date:
            return CellType::Float;
        case Kind::Blob:
            return isEmptyBytea(t) ? CellType::Null : CellType::Blob;
        case Kind::Text:
            break;
        }
        return t.isEmpty() ? CellType::Null : CellType::Text;  // Oracle: the empty string is NULL
    }

    qint64 integer(int col) const override
    {
        // a whole number exactly as written (past a double's 53 bits); anything else through its value
        const bool written = hasCell(col) && m_columns[size_t(col)].kind != Kind::Bool && m_columns[size_t(col)].kind != Kind::Blob;
        if (const auto v = written ? wholeNumber(text(col)) : std::nullopt)
            return *v;
        return truncated(real(col));
    }

    double real(int col) const override
    {
        if (!hasCell(col))
            return 0.0;
        const QByteArrayView t = text(col);
        switch (m_columns[size_t(col)].kind) {
        case Kind::Bool:
            return t.startsWith('t') ? 1.0 : 0.0;
        case Kind::Blob:
            return 0.0;
        case Kind::Date:
            return dayNumber(t);
        default:
            return decimal(t);
        }
    }

    QByteArrayView bytes(int col) const override
    {
        if (!hasCell(col))
            return {};
        if (m_columns[size_t(col)].kind != Kind::Blob)
            return text(col);
        std::optional<QByteArray> &blob = m_blobs[size_t(col)];
        if (!blob) {
            size_t n = 0;
            unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(PQgetvalue(m_result.get(), m_row, col)), &n);
            blob = raw ? QByteArray(reinterpret_cast<const char *>(raw), qsizetype(n)) : QByteArray();
            PQfreemem(raw);
        }
        return *blob;
    }

private:
    struct Column
    {
        QString name;
        Kind kind;
        Oid table;   // 0 for an expression
        int number;  // the table's column number
    };

    void describe(const PGresult *description)
    {
        m_parameterTypes.clear();
        for (int i = 0, n = PQnparams(description); i < n; ++i)
            m_parameterTypes.push_back(PQparamtype(description, i));
        m_columns.clear();
        for (int c = 0, n = PQnfields(description); c < n; ++c)
            m_columns.push_back({oracleCase(QString::fromUtf8(PQfname(description, c))), kindOf(PQftype(description, c)),
                                 PQftable(description, c), PQftablecol(description, c)});
        m_blobs.assign(m_columns.size(), std::nullopt);
    }

    // A parameter with no type from its context (a function's argument, a select list) is text to the
    // server, and a function then takes its text variant, reading a number with the session's national
    // settings. The first values bound tell what those positions are: the statement is prepared once
    // more with their types. Positions typed by a column keep the server's type.
    void retypeFor(const QVariantList &values)
    {
        if (m_retyped)
            return;
        m_retyped = true;
        std::vector<Oid> types(m_parameterTypes.size());
        bool change = false;
        for (size_t i = 0; i < types.size(); ++i) {
            const Oid inferred = m_parameterTypes[i];
            const QVariant value = qsizetype(i) < values.size() ? values.at(qsizetype(i)) : QVariant();
            const Oid wanted = typeOfValue(value);
            // Guessed from an operator's other side (`?1 - 730` takes integer): a date stays a date, a
            // fraction a fraction.
            const bool guessedWrong = (isWholeType(inferred) && wanted == kNumeric && !isWhole(value))
                                      || (isNumberType(inferred) && wanted == kTimestamp);
            const bool loose = inferred == kText || inferred == kUnknown || guessedWrong;
            types[i] = loose && wanted ? wanted : inferred == kUnknown ? 0 : inferred;
            change = change || types[i] != inferred;
        }
        const bool deferred = m_name.isEmpty();
        if (!change && !deferred)
            return;
        const QByteArray name = m_link->nextStatementName();
        const Result prepared = m_link->tryPrepare(name, m_sql, types);
        if (!succeeded(prepared.get())) {
            if (deferred) {
                m_retyped = false;  // tried again with the next values
                throw m_link->error(prepared.get());
            }
            return;  // the types do not fit: it stays as the server first prepared it
        }
        const Result description(PQdescribePrepared(m_link->connection(), name.constData()));
        if (!succeeded(description.get())) {
            m_link->release(name);
            throw m_link->error(description.get());
        }
        if (!deferred)
            m_link->release(m_name);
        m_name = name;
        describe(description.get());
    }

    bool isColumn(int col) const { return col >= 0 && col < int(m_columns.size()); }
    bool hasCell(int col) const
    {
        return m_result && m_row >= 0 && m_row < m_rows && isColumn(col) && !PQgetisnull(m_result.get(), m_row, col);
    }
    bool fromTable(const Column &c) const { return c.table != 0 && c.number > 0; }
    QByteArrayView text(int col) const
    {
        return QByteArrayView(PQgetvalue(m_result.get(), m_row, col), PQgetlength(m_result.get(), m_row, col));
    }

    void run()
    {
        if (m_name.isEmpty())
            bind({});  // a statement prepared at its first bind, run without one
        const size_t n = m_parameters.size();
        std::vector<const char *> values(n);
        std::vector<int> lengths(n);
        for (size_t i = 0; i < n; ++i) {
            values[i] = m_parameters[i].isNull() ? nullptr : m_parameters[i].constData();
            lengths[i] = int(m_parameters[i].size());
        }
        Result r(PQexecPrepared(m_link->connection(), m_name.constData(), int(n), values.data(), lengths.data(),
                                m_formats.data(), 0));
        if (!succeeded(r.get()))
            throw m_link->error(r.get());
        m_link->noteCommand(r.get());
        // a query's row count is no change
        const QByteArrayView tag(PQcmdStatus(r.get()));
        const bool writes = tag.startsWith("INSERT") || tag.startsWith("UPDATE") || tag.startsWith("DELETE")
                            || tag.startsWith("MERGE");
        m_changes = writes ? QByteArray(PQcmdTuples(r.get())).toLongLong() : 0;
        m_rows = PQntuples(r.get());
        m_row = -1;
        m_result = std::move(r);
        m_ran = true;
    }

    std::shared_ptr<PostgresEngine::Link> m_link;
    QByteArray m_sql;   // with $N placeholders
    std::vector<int> m_sources;  // the bound value each $N takes
    QByteArray m_name;
    bool m_retyped = false;
    std::vector<Column> m_columns;
    std::vector<Oid> m_parameterTypes;
    std::vector<QByteArray> m_parameters;  // a null one binds NULL
    std::vector<int> m_formats;
    Result m_result;
    int m_row = -1;
    int m_rows = 0;
    bool m_ran = false;
    qint64 m_changes = 0;
    mutable std::vector<std::optional<QByteArray>> m_blobs;  // the current row's bytea, decoded when asked
};

QByteArray PostgresStatement::declaredType(int col) const
{
    if (!isColumn(col) || !fromTable(m_columns[size_t(col)]))
        return {};
    QHash<quint64, QByteArray> &cache = m_link->declaredTypes;
    const quint64 key = columnKey(m_columns[size_t(col)].table, m_columns[size_t(col)].number);
    if (const auto found = cache.constFind(key); found != cache.cend())
        return *found;
    if (m_link->conn && PQtransactionStatus(m_link->conn) == PQTRANS_INERROR)
        return {};  // nothing is answered until the transaction ends; asked again then
    // one look-up for every column of the statement not known yet
    QByteArray tables, numbers;
    std::vector<quint64> asked;
    for (const Column &c : m_columns)
        if (fromTable(c) && !cache.contains(columnKey(c.table, c.number))) {
            tables += QByteArray::number(c.table) + ',';
            numbers += QByteArray::number(c.number) + ',';
            asked.push_back(columnKey(c.table, c.number));
        }
    tables.chop(1);
    numbers.chop(1);
    try {
        const Result r = m_link->query("SELECT a.attrelid, a.attnum, upper(format_type(a.atttypid, a.atttypmod)) "
                                       "FROM pg_attribute a JOIN unnest($1::oid[], $2::int2[]) AS k(rel, num) "
                                       "ON a.attrelid = k.rel AND a.attnum = k.num",
                                       {'{' + tables + '}', '{' + numbers + '}'});
        for (quint64 k : asked)
            cache.insert(k, QByteArray());  // a column dropped meanwhile has no type
        for (int i = 0, n = PQntuples(r.get()); i < n; ++i)
            cache.insert(columnKey(Oid(QByteArray(PQgetvalue(r.get(), i, 0)).toUInt()), QByteArray(PQgetvalue(r.get(), i, 1)).toInt()),
                         oracleType(QByteArray(PQgetvalue(r.get(), i, 2))));
    } catch (const DatabaseError &) {
        return {};
    }
    return cache.value(key);
}

} // namespace

// --- the engine ------------------------------------------------------------------------------------

PostgresEngine::PostgresEngine(const QString &uri, const QString &password) : m_link(std::make_shared<Link>())
{
    // The password goes beside the name, so that no name in a message ever holds it; without one, libpq
    // takes PGPASSWORD or its password file.
    const QByteArray name = uri.toUtf8(), secret = password.toUtf8();
    const char *keywords[] = {"dbname", password.isEmpty() ? nullptr : "password", nullptr};
    const char *values[] = {name.constData(), secret.constData(), nullptr};
    PGconn *conn = PQconnectdbParams(keywords, values, 1);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        const QString why = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QStringLiteral("out of memory");
        PQfinish(conn);
        throw DatabaseError(connectFailure(uri, why));
    }
    m_link->conn = conn;
    // the server's notices (an IF EXISTS that found nothing) are no part of the program's output
    PQsetNoticeProcessor(conn, [](void *, const char *) {}, nullptr);
    // A client that dies mid-statement (killed, its machine gone) has the server stop that statement within
    // a second, instead of holding its locks until the statement would have ended.
    m_link->exec("SET client_encoding = 'UTF8'; SET standard_conforming_strings = on; SET DateStyle = 'ISO, YMD'; "
                 "SET extra_float_digits = 3; SET client_connection_check_interval = 1000");
    m_link->applyLockTimeout();
}

PostgresEngine::~PostgresEngine()
{
    m_link->close();
}

std::unique_ptr<EngineStatement> PostgresEngine::prepare(const QByteArray &sql)
{
    Link &l = *m_link;
    l.releasePending();
    const QByteArray name = l.nextStatementName();
    std::vector<int> sources;
    QByteArray serverSql = withDollarPlaceholders(sql, &sources);
    const Result prepared = l.tryPrepare(name, serverSql, {});
    if (!succeeded(prepared.get())) {
        // types the values will give: a parameter in an operator the server guessed wrong, or in no
        // context at all
        static const QByteArrayView retryable[] = {"42804", "42883", "42P18", "42725", "42P08"};
        const QByteArrayView state(PQresultErrorField(prepared.get(), PG_DIAG_SQLSTATE) ? PQresultErrorField(prepared.get(), PG_DIAG_SQLSTATE) : "");
        if (!sources.empty() && std::find(std::begin(retryable), std::end(retryable), state) != std::end(retryable))
            return std::make_unique<PostgresStatement>(m_link, std::move(serverSql), std::move(sources));
        throw l.error(prepared.get());
    }
    const Result description(PQdescribePrepared(l.conn, name.constData()));
    if (!succeeded(description.get())) {
        const DatabaseError e = l.error(description.get());
        l.release(name);
        throw e;
    }
    return std::make_unique<PostgresStatement>(m_link, std::move(serverSql), std::move(sources), name,
                                               description.get());
}

void PostgresEngine::execute(const QByteArray &sql)
{
    m_link->releasePending();
    m_link->exec(sql);
}

bool PostgresEngine::inTransaction() const
{
    return m_link->inTransaction();
}

void PostgresEngine::begin(bool forWrite)
{
    // Rows are locked by the statements that change them: a writer needs nothing more at the start.
    Q_UNUSED(forWrite);
    if (inTransaction())
        throw DatabaseError(QStringLiteral("there is already a transaction in progress"));
    m_link->exec("BEGIN ISOLATION LEVEL READ COMMITTED");
}

void PostgresEngine::setReadOnly(bool on)
{
    // every later transaction, the implicit one of a lone statement included, is the server's to guard;
    // temporary tables (the session's) stay writable
    m_link->releasePending();
    m_link->exec(on ? "SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"
                    : "SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE");
    if (inTransaction() && on)
        m_link->exec("SET TRANSACTION READ ONLY");
}

void PostgresEngine::commit()
{
    if (!inTransaction())
        throw DatabaseError(QStringLiteral("there is no transaction in progress"));
    const Result r = m_link->exec("COMMIT");
    // the COMMIT of a transaction an error aborted rolls it back, and says so only in its tag
    if (qstrcmp(PQcmdStatus(r.get()), "ROLLBACK") == 0)
        throw DatabaseError(QStringLiteral("ORA-02091: transaction rolled back"));
}

void PostgresEngine::rollback()
{
    if (!inTransaction())
        throw DatabaseError(QStringLiteral("there is no transaction in progress"));
    m_link->exec("ROLLBACK");
}

void PostgresEngine::rollbackQuietly() noexcept
{
    if (inTransaction())
        m_link->execQuietly("ROLLBACK");
}

void PostgresEngine::rollbackToSavepointQuietly(const QByteArray &name) noexcept
{
    if (!inTransaction())
        return;
    try {
        const QByteArray quoted = m_link->quotedName(QString::fromUtf8(name));
        if (quoted.isEmpty())
            return;
        // after an error the transaction refuses everything until this rollback; the savepoint then goes
        m_link->execQuietly("ROLLBACK TO SAVEPOINT " + quoted);
        m_link->execQuietly("RELEASE SAVEPOINT " + quoted);
    } catch (...) {
    }
}

int PostgresEngine::lockTimeout() const
{
    return m_link->lockTimeoutMs;
}

void PostgresEngine::setLockTimeout(int ms)
{
    Link &l = *m_link;
    const int previous = l.lockTimeoutMs;
    l.lockTimeoutMs = std::max(0, ms);
    try {
        l.applyLockTimeout();
    } catch (...) {
        l.lockTimeoutMs = previous;
        throw;
    }
    if (l.inTransaction())
        l.timeoutSetInTransaction = true;
}

bool PostgresEngine::hasTable(const QString &name)
{
    // "schema.table" or a table found through the search path; anything after the first dot is the table's
    // name, so the server never sees more than two parts
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QByteArray table = m_link->quotedName(dot < 0 ? name : name.mid(dot + 1));
    const QByteArray schema = dot < 0 ? QByteArray() : m_link->quotedName(name.left(dot));
    if (table.isEmpty() || (dot >= 0 && schema.isEmpty()))
        return false;
    const Result r = m_link->query("SELECT 1 FROM pg_class WHERE oid = to_regclass($1) AND relkind IN ('r', 'v', 'm', 'p', 'f')",
                                   {dot < 0 ? table : schema + '.' + table});
    return PQntuples(r.get()) > 0;
}

quint64 PostgresEngine::rollbacks() const
{
    return m_link->rollbacks;
}

void PostgresEngine::setNationalSettings(const NlsSettings &nls)
{
    m_link->nls = nls;
}

bool PostgresEngine::isDateColumn(const QString &upperName)
{
    Link &l = *m_link;
    if (!l.dateColumnsRead) {
        // the columns of the user's tables and views, and of this session's temporary ones
        const Result r = l.query("SELECT DISTINCT a.attname FROM pg_attribute a "
                                 "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                                 "WHERE a.attnum > 0 AND NOT a.attisdropped AND c.relkind IN ('r', 'v', 'm', 'p', 'f') "
                                 "AND a.atttypid IN ('date'::regtype, 'timestamp'::regtype, 'timestamptz'::regtype) "
                                 "AND ((n.nspname NOT LIKE 'pg\\_%' AND n.nspname <> 'information_schema') "
                                 "OR n.oid = pg_my_temp_schema())");
        l.dateColumns.clear();
        for (int i = 0, n = PQntuples(r.get()); i < n; ++i)
            l.dateColumns.insert(QString::fromUtf8(PQgetvalue(r.get(), i, 0)).toUpper());
        l.dateColumnsRead = true;
    }
    return l.dateColumns.contains(upperName.toUpper());
}

std::unique_ptr<Engine> openPostgresEngine(const QString &uri, const QString &password)
{
    return std::make_unique<PostgresEngine>(uri, password);
}

} // namespace korva::db
