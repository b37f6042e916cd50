// The entry form's clock check, against the demo ERP database (the list reads it when created).
#include "module/host/U_Modulo.h"

#include "platform/db/connection.h"
#include "tests/support/erpfixture.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/modaldriver.h"

#include <QApplication>
#include <QtTest>

using namespace korva;

// Pins the server's clock on the demo connection and replaces the module's local clock, then opens
// the entry form and checks whether it appeared or a warning did. The module is initialised and
// attached once, so non-modal windows stay open between rows until LibExit.
class TstModuloRelogio : public QObject
{
    Q_OBJECT
    db::Connection *conn = nullptr;

private slots:
    void initTestCase()
    {
        conn = test::openErpFixture();
        faturacte::InicializaModulo();
        faturacte::DBSync(conn);
    }

    void clockCheck_data()
    {
        QTest::addColumn<qint64>("serverMinusLocalSeconds");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<bool>("opens");
        // Exactly three hours (10800 seconds) still opens; one second more, in either direction,
        // does not.
        QTest::newRow("3h ahead") << qint64(3 * 3600) << true << true;
        QTest::newRow("3h behind") << qint64(-3 * 3600) << true << true;
        QTest::newRow("3h1s ahead") << qint64(3 * 3600 + 1) << true << false;
        QTest::newRow("3h1s behind") << qint64(-3 * 3600 - 1) << true << false;
        // The check applies to modal opening only, so even ten hours pass.
        QTest::newRow("non-modal 10h") << qint64(10 * 3600) << false << true;
    }

    void clockCheck()
    {
        QFETCH(qint64, serverMinusLocalSeconds);
        QFETCH(bool, modal);
        QFETCH(bool, opens);
        const QDateTime server(test::erpFixtureBaseDate(), QTime(12, 0, 0));
        conn->pinClock(server);
        // For "3h ahead" the server reads 12:00 and the local clock 09:00.
        faturacte::setRelogioLocal([=] { return server.addSecs(-serverMinusLocalSeconds); });
        test::MessageRecorder messages;
        test::ModalDriver modal_;
        // A modal call returns only when its window closes, so the driver rejects it. Where a
        // refusal is due, no window is expected.
        if (modal && opens)
            modal_.expect("F_Fatura_CTe", test::rejectWindow);
        // Compared as a difference, so windows opened earlier do not matter.
        const int before = faturacte::FormsNaoModais().size();
        faturacte::Ex_F_Fatura_CTe(modal);
        const QString warning = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");
        if (modal) {
            QCOMPARE(modal_.windows().size(), opens ? 1 : 0);
            QCOMPARE(messages.texts().contains(warning), !opens);
            if (!opens)
                QCOMPARE(messages.last().kind, ui::MsgKind::Warning);
        } else {
            QVERIFY(!messages.texts().contains(warning));
            QCOMPARE(faturacte::FormsNaoModais().size(), before + 1);
            QVERIFY(faturacte::FormsNaoModais().last()->isVisible());
        }
    }

    void cleanupTestCase()
    {
        // Closes the windows before the connection they use goes away.
        faturacte::LibExit();
        QVERIFY(faturacte::FormsNaoModais().isEmpty());
        test::closeErpFixture(conn);
    }
};

QTEST_MAIN(TstModuloRelogio)
#include "tst_modulo_relogio.moc"
