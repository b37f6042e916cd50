// korva-host: a small stand-in for the ERP's main program. It opens the embedded ERP database,
// publishes the session parameters, loads the invoicing module and drives its three entry points.
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/erp/erp.h"
#include "platform/ui/languagedispatcher.h"

#include "erpmenu.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <cstdio>
#include <dlfcn.h>

namespace {

using DBSyncFn = void (*)(std::uintptr_t, std::uintptr_t);
using ExFn = void (*)(std::uintptr_t, std::uintptr_t);
using LibExitFn = void (*)();

// The module is installed beside the platform libraries (build/lib in the build tree, /usr/lib/korva when
// installed); the loaded korvaerp tells where that is.
QString defaultModule()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&korva::erp::registerRoutines), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QStringLiteral("/libfaturacte.so");
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/libfaturacte.so");
}

QString defaultDatabase()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/korva/erp-demo.db");
}

// Saves a PNG of each top-level window the first time it is shown.
class ScreenshotTaker : public QObject
{
public:
    explicit ScreenshotTaker(QString dir) : m_dir(std::move(dir)) { QDir().mkpath(m_dir); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && w->isWindow() && !m_seen.contains(w->metaObject()->className())) {
                m_seen << w->metaObject()->className();
                QPointer<QWidget> p(w);
                const QString name = QString::fromLatin1(w->metaObject()->className());
                QTimer::singleShot(300, w, [this, p, name] {
                    if (p && p->grab().save(m_dir + QLatin1Char('/') + name + QStringLiteral(".png")))
                        std::fprintf(stderr, "korva-host: screenshot %s/%s.png\n", qPrintable(m_dir), qPrintable(name));
                });
            }
        }
        return false;
    }

private:
    QString m_dir;
    QStringList m_seen;
};

// Runs `then` once, when the first top-level window is shown.
class FirstWindowShown : public QObject
{
public:
    explicit FirstWindowShown(std::function<void()> then) : m_then(std::move(then)) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (m_then && e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
            std::exchange(m_then, nullptr)();
        return false;
    }

private:
    std::function<void()> m_then;
};

void writeSessionRows(korva::db::Connection &c, const QString &language, const QString &user, const QString &company)
{
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("*BDE*LANGUAGE"), language},
        {QStringLiteral("*BDE*USER NAME"), user},
        {QStringLiteral("*BDE*DEFAULT COMPANY"), company},
    };
    int n = 1;
    for (const auto &r : rows)
        c.exec(QStringLiteral("insert into korva.korva_session (name, c_value, n_value) values (:n, :v, :o)"),
               {r.first, r.second, n++});
}

} // namespace

int main(int argc, char **argv)
{
    // Help and version need no display: an administrator asks for them over ssh too.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--help" || a == "-h" || a == "-?" || a == "--help-all" || a == "--version" || a == "-v")
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // A desktop's own file dialog (GTK's, KDE's) would guess file types by reading the files, the database's
    // among them: Qt's dialogs only, which the module gives icons by name.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("korva-host"));
    app.setApplicationVersion(QStringLiteral(KORVA_VERSION));
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Stand-in of the ERP's main program: opens the CT-e invoicing module."));
    cli.addHelpOption();
    cli.addVersionOption();
    QCommandLineOption dbOpt(QStringLiteral("db"),
                             QStringLiteral("ERP database: a file, or a postgresql:// server URI (default: a demo database "
                                            "file, created on first use)."),
                             QStringLiteral("DB"), defaultDatabase());
    QCommandLineOption langOpt(QStringLiteral("lang"), QStringLiteral("Language: 1 Portuguese, 2 Spanish, 3 English."),
                               QStringLiteral("N"), QStringLiteral("1"));
    QCommandLineOption userOpt(QStringLiteral("user"), QStringLiteral("Database user of the session."),
                               QStringLiteral("NAME"), QStringLiteral("KORVA"));
    QCommandLineOption companyOpt(QStringLiteral("company"), QStringLiteral("Company of the session."),
                                  QStringLiteral("CODE"), QStringLiteral("1"));
    QCommandLineOption nonModalOpt(QStringLiteral("non-modal"), QStringLiteral("Open the list without waiting."));
    QCommandLineOption menuOpt(QStringLiteral("menu"),
                               QStringLiteral("Show the ERP's main menu (invoices, bank remittance and return) "
                                              "instead of opening the list."));
    QCommandLineOption shotOpt(QStringLiteral("screenshot"), QStringLiteral("Save a PNG of each window when first shown."),
                               QStringLiteral("DIR"));
    QCommandLineOption exitOpt(QStringLiteral("auto-exit"), QStringLiteral("Close every window after SECONDS."),
                               QStringLiteral("SECONDS"));
    QCommandLineOption moduleOpt(QStringLiteral("module"), QStringLiteral("Path of libfaturacte.so."), QStringLiteral("FILE"),
                                 defaultModule());
    cli.addOptions({dbOpt, langOpt, userOpt, companyOpt, nonModalOpt, menuOpt, shotOpt, exitOpt, moduleOpt});
    cli.process(app);

    const QString dbFile = cli.value(dbOpt);
    try {
        // Only the default demo database is made on first use; a file named by the user must already be one.
        if (!cli.isSet(dbOpt) && !QFileInfo::exists(dbFile)) {
            std::fprintf(stderr, "korva-host: creating the demo database %s\n", qPrintable(dbFile));
            QDir().mkpath(QFileInfo(dbFile).absolutePath());
            korva::erp::createDemoDatabase(dbFile, korva::erp::DemoOptions{});
        }
        korva::erp::requireErpDatabase(dbFile);
        korva::erp::registerRoutines();

        korva::db::Database hostDb;
        hostDb.setDatabaseName(QStringLiteral("KorvaHost"));
        hostDb.setParams({QStringLiteral("SERVER NAME=") + dbFile, QStringLiteral("USER NAME=") + cli.value(userOpt)});
        korva::db::Connection *c = hostDb.connection();
        c->exec(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;"), {cli.value(companyOpt).toDouble()});
        writeSessionRows(*c, cli.value(langOpt), cli.value(userOpt), cli.value(companyOpt));

        std::unique_ptr<ScreenshotTaker> shots;
        if (cli.isSet(shotOpt)) {
            shots = std::make_unique<ScreenshotTaker>(cli.value(shotOpt));
            app.installEventFilter(shots.get());
        }
        // The countdown starts when the first window shows, so a slow start (a new demo database, a loaded
        // machine) never closes everything before the module's window is there, or quits before the event
        // loop runs (a quit then is lost, and the program would never end).
        bool autoExitDone = false;
        std::unique_ptr<FirstWindowShown> countdown;
        if (cli.isSet(exitOpt)) {
            const int ms = int(cli.value(exitOpt).toDouble() * 1000);
            countdown = std::make_unique<FirstWindowShown>([&app, ms, &autoExitDone] {
                QTimer::singleShot(ms, &app, [&autoExitDone] {
                    autoExitDone = true;
                    for (QWidget *w : QApplication::topLevelWidgets())
                        w->close();
                    QApplication::quit();
                });
            });
            app.installEventFilter(countdown.get());
        }

        void *lib = dlopen(qPrintable(cli.value(moduleOpt)), RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            std::fprintf(stderr, "korva-host: cannot load the module: %s\n", dlerror());
            return 1;
        }
        auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSync"));
        auto exFatura = reinterpret_cast<ExFn>(dlsym(lib, "Ex_F_Fatura_CTe"));
        auto libExit = reinterpret_cast<LibExitFn>(dlsym(lib, "LibExit"));
        if (!dbSync || !exFatura || !libExit) {
            std::fprintf(stderr, "korva-host: the module lacks an entry point\n");
            return 1;
        }
        dbSync(0, reinterpret_cast<std::uintptr_t>(hostDb.handle()));
        if (cli.isSet(menuOpt)) {
            // The finance windows' texts are the host's own catalogue; the module has set the session's language.
            auto &languages = korva::ui::LanguageDispatcher::instance();
            languages.addCatalogue(QStringLiteral("collection"));
            ErpMainWindow menu(hostDb, [exFatura] { exFatura(0, 1); });
            menu.show();
            if (!autoExitDone)
                app.exec();
            languages.removeCatalogue(QStringLiteral("collection"));
        } else if (cli.isSet(nonModalOpt)) {
            exFatura(0, 0);
            app.setQuitOnLastWindowClosed(true);
            if (!autoExitDone)
                app.exec();
        } else {
            exFatura(0, 1);
        }
        libExit();
        if (shots)
            app.removeEventFilter(shots.get());
        if (countdown)
            app.removeEventFilter(countdown.get());
        dlclose(lib);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "korva-host: %s\n", e.what());
        return 1;
    }
    return 0;
}
