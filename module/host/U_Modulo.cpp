// Module entry points and lifecycle.
#include "module/host/U_Modulo.h"
#include "module/dbroutines/U_Consultas.h"
#include "module/host/U_Datamodule_Library.h"
#include "module/framework/C_PesquisaGlobal.h"
#include "module/framework/C_PesquisaGlobal2.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/U_Erro.h"
#include "module/invoicing/U_Fatura_CTe.h"
#include "module/services/ContractUnits.h"

#include "platform/db/connection.h"
#include "platform/errors.h"
#include "platform/db/query.h"
#include "platform/ui/guard.h"
#include "platform/db/connection.h"
#include "platform/ui/languagedispatcher.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QStringList>

namespace faturacte {

namespace {

bool g_initialized = false;

// Clears the global, then frees its object.
template <typename T>
void liberaGlobal(T *&global)
{
    T *object = global;
    global = nullptr;
    delete object;
}

// The translation catalogues of the module (compiled into it: they must go before it is unloaded).
QStringList catalogos()
{
    return {QStringLiteral("framework"), QStringLiteral("lookup"), QStringLiteral("invoicing"), QStringLiteral("notify"),
            QStringLiteral("slips")};
}
std::function<QDateTime()> g_localClock = [] { return QDateTime::currentDateTime(); };
QList<QPointer<QWidget>> g_nonModal;

} // namespace

void setRelogioLocal(std::function<QDateTime()> relogio)
{
    g_localClock = relogio ? std::move(relogio) : [] { return QDateTime::currentDateTime(); };
}

bool ModuloInicializado()
{
    return g_initialized;
}

void InicializaModulo()
{
    // The SOAP contracts need no windows: registered at load in any host, again harmlessly at a later call.
    korva::services::registerContractUnits();
    // Widgets need the application object; without one the block waits for DBSync.
    if (g_initialized || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    // Spanish and English texts of the module's windows.
    for (const QString &catalogue : catalogos())
        korva::ui::LanguageDispatcher::instance().addCatalogue(catalogue);
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2(nullptr);
    F_PesquisaGlobal = new TF_PesquisaGlobal(nullptr);
    F_Erro = new TF_Erro(nullptr);
    DataModule_Library = new TDataModule_Library(QCoreApplication::instance());
    // Short dates: the module formats every date with an explicit "dd/MM/yyyy", so no process-wide
    // setting is needed (Qt has none to change).
    g_initialized = true;
}

QStringList LeParametrosSessao()
{
    korva::db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("select * from korva.korva_session where name like '*BDE*%' order by n_value")});
    q.open();
    QStringList lines;
    for (q.first(); !q.eof(); q.next()) {
        QString name = q.fieldByName(QStringLiteral("NAME")).asString();
        name.remove(QStringLiteral("*BDE*"));
        lines << name + QLatin1Char('=') + q.fieldByName(QStringLiteral("C_VALUE")).asString();
    }
    q.close();
    q.setSql({QStringLiteral("delete korva.korva_session where name like '*BDE*%'")});
    q.execSql();
    return lines;
}

void DBSync(void *handle)
{
    InicializaModulo();
    if (!DataModule_Library)
        throw korva::Error(QStringLiteral("DBSync: the module's windows need the host's GUI application object "
                                          "(QApplication), which does not exist"));
    korva::ui::setExceptionHandler([](const std::exception &e) {
        if (F_Erro)
            F_Erro->Translate(nullptr, e);
    });
    korva::db::Database *db = DataModule_Library->Database1;
    db->closeDatasets();
    db->close();
    db->attach(handle);
    const QStringList params = LeParametrosSessao();
    db->detach();
    db->setParams(params);
    db->attach(handle);
    bool ok = false;
    int language = db->param(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    if (!ok)
        language = 1;
    DataModule_Library->siLangDispatcher_Main.setActiveLanguage(language);
    // The session's national settings follow the same choice, so text the database converts (IN-list
    // staging, TO_NUMBER) reads numbers as the windows write them.
    const QLocale locale;
    korva::db::NlsSettings &nls = db->connection()->nls();
    nls.decimalSeparator = locale.decimalPoint().at(0);
    nls.groupSeparator = locale.groupSeparator().isEmpty() ? QChar(u' ') : locale.groupSeparator().at(0);
}

void Ex_F_Fatura_CTe(bool modal)
{
    InicializaModulo();
    auto *form = new TF_Fatura_CTe(nullptr);
    if (!modal) {
        form->setAttribute(Qt::WA_DeleteOnClose, false);  // hidden on close, freed by LibExit
        g_nonModal << form;
        form->show();
        return;
    }
    F_Fatura_CTe = form;
    struct FreeForm {
        TF_Fatura_CTe *f;
        ~FreeForm()
        {
            if (F_Fatura_CTe == f)
                F_Fatura_CTe = nullptr;
            delete f;
        }
    } freeForm{form};
    const QDateTime servidor = DataHoraServidor();
    const QDateTime local = g_localClock();
    // 0.125 day: 3 hours either way, inclusive
    const qint64 limite = 3 * 3600 * 1000;
    const qint64 diferenca = local.msecsTo(servidor);
    if (diferenca > limite || diferenca < -limite) {
        korva::ui::showMessage(korva::ui::MsgKind::Warning,
                               QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        return;
    }
    korva::ui::runModal(form);
}

QList<QWidget *> FormsNaoModais()
{
    QList<QWidget *> out;
    for (const auto &p : g_nonModal)
        if (p)
            out << p.data();
    return out;
}

void LibExit()
{
    for (const auto &p : std::as_const(g_nonModal))
        delete p.data();
    g_nonModal.clear();
    // Shared forms first (lookup dialogs, error form), the data module last; each global is cleared
    // before its object goes.
    liberaGlobal(F_PesquisaGlobal5);
    liberaGlobal(F_PesquisaGlobal2);
    liberaGlobal(F_PesquisaGlobal);
    liberaGlobal(F_Erro);
    liberaGlobal(DataModule_Library);
    korva::ui::setExceptionHandler({});
    for (const QString &catalogue : catalogos())
        korva::ui::LanguageDispatcher::instance().removeCatalogue(catalogue);
    korva::services::releaseContractUnits();
    g_initialized = false;
}

} // namespace faturacte
