// The library's data module: the single database connection (alias Data_Base), the language
// dispatcher every form follows, and the grid texts' translation.
#pragma once

#include "platform/db/database.h"
#include "platform/ui/languagedispatcher.h"

#include <QHash>
#include <QObject>
#include <QString>

// Localizer of the grid texts: loads one language of "traducaodevexpress.ini" (layout in docs/host.md).
class TcxLocalizer
{
public:
    bool Active = false;
    // Loads language `languageIndex` (0-based section order) of the file; false when it has none.
    bool LoadFromFile(const QString &path, int languageIndex);
    // The text of id in the loaded language, or fallback when inactive or unknown.
    QString text(const QString &id, const QString &fallback) const;
    QStringList languages() const { return m_languages; }

private:
    QStringList m_languages;
    QHash<QString, QString> m_texts;
};

class TDataModule_Library : public QObject
{
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject *owner = nullptr);
    ~TDataModule_Library() override;

    korva::ui::LanguageDispatcher &siLangDispatcher_Main;
    korva::db::Database *Database1;
    TcxLocalizer cxLocalizer;

    void DataModuleCreate();
    // The session set-up after connecting (role, national settings, company); the command line runs it too.
    static void Database1AfterConnect(korva::db::Database &db);
    static void SetEmpresa(double codigo);

    // The design-time parameter list (deployment values from the settings, never from code).
    static QStringList designParams();
    // Folder of the host executable (where the translation file lives); tests may point it elsewhere.
    static QString hostFolder();
    static void setHostFolder(const QString &folder);
};

extern TDataModule_Library *DataModule_Library;
