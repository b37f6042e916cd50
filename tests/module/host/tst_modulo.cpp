// The module's lifecycle and its lookups, against a small database of the test's own.
#include "module/dbroutines/U_Consultas.h"
#include "module/framework/C_PesquisaGlobal.h"
#include "module/framework/C_PesquisaGlobal2.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/U_Erro.h"
#include "module/host/U_Datamodule_Library.h"
#include "module/host/U_Modulo.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/routines.h"
#include "platform/errors.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/modaldriver.h"

#include <QApplication>
#include <QtTest>

using namespace korva;

// Builds a fresh in-memory host database before each test and lets the module work on it through
// DBSync, which hands over the host's connection. Stored routines are stood in for by lambdas
// registered once in initTestCase; the ones that set something log to afterConnectCalls, so a test
// can tell a connection the module opened itself from one it was merely given. The module is
// created once for the whole run and torn down in cleanupTestCase, so each test leaves its data
// module closed for the next.
class TstModulo : public QObject
{
    Q_OBJECT
    std::unique_ptr<db::Database> host;
    // Filled by the routine lambdas in the order they run. Tests that check the order clear it
    // just before the connection opens.
    QStringList afterConnectCalls;

    db::Connection &conn() { return *host->connection(); }

    void addSessionRow(const QString &name, const QString &value, int order)
    {
        // The order argument goes to n_value, which decides the position of the resulting
        // parameter.
        conn().exec("insert into korva.korva_session (name, c_value, n_value) values (:n, :v, :o)", {name, value, order});
    }

    int count(const QString &sql) { return conn().exec(sql).rows[0][0].toInt(); }

private slots:
    void initTestCase()
    {
        // The company is kept in the state of the connection that made the call, so two
        // connections can stand on different companies and get_empresa answers for its own.
        db::routines::add("korva.pkg_korva.set_empresa", 1, 1, [this](db::Connection &c, const QVariantList &a) {
            c.state()["empresa"] = a.at(0);
            afterConnectCalls << "empresa=" + a.at(0).toString();
            return QVariant();
        });
        db::routines::add("korva.pkg_korva.get_empresa", 0, 0,
                          [](db::Connection &c, const QVariantList &) { return c.state().value("empresa"); });
        db::routines::add("korva.set_nls_parameters", 0, 0, [this](db::Connection &, const QVariantList &) {
            afterConnectCalls << "nls";
            return QVariant();
        });
        // A wrong password throws as the server would, which lets a test make the opening of a
        // connection fail halfway. The call is logged before the check, so a refused attempt shows
        // too.
        db::routines::add("korva.set_role", 2, 2, [this](db::Connection &, const QVariantList &a) {
            afterConnectCalls << "role=" + a.at(0).toString();
            if (a.at(1).toString() != "segredo")
                throw DatabaseError("ORA-01979: missing or invalid password for role");
            return QVariant();
        });
        // The module passes this variable as the role's password, so it has to match what the
        // lambda above accepts before a test opens a connection of its own.
        qputenv("KORVA_ROLE_PASSWORD", "segredo");
        faturacte::InicializaModulo();
        QVERIFY(DataModule_Library);
        QVERIFY(F_PesquisaGlobal5 && F_PesquisaGlobal2 && F_PesquisaGlobal && F_Erro);
    }

    void init()
    {
        host = std::make_unique<db::Database>();
        host->setDatabaseName("Host");
        host->setParams({"SERVER NAME=:memory:", "USER NAME=ana"});
        auto &c = conn();
        c.exec("create table korva.korva_session (name varchar2(60), c_value varchar2(200), n_value number)");
        c.exec("create table korva_fis.empresa (codigo_empresa number primary key, razao_social varchar2(60), "
               "ramo_atividade varchar2(20), logotipo blob)");
        // The only company, with an empty logo: company 2 and company 99 are the unknown ones in
        // the lookups.
        c.exec("insert into korva_fis.empresa values (1, 'Transportes Aurora Ltda', 'TRANSPORTE', null)");
        c.exec("create table korva_ven.entidade (id_entidade number primary key, nome varchar2(60), ativa number)");
        c.exec("insert into korva_ven.entidade values (10, 'Ativa', 1)");
        // An empty ativa has to count as inactive, the same answer as for an entity that does not
        // exist.
        c.exec("insert into korva_ven.entidade values (11, 'Sem marca', null)");
        c.exec("create table korva.config_korva (calculo_faturamento varchar2(20))");
        c.exec("create sequence korva_fis.sq_cte_fatura start with 123");
        // Written straight into the state instead of through set_empresa, so that nothing is
        // logged as an after-connect call.
        c.state()["empresa"] = 1;
        afterConnectCalls.clear();
        faturacte::setRelogioLocal({});
    }

    void cleanup()
    {
        // The data module's database may still be attached to the host's connection, so it lets go
        // before the host is destroyed.
        DataModule_Library->Database1->close();
        host.reset();
    }

    void sessionRowsBecomeParametersAndAreDeleted()
    {
        // Inserted against their order on purpose: LANGUAGE has 2 and USER NAME has 1, so the
        // expected list starts with USER NAME. The *BDE* prefix is cut off, and the row without it
        // neither becomes a parameter nor is deleted.
        addSessionRow("*BDE*LANGUAGE", "3", 2);
        addSessionRow("*BDE*USER NAME", "ana", 1);
        addSessionRow("OTHER", "x", 3);
        faturacte::DBSync(host->handle());
        db::Database *d = DataModule_Library->Database1;
        QCOMPARE(d->params(), (QStringList{"USER NAME=ana", "LANGUAGE=3"}));
        QVERIFY(d->attached());
        QCOMPARE(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 3);
        QCOMPARE(count("select count(*) from korva.korva_session where name like '*BDE*%'"), 0);
        QCOMPARE(count("select count(*) from korva.korva_session where name = 'OTHER'"), 1);
        QVERIFY(afterConnectCalls.isEmpty());  // attaching runs no after-connect statements
        // a second DBSync without new rows empties the list and falls back to Portuguese
        faturacte::DBSync(host->handle());
        QCOMPARE(d->params(), QStringList());
        QCOMPARE(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 1);
    }

    void languageThatIsNotANumberIsPortuguese()
    {
        // The value cannot be read as a number, so the language falls back to 1 as if no row had
        // been given.
        addSessionRow("*BDE*LANGUAGE", "en", 1);
        faturacte::DBSync(host->handle());
        QCOMPARE(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 1);
    }

    void sharedConnectionSeesTheModulesWork()
    {
        faturacte::DBSync(host->handle());
        // The blanks around the name are trimmed before the sequence is read; init starts it at
        // 123.
        QCOMPARE(ProximaSequencia("  korva_fis.sq_cte_fatura  "), 123.0);
        // The transaction is opened through the host and seen through the module's database, which
        // proves that both use one connection.
        host->startTransaction();
        QVERIFY(DataModule_Library->Database1->inTransaction());
        host->rollback();
    }

    void ownConnectionRunsRoleNlsAndCompany()
    {
        // A file instead of :memory:, because the seed connection is closed before the module
        // opens its own and the table must outlast it.
        const QString file = QDir::temp().filePath("korva_tst_modulo.db");
        QFile::remove(file);
        {
            db::Database seed;
            seed.setDatabaseName("Seed");
            seed.setParams({"SERVER NAME=" + file});
            seed.connection()->exec("create table korva_fis.empresa (codigo_empresa number, razao_social varchar2(60))");
            seed.close();
        }
        db::Database *d = DataModule_Library->Database1;
        // Closed first, so that the next lookup opens a new connection with the parameters set
        // here. No open is called: EmpresaAtual does it on demand.
        d->close();
        d->setParams({"SERVER NAME=" + file, "USER NAME=bia"});  // no DEFAULT COMPANY
        afterConnectCalls.clear();
        QCOMPARE(EmpresaAtual().toInt(), 1);
        // The role comes first, then the language settings, then the company, which is 1 when the
        // parameters name none.
        QCOMPARE(afterConnectCalls, (QStringList{"role=KORVA_USER", "nls", "empresa=1"}));
        d->close();
        d->setParams({"SERVER NAME=" + file, "DEFAULT COMPANY=3"});
        afterConnectCalls.clear();
        QCOMPARE(EmpresaAtual().toInt(), 3);
        d->close();
        qputenv("KORVA_ROLE_PASSWORD", "errada");
        // The refused role surfaces from the lookup that triggered the opening, and the database
        // must end up closed rather than half set up.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, EmpresaAtual());
        QVERIFY(!d->connected());
        // The variable belongs to the process, so the accepted password is put back for the tests
        // that follow.
        qputenv("KORVA_ROLE_PASSWORD", "segredo");
        QFile::remove(file);
    }

    void lookups()
    {
        faturacte::DBSync(host->handle());
        // Zero and below stand for all companies. A real company comes back in upper case, an
        // unknown one as empty text.
        QCOMPARE(NomeEmpresa(0), QStringLiteral("<Todas>"));
        QCOMPARE(NomeEmpresa(-1), QStringLiteral("<Todas>"));
        QCOMPARE(NomeEmpresa(1), QStringLiteral("TRANSPORTES AURORA LTDA"));
        QCOMPARE(NomeEmpresa(99), QString());
        QCOMPARE(UsuarioBanco(), QStringLiteral("ANA"));
        QCOMPARE(RamoAtividade(1), QStringLiteral("TRANSPORTE"));
        QCOMPARE(RamoAtividade(2), QString());
        QCOMPARE(EmpresaAtual().toInt(), 1);
        QCOMPARE(BuscaValor("korva_ven.entidade", "nome", "id_entidade", 10).toString(), QStringLiteral("Ativa"));
        QVERIFY(BuscaValor("korva_ven.entidade", "nome", "id_entidade", 99).isNull());
        // The row exists, but the extra condition is added to the key: entity 10 has ativa = 1, so
        // nothing matches.
        QVERIFY(BuscaValor("korva_ven.entidade", "nome", "id_entidade", 10, "ativa = 0").isNull());
        QVERIFY(LeConfiguracao("calculo_faturamento").isNull());  // empty table
        QCOMPARE(EntidadeAtiva(10), 1);
        QCOMPARE(EntidadeAtiva(11), 0);
        QCOMPARE(EntidadeAtiva(12), 0);
        QVERIFY(LogotipoEmpresa().isNull());
        const QDateTime t(QDate(2025, 1, 2), QTime(3, 4, 5));
        // The lambda captures t by value because it stays on the connection after this method's
        // locals are gone.
        conn().serverClock = [t] { return t; };
        QCOMPARE(DataHoraServidor(), t);
        try {
            ProximaSequencia(" korva_fis.sq_nao_ha ");
            QFAIL("no error");
        } catch (const Error &e) {
            // The name in the message is the trimmed one.
            QCOMPARE(e.message(), QStringLiteral("Sequence korva_fis.sq_nao_ha não existe!"));
        }
    }

    void registroAlterado()
    {
        faturacte::DBSync(host->handle());
        db::Query q;
        db::UpdateSql upd;
        q.setSql({"select id_entidade, nome, ativa from korva_ven.entidade where id_entidade = 10"});
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
        // No data set, a closed one and one that is only being browsed all answer false instead of
        // failing.
        QVERIFY(!RegistroAlterado(nullptr));
        QVERIFY(!RegistroAlterado(&q));  // closed
        q.open();
        QVERIFY(!RegistroAlterado(&q));  // browsing
        q.edit();
        QVERIFY(!RegistroAlterado(&q));
        q.fieldByName("NOME").setValue("Ativa");
        // Assigning a field is not enough: the new value has to differ from the old one.
        QVERIFY(!RegistroAlterado(&q));  // same text
        q.fieldByName("NOME").setValue("Outra");
        QVERIFY(RegistroAlterado(&q));
        q.cancel();
        q.append();
        QVERIFY(!RegistroAlterado(&q));  // fresh insert, all empty
        // On an insert, a field counts once it holds a value, and 0 is a value, unlike empty.
        q.fieldByName("ATIVA").setValue(0);
        QVERIFY(RegistroAlterado(&q));
        q.cancel();
    }

    void translationFileLoadsTheSecondLanguage()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("traducaodevexpress.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Languages]\n0=English\n1=Portuguese\n[English]\nFooterCount=Count\n[Portuguese]\nFooterCount=Quantidade\n");
        f.close();
        // The folder is static and is set before the data module is constructed, since the
        // constructor looks for the file there.
        TDataModule_Library::setHostFolder(dir.path());
        TDataModule_Library dm;
        QVERIFY(dm.cxLocalizer.Active);
        // The fallback "x" differs from the translation, so the text can only have come from the
        // file. Without the file, dm2 returns the fallback it is given.
        QCOMPARE(dm.cxLocalizer.text("FooterCount", "x"), QStringLiteral("Quantidade"));
        QFile::remove(dir.filePath("traducaodevexpress.ini"));
        TDataModule_Library dm2;
        QVERIFY(!dm2.cxLocalizer.Active);
        QCOMPARE(dm2.cxLocalizer.text("FooterCount", "Count"), QStringLiteral("Count"));
        TDataModule_Library::setHostFolder({});
    }

    void cleanupTestCase()
    {
        // LibExit clears the global pointers, so copies are taken beforehand. A QPointer turns
        // null only when its object is destroyed, which tells freeing from forgetting.
        QPointer<QObject> shared[] = {F_PesquisaGlobal5, F_PesquisaGlobal2, F_PesquisaGlobal, F_Erro, DataModule_Library};
        faturacte::LibExit();
        QVERIFY(!DataModule_Library && !F_PesquisaGlobal5 && !F_PesquisaGlobal2 && !F_PesquisaGlobal && !F_Erro);
        for (const auto &p : shared)
            QVERIFY(!p);  // freed, not just forgotten
    }
};

// The module creates windows, so it needs the application object that this main provides.
QTEST_MAIN(TstModulo)
#include "tst_modulo.moc"
