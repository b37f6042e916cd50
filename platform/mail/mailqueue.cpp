// The queue's statements.
#include "platform/mail/mailqueue.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <cerrno>
#include <initializer_list>
#include <memory>
#include <utility>

#include <signal.h>

namespace korva::mail {
namespace {

// The delivery columns, ours on the ERP's table (platform/erp/sql/schema.sql creates them too).
constexpr std::pair<const char *, const char *> kDeliveryColumns[] = {
    {"TENTATIVAS", "NUMBER DEFAULT 0"},   // failed tries
    {"PROXIMA_TENTATIVA", "DATE"},        // not tried again before
    {"INICIO_ENVIO", "DATE"},             // when the last claim was made
    {"DATA_ENVIO", "DATE"},               // when the server took it
    {"RESPOSTA_ENVIO", "VARCHAR2(2000)"}, // the server's last answer, or what failed
    {"ENVIO_POR", "VARCHAR2(100)"},       // the sender that claimed it last, "host:pid"
};

// Longer than any claim held by a live sender (connection, the whole message's timeout, the final update).
constexpr qint64 kClaimLifetimeSeconds = 3600;
// The same figure as in the declaration of RESPOSTA_ENVIO above; the two have to change together.
constexpr int kAnswerLength = 2000;

using Params = std::initializer_list<std::pair<const char *, QVariant>>;

// Prepares the query without running it: the caller calls open() for a SELECT, or goes through
// change() for an update. Each name in params stands in the SQL with a colon before it.
std::unique_ptr<db::Query> statement(db::Database &db, const QStringList &sql, Params params = {})
{
    auto q = std::make_unique<db::Query>();
    q->setDatabase(&db);
    q->setSql(sql);
    for (const auto &[name, value] : params)
        q->paramByName(QLatin1String(name)).setValue(value);
    return q;
}

// Runs a changing statement; returns how many rows it changed.
int change(db::Database &db, const QStringList &sql, Params params = {})
{
    auto q = statement(db, sql, params);
    q->execSql();
    return q->rowsAffected();
}

// The mark methods pass every answer through here, so that a long server reply cannot make the
// update of the row's state fail on the column's width.
QString answerText(const QString &answer)
{
    return answer.left(kAnswerLength);
}

} // namespace

// The sender's name is worked out once, so the text that claim() writes to ENVIO_POR is the same
// text the mark methods later compare with.
MailQueue::MailQueue(db::Database &db) : m_db(db), m_sender(thisSender()) {}

QString MailQueue::thisSender()
{
    // ENVIO_POR holds 100 characters: 80 for the host and one for the colon leave 19 for the
    // process number. isAbandoned() cuts the host name to the same 80 before comparing, so both
    // places must change together.
    return QSysInfo::machineHostName().left(80) + QLatin1Char(':') +
           QString::number(QCoreApplication::applicationPid());
}

bool MailQueue::hasDeliveryColumns()
{
    QStringList columns;
    for (const auto &[name, type] : kDeliveryColumns)
        columns << QLatin1String(name);
    // The condition 1 = 0 selects no row, so the query tests only whether the names exist and
    // works the same on an empty table.
    auto q = statement(m_db, {QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")),
                              QStringLiteral("  FROM KORVA.NOTIFICACAO"), QStringLiteral(" WHERE 1 = 0")});
    try {
        q->open();
        return true;
    } catch (const DatabaseError &) {
        // the engine's way of saying a column is missing; any other fault shows again in upgrade()
        return false;
    }
}

void MailQueue::upgrade()
{
    // A first look without a transaction, so that a table already upgraded costs no write lock.
    if (hasDeliveryColumns())
        return;
    // The transaction holds the write lock from its start: a second sender waits here, then finds the columns.
    m_db.startTransaction();
    try {
        // Asked again under the lock: a sender that waited while another one upgraded would
        // otherwise add columns that already exist, and fail.
        if (!hasDeliveryColumns()) {
            for (const auto &[name, type] : kDeliveryColumns)
                change(m_db, {QStringLiteral("ALTER TABLE KORVA.NOTIFICACAO ADD %1 %2")
                                  .arg(QLatin1String(name), QLatin1String(type))});
            // The index covers the two columns that dueIds() compares with fixed values.
            change(m_db,
                   {QStringLiteral("CREATE INDEX KORVA.IX_NOTIFICACAO_ENVIO ON KORVA.NOTIFICACAO (ENVIADO, TIPO)")});
        }
        m_db.commit();
    } catch (...) {
        m_db.rollback();
        throw;
    }
}

// Only lists the rows and reserves nothing. Two senders may get the same ids, and claim() decides
// later which of them has each row.
QList<qint64> MailQueue::dueIds()
{
    QStringList sql{QStringLiteral("SELECT ID_NOTIFICACAO"), QStringLiteral("  FROM KORVA.NOTIFICACAO"),
                    QStringLiteral(" WHERE ENVIADO = 0"), QStringLiteral("   AND TIPO = 'E'")};
    // A database of an earlier version (only read by a dry run) has no retry times: every queued row is due.
    if (hasDeliveryColumns())
        sql << QStringLiteral("   AND (PROXIMA_TENTATIVA IS NULL OR PROXIMA_TENTATIVA <= SYSDATE)");
    // Added last because the retry condition above is optional and has to come before ORDER BY.
    // The lowest id, normally the oldest row, goes first.
    sql << QStringLiteral(" ORDER BY ID_NOTIFICACAO");
    auto q = statement(m_db, sql);
    q->open();
    QList<qint64> ids;
    for (q->first(); !q->eof(); q->next())
        ids << qint64(q->field(0).asFloat());
    return ids;
}

namespace {

// The row is a title's slip and that title is no longer open. CHAVE is the title's key as text; the digits are
// taken so that another table's key never fails the conversion.
const QString kTituloFechado =
    QStringLiteral("TABELA = 'KORVA_FIN.TITULO_RECEBER' AND NOT EXISTS (SELECT 1 FROM KORVA_FIN.TITULO_RECEBER T"
                   " WHERE T.SEQUENCIAL_TITULO_RECEBER = TO_NUMBER(KORVA.SO_NUMERO(CHAVE)) AND T.DATA_BAIXA IS NULL)");

} // namespace

// The test and the change are one UPDATE, so the title is judged at the moment the row is changed.
// ENVIADO = 0 keeps a row out of reach once a sender has claimed it. True means this call withdrew
// it.
bool MailQueue::withdrawIfTitleClosed(qint64 id)
{
    return change(m_db,
                  {QStringLiteral("UPDATE KORVA.NOTIFICACAO"),
                   QStringLiteral("   SET ENVIADO = 4, RESPOSTA_ENVIO = 'withdrawn: the title is no longer open'"),
                   QStringLiteral(" WHERE ID_NOTIFICACAO = :ID"), QStringLiteral("   AND ENVIADO = 0"),
                   QStringLiteral("   AND ") + kTituloFechado},
                  {{"ID", id}}) == 1;
}

// The UPDATE itself settles who gets the row: the first sender turns ENVIADO from 0 to 2, a second
// one then matches no row and gets false. The conditions of dueIds() are repeated because its list
// may be old; another sender may have tried the row meanwhile and set a later retry time.
// ENVIO_POR and INICIO_ENVIO are what isAbandoned() judges the claim by.
bool MailQueue::claim(qint64 id)
{
    return change(m_db,
                  {QStringLiteral("UPDATE KORVA.NOTIFICACAO"),
                   QStringLiteral("   SET ENVIADO = 2, ENVIO_POR = :ENVIO_POR, INICIO_ENVIO = SYSDATE"),
                   QStringLiteral(" WHERE ID_NOTIFICACAO = :ID"), QStringLiteral("   AND ENVIADO = 0"),
                   QStringLiteral("   AND TIPO = 'E'"),
                   QStringLiteral("   AND (PROXIMA_TENTATIVA IS NULL OR PROXIMA_TENTATIVA <= SYSDATE)"),
                   QStringLiteral("   AND NOT (") + kTituloFechado + QLatin1Char(')')},
                  {{"ENVIO_POR", m_sender}, {"ID", id}}) == 1;
}

// The type of exception matters to deliverOne(): a plain Error, such as a missing row, is
// deferred, while UnsendableMail, thrown for a broken attachment, fails the row for good.
QueuedMail MailQueue::read(qint64 id)
{
    auto q = statement(m_db,
                       {QStringLiteral("SELECT REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, DATA_CRIACAO"),
                        QStringLiteral("  FROM KORVA.NOTIFICACAO"), QStringLiteral(" WHERE ID_NOTIFICACAO = :ID")},
                       {{"ID", id}});
    q->open();
    if (q->isEmpty())
        throw Error(QStringLiteral("notification %1 does not exist").arg(id));
    QueuedMail mail;
    mail.id = id;
    mail.sender = q->fieldByName(QStringLiteral("REMETENTE")).asString();
    mail.recipients = q->fieldByName(QStringLiteral("DESTINATARIO")).asString();
    mail.subject = q->fieldByName(QStringLiteral("ASSUNTO")).asString();
    mail.body = q->fieldByName(QStringLiteral("MENSAGEM")).asString();
    mail.created = q->fieldByName(QStringLiteral("DATA_CRIACAO")).asDateTime();

    // The order by key is part of the message: the attachments are added in this order and the
    // MIME boundary is a hash over them, so another order would give other bytes for the same row.
    auto a = statement(m_db,
                       {QStringLiteral("SELECT ID_NOTIFICACAO_ANEXO, NOME_ARQUIVO, ANEXO"),
                        QStringLiteral("  FROM KORVA.NOTIFICACAO_ANEXO"), QStringLiteral(" WHERE ID_NOTIFICACAO = :ID"),
                        QStringLiteral(" ORDER BY ID_NOTIFICACAO_ANEXO")},
                       {{"ID", id}});
    a->open();
    for (a->first(); !a->eof(); a->next()) {
        const qint64 key = qint64(a->fieldByName(QStringLiteral("ID_NOTIFICACAO_ANEXO")).asFloat());
        Attachment file{a->fieldByName(QStringLiteral("NOME_ARQUIVO")).asString().trimmed(),
                        a->fieldByName(QStringLiteral("ANEXO")).asBytes()};
        // The name was trimmed above, so one made only of blanks is refused too. The key is named
        // in the error because there is no file name to show.
        if (file.fileName.isEmpty())
            throw UnsendableMail(QStringLiteral("attachment %1 cannot be read: it has no file name").arg(key));
        // The test is for null, not for a length of zero.
        if (a->fieldByName(QStringLiteral("ANEXO")).isNull())
            throw UnsendableMail(
                QStringLiteral("attachment %1 (%2) cannot be read: it has no content").arg(key).arg(file.fileName));
        mail.attachments.push_back(std::move(file));
    }
    return mail;
}

// The read-only counterpart of withdrawIfTitleClosed() for the dry run. It does not look at
// ENVIADO, so it answers for a row in any state; writeQueue() passes it only ids that dueIds()
// returned.
bool MailQueue::titleClosed(qint64 id)
{
    auto q = statement(m_db,
                       {QStringLiteral("SELECT COUNT(1) FROM KORVA.NOTIFICACAO"),
                        QStringLiteral(" WHERE ID_NOTIFICACAO = :ID AND ") + kTituloFechado},
                       {{"ID", id}});
    q->open();
    return q->field(0).asInteger() > 0;
}

// Failures stored so far, not counting a try in progress. A null counter and a row that does not
// exist both count as 0.
int MailQueue::tries(qint64 id)
{
    auto q =
        statement(m_db, {QStringLiteral("SELECT NVL(TENTATIVAS, 0) FROM KORVA.NOTIFICACAO WHERE ID_NOTIFICACAO = :ID")},
                  {{"ID", id}});
    q->open();
    return q->isEmpty() ? 0 : q->field(0).asInteger();
}

// Only a row this sender still holds is written: a claim is never overwritten by anyone else's outcome.
void MailQueue::markSent(qint64 id, const QString &answer)
{
    // When the claim is no longer this sender's, the UPDATE matches no row and the method returns
    // without an error. The other three mark methods behave the same way.
    change(m_db,
           {QStringLiteral("UPDATE KORVA.NOTIFICACAO"),
            QStringLiteral("   SET ENVIADO = 1, DATA_ENVIO = SYSDATE, RESPOSTA_ENVIO = :RESPOSTA"),
            QStringLiteral(" WHERE ID_NOTIFICACAO = :ID AND ENVIADO = 2 AND ENVIO_POR = :ENVIO_POR")},
           {{"RESPOSTA", answerText(answer)}, {"ID", id}, {"ENVIO_POR", m_sender}});
}

// State 3 is final as far as this class goes: dueIds() and claim() take only state 0, and
// requeue() accepts only state 2.
void MailQueue::markFailed(qint64 id, int tries, const QString &answer)
{
    change(m_db,
           {QStringLiteral("UPDATE KORVA.NOTIFICACAO"),
            QStringLiteral("   SET ENVIADO = 3, TENTATIVAS = :TENTATIVAS, RESPOSTA_ENVIO = :RESPOSTA"),
            QStringLiteral(" WHERE ID_NOTIFICACAO = :ID AND ENVIADO = 2 AND ENVIO_POR = :ENVIO_POR")},
           {{"TENTATIVAS", tries}, {"RESPOSTA", answerText(answer)}, {"ID", id}, {"ENVIO_POR", m_sender}});
}

// Setting ENVIADO back to 0 gives up the claim, and the retry time keeps the row out of dueIds()
// until then. Adding a number to a date counts in days, so a delay of 0.5 means twelve hours from
// the database's own clock.
void MailQueue::markRetry(qint64 id, int tries, double delayDays, const QString &answer)
{
    change(m_db,
           {QStringLiteral("UPDATE KORVA.NOTIFICACAO"),
            QStringLiteral("   SET ENVIADO = 0, TENTATIVAS = :TENTATIVAS, PROXIMA_TENTATIVA = SYSDATE + :ATRASO,"),
            QStringLiteral("       RESPOSTA_ENVIO = :RESPOSTA"),
            QStringLiteral(" WHERE ID_NOTIFICACAO = :ID AND ENVIADO = 2 AND ENVIO_POR = :ENVIO_POR")},
           {{"TENTATIVAS", tries},
            {"ATRASO", delayDays},
            {"RESPOSTA", answerText(answer)},
            {"ID", id},
            {"ENVIO_POR", m_sender}});
}

// Stores the answer but leaves ENVIADO at 2. No run takes the row again by itself: it shows up in
// claims() until requeue() releases it.
void MailQueue::markUnknown(qint64 id, const QString &answer)
{
    change(m_db,
           {QStringLiteral("UPDATE KORVA.NOTIFICACAO"), QStringLiteral("   SET RESPOSTA_ENVIO = :RESPOSTA"),
            QStringLiteral(" WHERE ID_NOTIFICACAO = :ID AND ENVIADO = 2 AND ENVIO_POR = :ENVIO_POR")},
           {{"RESPOSTA", answerText(answer)}, {"ID", id}, {"ENVIO_POR", m_sender}});
}

QList<Claim> MailQueue::claims()
{
    auto q = statement(m_db, {QStringLiteral("SELECT ID_NOTIFICACAO, ENVIO_POR, INICIO_ENVIO, RESPOSTA_ENVIO"),
                              QStringLiteral("  FROM KORVA.NOTIFICACAO"), QStringLiteral(" WHERE ENVIADO = 2"),
                              QStringLiteral(" ORDER BY ID_NOTIFICACAO")});
    q->open();
    QList<Claim> out;
    for (q->first(); !q->eof(); q->next()) {
        Claim c{qint64(q->field(0).asFloat()), q->field(1).asString(), q->field(2).asDateTime(),
                q->field(3).asString()};
        // Worked out at each call, not stored. A claim from another machine is live after 59
        // minutes and abandoned after 61, with no change to the row.
        c.abandoned = isAbandoned(c.sender, c.since);
        out << c;
    }
    return out;
}

// Puts an interrupted row back in the queue. Clearing the retry time makes it due at once, while
// TENTATIVAS is left alone, so earlier failures still count towards the limit.
void MailQueue::requeue(qint64 id)
{
    auto q = statement(m_db,
                       {QStringLiteral("SELECT ENVIADO, ENVIO_POR, INICIO_ENVIO FROM KORVA.NOTIFICACAO"),
                        QStringLiteral(" WHERE ID_NOTIFICACAO = :ID")},
                       {{"ID", id}});
    q->open();
    if (q->isEmpty())
        throw Error(QStringLiteral("notification %1 does not exist").arg(id));
    const int state = q->field(0).asInteger();
    const QString sender = q->field(1).asString();
    if (state != Sending)
        throw Error(
            QStringLiteral("notification %1 was not interrupted while sending (ENVIADO = %2)").arg(id).arg(state));
    // A row whose sender may still be working is refused, since releasing it could send the
    // message twice.
    if (!isAbandoned(sender, q->field(2).asDateTime()))
        throw Error(QStringLiteral("notification %1 is being sent right now by %2").arg(id).arg(sender));
    // The row may change between the SELECT above and this UPDATE, for example when it is requeued
    // elsewhere and claimed by a new sender, so the state and the sender just read are required
    // again. NVL is on both sides because in SQL a null never equals a null.
    const int changed = change(m_db,
                               {QStringLiteral("UPDATE KORVA.NOTIFICACAO"),
                                QStringLiteral("   SET ENVIADO = 0, PROXIMA_TENTATIVA = NULL"),
                                QStringLiteral(" WHERE ID_NOTIFICACAO = :ID AND ENVIADO = 2"),
                                QStringLiteral("   AND NVL(ENVIO_POR, '-') = NVL(:ENVIO_POR, '-')")},
                               {{"ID", id}, {"ENVIO_POR", sender}});
    if (changed != 1)
        throw Error(QStringLiteral("notification %1 changed meanwhile; look at it again").arg(id));
}

// The tests go from the surest to the weakest: the sender's own name, then the age of the claim,
// then a look at the process.
bool MailQueue::isAbandoned(const QString &sender, const QDateTime &since) const
{
    // Between two messages this sender holds no claim: one of its own left claimed waits for an administrator.
    if (sender == m_sender)
        return true;
    // A claim without a start time cannot age, so it counts as abandoned. The age is tested before
    // the process because process numbers are reused: an unrelated program with the old number
    // would otherwise keep the row claimed for as long as it runs.
    if (!since.isValid() || since.secsTo(QDateTime::currentDateTime()) > kClaimLifetimeSeconds)
        return true;
    // The last colon is taken, so a colon inside the host name does no harm: "a:b:12" gives host
    // "a:b" and process 12. Without a colon the index is -1 and the test below fails.
    const qsizetype colon = sender.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    // Signal 0 delivers nothing and only checks that the process exists. ESRCH alone means it is
    // gone; EPERM means it runs under another user. The number must be above 0 because kill()
    // takes zero and negative values as process groups.
    const qint64 pid = sender.mid(colon + 1).toLongLong(&ok);
    // A sender on this machine is looked up; one elsewhere is trusted until its claim is too old.
    if (colon > 0 && ok && pid > 0 && sender.left(colon) == QSysInfo::machineHostName().left(80))
        return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
    // Another machine's sender, or a name that does not parse, counts as live here; the age test
    // above ends such a claim after an hour.
    return false;
}

} // namespace korva::mail
