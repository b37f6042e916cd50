// The language dispatcher: switching retranslates open windows through LanguageChange, catalogues
// registered later join in, and unknown language numbers mean Portuguese.
#include "platform/ui/languagedispatcher.h"
#include "platform/ui/messagebox.h"
#include "tests/support/screenshot.h"

#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace korva::ui;

namespace {

// A window built the way module forms are: Portuguese texts in code, retranslated on LanguageChange.
class LanguageProbe : public QWidget
{
    Q_OBJECT

public:
    LanguageProbe()
    {
        setObjectName(QStringLiteral("LanguageProbe"));
        auto *layout = new QVBoxLayout(this);
        m_label = new QLabel(this);
        layout->addWidget(m_label);
        // A new window gets no LanguageChange for a language already active, so the constructor
        // sets the texts itself. m_label must exist by then.
        retranslate();
    }
    QString labelText() const { return m_label->text(); }
    // Counts LanguageChange events, so a test can tell a delivered event from texts that were
    // right anyway.
    int changes = 0;

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            ++changes;
            retranslate();
        }
        // The base class gets the event in each case, LanguageChange included.
        QWidget::changeEvent(event);
    }

private:
    void retranslate()
    {
        // The Portuguese text is the lookup key as well as the fallback: when no translation is
        // loaded, tr() returns it as it stands, which is what removing a catalogue relies on.
        setWindowTitle(tr("Fatura de CT-e"));
        m_label->setText(tr("Fechar a janela"));
    }
    QLabel *m_label;
};

} // namespace

class TestLanguageDispatcher : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test and each data row. The dispatcher is one object for the
    // whole process, so a language left active would leak into the next test.
    void cleanup() { LanguageDispatcher::instance().setActiveLanguage(Portuguese); }
    // Declared first and therefore run first: its opening row has to meet the dispatcher in its
    // starting language, before a switch has been made.
    void qtOwnTextsFollowTheLanguage_data();
    void qtOwnTextsFollowTheLanguage();
    void switchRetranslatesOpenWindow_data();
    void switchRetranslatesOpenWindow();
    void catalogueAddedWhileTranslatedTakesEffect();
    void removedCatalogueFallsBackToPortuguese();
    void unknownLanguageMeansPortuguese_data();
    void unknownLanguageMeansPortuguese();
    void portugueseWritesBrazilianNumbersWhateverTheMachine();
};

void TestLanguageDispatcher::switchRetranslatesOpenWindow_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::newRow("es") << 2 << QStringLiteral("Factura de CT-e") << QStringLiteral("Cerrar la ventana")
                        << QStringLiteral("Error");
    QTest::newRow("en") << 3 << QStringLiteral("CT-e Invoice") << QStringLiteral("Close the window")
                        << QStringLiteral("Error");
    QTest::newRow("pt") << 1 << QStringLiteral("Fatura de CT-e") << QStringLiteral("Fechar a janela")
                        << QStringLiteral("Erro");
}

void TestLanguageDispatcher::switchRetranslatesOpenWindow()
{
    QFETCH(int, language);
    QFETCH(QString, title);
    QFETCH(QString, label);
    QFETCH(QString, caption);
    LanguageDispatcher &dispatcher = LanguageDispatcher::instance();
    // Runs again for each data row, so adding a catalogue that is already registered must succeed
    // as well.
    QVERIFY(dispatcher.addCatalogue(QStringLiteral("tst_languagedispatcher")));

    LanguageProbe window;
    window.show();
    // Start from the other side, so that even Portuguese is a real switch.
    dispatcher.setActiveLanguage(language == English ? Spanish : English);
    const int changesBefore = window.changes;
    // The spy starts after the preparatory switch, so the one signal it must see belongs to the
    // switch being tested.
    QSignalSpy spy(&dispatcher, &LanguageDispatcher::activeLanguageChanged);

    dispatcher.setActiveLanguage(language);

    QVERIFY(window.changes > changesBefore); // delivered before setActiveLanguage returns
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(window.labelText(), label);
    // This caption comes from the library and not from the probe, which shows that shared texts
    // switch along with the window's own.
    QCOMPARE(messageCaption(MsgKind::Error), caption);
    QCOMPARE(dispatcher.activeLanguage(), language);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), language);

    dispatcher.setActiveLanguage(language); // no change, no signal
    QCOMPARE(spy.count(), 1);
    QVERIFY(!korva::test::saveScreenshot(&window, QStringLiteral("LanguageProbe")).isEmpty());
}

void TestLanguageDispatcher::catalogueAddedWhileTranslatedTakesEffect()
{
    LanguageDispatcher &dispatcher = LanguageDispatcher::instance();
    dispatcher.setActiveLanguage(English);
    QVERIFY(dispatcher.addCatalogue(QStringLiteral("tst_languagedispatcher")));
    QVERIFY(dispatcher.catalogues().contains(QStringLiteral("korvaui")));
    LanguageProbe window;
    QCOMPARE(window.windowTitle(), QStringLiteral("CT-e Invoice"));

    // Has to be announced before the call that logs it. Qt Test fails the test if the warning does
    // not come, and the text must match exactly.
    QTest::ignoreMessage(QtWarningMsg, "Translation catalogue :/i18n/no_such_catalogue_en.qm is missing");
    QVERIFY(!dispatcher.addCatalogue(QStringLiteral("no_such_catalogue")));
    QCOMPARE(window.windowTitle(), QStringLiteral("CT-e Invoice")); // the others stay in place
    dispatcher.removeCatalogue(QStringLiteral("no_such_catalogue"));
}

// What a module does before it is unloaded: its texts go back to Portuguese, the shared ones stay.
void TestLanguageDispatcher::removedCatalogueFallsBackToPortuguese()
{
    LanguageDispatcher &dispatcher = LanguageDispatcher::instance();
    QVERIFY(dispatcher.addCatalogue(QStringLiteral("tst_languagedispatcher")));
    dispatcher.setActiveLanguage(English);
    LanguageProbe window;
    window.show();
    QCOMPARE(window.labelText(), QStringLiteral("Close the window"));

    // English stays active here. The open window must return to its source texts through the
    // removal alone, without a language switch.
    dispatcher.removeCatalogue(QStringLiteral("tst_languagedispatcher"));

    QCOMPARE(window.labelText(), QStringLiteral("Fechar a janela"));
    // Comes from another catalogue, which must survive the removal.
    QCOMPARE(messageCaption(MsgKind::Confirmation), QStringLiteral("Confirm"));
    QVERIFY(!dispatcher.catalogues().contains(QStringLiteral("tst_languagedispatcher")));
}

void TestLanguageDispatcher::unknownLanguageMeansPortuguese_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("zero") << 0;
    QTest::newRow("four") << 4;
    QTest::newRow("negative") << -3;
}

void TestLanguageDispatcher::unknownLanguageMeansPortuguese()
{
    QFETCH(int, language);
    LanguageDispatcher &dispatcher = LanguageDispatcher::instance();
    // Starts from English, because cleanup leaves Portuguese active and the checks would then hold
    // even if the unknown number were ignored.
    dispatcher.setActiveLanguage(English);
    dispatcher.setActiveLanguage(language);
    QCOMPARE(dispatcher.activeLanguage(), int(Portuguese));
    QCOMPARE(messageButtonText(MsgAnswer::No), QString::fromUtf8("&Não"));
    QCOMPARE(LanguageDispatcher::languageCode(language), QStringLiteral("pt"));
}

// A fresh machine runs in the C locale; a Portuguese session still shows 2.279,66 and 31/12/2026.
void TestLanguageDispatcher::portugueseWritesBrazilianNumbersWhateverTheMachine()
{
    auto &d = LanguageDispatcher::instance();
    // Leaving Portuguese first makes the later call a real switch. The C locale set in between
    // plays the machine's default, where 2279.66 has a decimal point.
    d.setActiveLanguage(English);
    QLocale::setDefault(QLocale::c());
    d.setActiveLanguage(Portuguese);
    QCOMPARE(QLocale().toString(2279.66, 'f', 2), QStringLiteral("2.279,66"));
    QCOMPARE(QLocale().toString(QDate(2026, 12, 31), QLocale::ShortFormat), QStringLiteral("31/12/2026"));
    d.setActiveLanguage(English);
    // Leaving Portuguese puts back the system locale, not the C locale that was set by hand above.
    QCOMPARE(QLocale(), QLocale::system());
}

// Qt's own dialogs (print, file) speak the session's language, the process's first choice of Portuguese
// included (the language the dispatcher starts in).
void TestLanguageDispatcher::qtOwnTextsFollowTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("print");
    QTest::addColumn<QString>("lookIn");
    QTest::newRow("pt, first choice") << int(Portuguese) << "&Imprimir" << "Procurar em:";
    // English is the language of Qt's own source texts, so they come back unchanged without a Qt
    // catalogue; qtCatalogueFile must be empty for this row alone.
    QTest::newRow("en") << int(English) << "&Print" << "Look in:";
    QTest::newRow("es") << int(Spanish) << "Im&primir" << "Ver en:";
    QTest::newRow("pt again") << int(Portuguese) << "&Imprimir" << "Procurar em:";
}

void TestLanguageDispatcher::qtOwnTextsFollowTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, print);
    QFETCH(QString, lookIn);
    LanguageDispatcher &d = LanguageDispatcher::instance();
    d.setActiveLanguage(language);
    // Looks the texts up by context and source string, so no dialog has to be opened.
    QCOMPARE(QCoreApplication::translate("QPrintDialog", "&Print"), print);
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
    QCOMPARE(d.qtCatalogueFile().isEmpty(), language == English);
}

QTEST_MAIN(TestLanguageDispatcher)
#include "tst_languagedispatcher.moc"
