// The process-wide language dispatcher.
#include "platform/ui/languagedispatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <algorithm>

namespace korva::ui {

namespace {

int normalized(int language)
{
    return language == Spanish || language == English ? language : Portuguese;
}

} // namespace

LanguageDispatcher &LanguageDispatcher::instance()
{
    // A static rather than a child of the application: the library may be unloaded before the
    // application ends, and its destructor then takes its translators out with it.
    static LanguageDispatcher dispatcher;
    return dispatcher;
}

LanguageDispatcher::LanguageDispatcher()
{
    m_catalogues << QStringLiteral("korvaui");
}

LanguageDispatcher::~LanguageDispatcher()
{
    removeAll();
    if (m_qt && QCoreApplication::instance())
        QCoreApplication::removeTranslator(m_qt.get());
}

QString LanguageDispatcher::languageCode(int language)
{
    switch (normalized(language)) {
    case Spanish:
        return QStringLiteral("es");
    case English:
        return QStringLiteral("en");
    default:
        return QStringLiteral("pt");
    }
}

void LanguageDispatcher::setActiveLanguage(int language)
{
    language = normalized(language);
    // A Portuguese session writes numbers and dates the Brazilian way whatever the machine's locale is
    // (a fresh machine runs in C/POSIX); the other languages keep the machine's.
    QLocale::setDefault(language == Portuguese ? QLocale(QLocale::Portuguese, QLocale::Brazil) : QLocale::system());
    if (language == m_active && m_qtLanguage == language)
        return;
    if (language == m_active) {  // the first choice of the process: Qt's texts are still English
        installQtCatalogue();
        deliverLanguageChange();
        return;
    }
    removeAll();
    m_active = language;
    if (m_active != Portuguese) {
        for (const QString &catalogue : std::as_const(m_catalogues))
            install(catalogue);
    }
    installQtCatalogue();
    deliverLanguageChange();
    emit activeLanguageChanged(m_active);
}

bool LanguageDispatcher::addCatalogue(const QString &name)
{
    if (m_catalogues.contains(name))
        return true;
    m_catalogues << name;
    if (m_active == Portuguese)
        return true;
    const bool installed = install(name);
    deliverLanguageChange();
    return installed;
}

void LanguageDispatcher::removeCatalogue(const QString &name)
{
    m_catalogues.removeAll(name);
    const auto removed = std::remove_if(m_installed.begin(), m_installed.end(), [&](const Installed &installed) {
        if (installed.catalogue != name)
            return false;
        QCoreApplication::removeTranslator(installed.translator.get());
        return true;
    });
    if (removed == m_installed.end())
        return;
    m_installed.erase(removed, m_installed.end());
    deliverLanguageChange();
}

// Qt posts LanguageChange to the top-level windows; delivering it at once lets callers see every window
// in the new language as soon as the switch returns.
void LanguageDispatcher::deliverLanguageChange()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

bool LanguageDispatcher::install(const QString &catalogue)
{
    const QString file = QStringLiteral(":/i18n/%1_%2.qm").arg(catalogue, languageCode(m_active));
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file)) {
        qWarning("Translation catalogue %s is missing", qPrintable(file));
        return false;
    }
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    m_installed.push_back({catalogue, std::move(translator)});
    return true;
}

void LanguageDispatcher::installQtCatalogue()
{
    if (m_qt)
        QCoreApplication::removeTranslator(m_qt.get());
    m_qt.reset();
    m_qtFile.clear();
    m_qtLanguage = m_active;
    if (m_active == English || !QCoreApplication::instance())
        return;
    // Debian's qt6-translations-l10n: qtbase_pt_BR.qm, qtbase_es.qm in Qt's translations folder.
    const QLocale locale = m_active == Spanish ? QLocale(QLocale::Spanish) : QLocale(QLocale::Portuguese, QLocale::Brazil);
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qWarning("Qt's own catalogue qtbase for %s is not installed (package qt6-translations-l10n)",
                 qPrintable(locale.name()));
        return;
    }
    if (!QCoreApplication::installTranslator(translator.get()))
        return;
    m_qtFile = translator->filePath();
    m_qt = std::move(translator);
}

void LanguageDispatcher::removeAll()
{
    for (const Installed &installed : m_installed)
        QCoreApplication::removeTranslator(installed.translator.get());
    m_installed.clear();
}

} // namespace korva::ui
