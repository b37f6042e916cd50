// The language dispatcher: one active language for the whole process. Texts in code are Portuguese
// (tr("...")); Spanish and English come from Qt Linguist catalogues compiled into resources as
// ":/i18n/<name>_es.qm" and ":/i18n/<name>_en.qm". Switching swaps the installed QTranslators, so
// every open window receives QEvent::LanguageChange and retranslates itself in changeEvent().
// Qt's own texts (print and file dialogs, standard buttons) follow too, from the system's qtbase catalogues.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTranslator;

namespace korva::ui {

enum Language { Portuguese = 1, Spanish = 2, English = 3 };

class LanguageDispatcher : public QObject
{
    Q_OBJECT

public:
    // The process-wide dispatcher. Translators can only be installed once the QApplication exists.
    static LanguageDispatcher &instance();

    ~LanguageDispatcher() override;

    // 1 Portuguese (the texts in code), 2 Spanish, 3 English.
    int activeLanguage() const { return m_active; }

    // Makes the language active; any other number means Portuguese. When the call returns, every open
    // window has already received its LanguageChange event.
    void setActiveLanguage(int language);

    // Registers a translation catalogue by its base name ("korvaui" gives ":/i18n/korvaui_es.qm" and
    // ":/i18n/korvaui_en.qm"). If a translated language is active, the catalogue takes effect at once.
    // Returns false (and warns) when the active language's file is missing. Registering twice is harmless.
    bool addCatalogue(const QString &name);

    // Takes a catalogue out (its texts fall back to Portuguese at once). A library that registered
    // catalogues from its own resources must remove them before it is unloaded.
    void removeCatalogue(const QString &name);

    QStringList catalogues() const { return m_catalogues; }

    // The file of Qt's own catalogue for the active language ("" for English, Qt's source language, or when
    // the system has none installed).
    QString qtCatalogueFile() const { return m_qtFile; }

    // "pt", "es", "en": the suffix of catalogue files and of screenshot names.
    static QString languageCode(int language);

signals:
    void activeLanguageChanged(int language);

private:
    LanguageDispatcher();
    bool install(const QString &catalogue);
    void installQtCatalogue();
    void removeAll();
    static void deliverLanguageChange();

    struct Installed
    {
        QString catalogue;
        std::unique_ptr<QTranslator> translator;
    };

    int m_active = Portuguese;
    QStringList m_catalogues;
    std::vector<Installed> m_installed;
    std::unique_ptr<QTranslator> m_qt;
    int m_qtLanguage = 0;  // the language m_qt was loaded for; 0 before the first choice
    QString m_qtFile;
};

} // namespace korva::ui
