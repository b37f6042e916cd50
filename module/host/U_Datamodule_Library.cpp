// The library's data module.
#include "module/host/U_Datamodule_Library.h"
#include "module/host/U_Configuracao.h"

#include "platform/db/query.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>

// Sets up the connection known as Data_Base, prepares its session and loads the translated grid
// texts. The constructor fills the connection parameters from the deployment settings, hooks
// Database1AfterConnect and then looks for the translation file in the host's folder.
// Database1AfterConnect sets the role, the national settings and the company, in that order.
// DBSync later replaces the parameters with those of the host's session.
TDataModule_Library *DataModule_Library = nullptr;

namespace {
// Empty means the application's own folder. The constructor reads it through DataModuleCreate, so
// another folder has to be set before the data module is created.
QString g_hostFolder;
}

bool TcxLocalizer::LoadFromFile(const QString &path, int languageIndex)
{
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Languages"));
    QStringList langs;
    for (int i = 0;; ++i) {
        // Names are numbered from 0 and the first missing or empty one ends the list: with entries
        // 0, 1 and 3, entry 3 is not seen and two languages are loaded.
        const QString name = ini.value(QString::number(i)).toString();
        if (name.isEmpty())
            break;
        langs << name;
    }
    ini.endGroup();
    m_languages = langs;
    // The previous texts go before the index is checked, so a call that returns false leaves no
    // texts loaded.
    m_texts.clear();
    if (languageIndex < 0 || languageIndex >= langs.size())
        return false;
    ini.beginGroup(langs.at(languageIndex));
    for (const QString &key : ini.childKeys())
        m_texts.insert(key, ini.value(key).toString());
    ini.endGroup();
    return true;
}

QString TcxLocalizer::text(const QString &id, const QString &fallback) const
{
    if (!Active)
        return fallback;
    return m_texts.value(id, fallback);
}

TDataModule_Library::TDataModule_Library(QObject *owner)
    : QObject(owner), siLangDispatcher_Main(korva::ui::LanguageDispatcher::instance()),
      Database1(new korva::db::Database(this))
{
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->setDatabaseName(QStringLiteral("Data_Base"));
    Database1->setParams(designParams());
    Database1->afterConnect = [this](korva::db::Database &db) { Database1AfterConnect(db); };
    // Language 1 holds until DBSync reads LANGUAGE from the session's parameters.
    siLangDispatcher_Main.setActiveLanguage(1);
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    Database1->close();
}

QString TDataModule_Library::hostFolder()
{
    if (!g_hostFolder.isEmpty())
        return g_hostFolder;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

void TDataModule_Library::setHostFolder(const QString &folder)
{
    g_hostFolder = folder;
}

void TDataModule_Library::DataModuleCreate()
{
    const QString file = hostFolder() + QStringLiteral("/traducaodevexpress.ini");
    if (!QFileInfo::exists(file))
        return;  // the grids keep their own texts
    // Index 1 is the second language listed. A file with only one makes the load fail, Active
    // stays false and text() returns the caller's fallback.
    if (cxLocalizer.LoadFromFile(file, 1))
        cxLocalizer.Active = true;
}

QStringList TDataModule_Library::designParams()
{
    const Configuracao cfg = LeConfiguracaoImplantacao();
    return {
        QStringLiteral("SERVER NAME=") + cfg.servidor,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + cfg.usuario,
        QStringLiteral("PASSWORD=") + cfg.senha,
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

void TDataModule_Library::Database1AfterConnect(korva::db::Database &db)
{
    korva::db::Query q;
    q.setDatabase(&db);
    // The role password is a deployment secret: bound into the statement text only here, never logged.
    QString senha = LeConfiguracaoImplantacao().senhaPapel;
    // A double quote delimits the password in the statement, so one inside it would end it early.
    senha.replace(QLatin1Char('"'), QString());
    q.setSql({QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY \"") + senha + QLatin1Char('"')});
    q.execSql();
    q.setSql({QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; END;")});
    q.execSql();
    q.setSql({QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;")});
    bool ok = false;
    double empresa = QLocale().toDouble(db.param(QStringLiteral("DEFAULT COMPANY")).trimmed(), &ok);
    // A missing, blank or non-numeric DEFAULT COMPANY selects company 1.
    if (!ok)
        empresa = 1;
    q.paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    q.execSql();
}

// Changes the company of the session only. The DEFAULT COMPANY parameter keeps its value, so a
// later run of Database1AfterConnect selects the parameter's company again.
void TDataModule_Library::SetEmpresa(double codigo)
{
    korva::db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;")});
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigo);
    q.execSql();
}
