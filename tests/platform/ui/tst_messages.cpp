// The message-dialog facade: the real box in each language (captions, buttons, icons, answers, escape),
// the message recorder, and screenshots of the boxes.
#include "platform/ui/languagedispatcher.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/messages.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/modaldriver.h"
#include "tests/support/screenshot.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace korva::ui;
using korva::test::MessageRecorder;
using korva::test::ModalDriver;

// addColumn, newRow and QFETCH carry these enums through Qt's meta-type system, and the macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(korva::ui::MsgKind)
Q_DECLARE_METATYPE(korva::ui::MsgButtons)
Q_DECLARE_METATYPE(korva::ui::MsgAnswer)

namespace {

// Switches the global language for one test and puts it back when the scope ends, also when a
// failing QCOMPARE returns early. It goes back to Portuguese rather than to the language found, so
// scopes must not be nested.
struct LanguageScope
{
    explicit LanguageScope(int language) { LanguageDispatcher::instance().setActiveLanguage(language); }
    ~LanguageScope() { LanguageDispatcher::instance().setActiveLanguage(Portuguese); }
};

QStringList buttonTexts(const QMessageBox *box)
{
    QStringList texts;
    for (const QAbstractButton *button : box->buttons())
        texts << button->text();
    // Sorted because the order of buttons in the box does not matter here; row() sorts the
    // expected captions the same way.
    texts.sort();
    return texts;
}

const char *kindName(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Information:
        return "Information";
    case MsgKind::Warning:
        return "Warning";
    case MsgKind::Error:
        return "Error";
    case MsgKind::Confirmation:
        return "Confirmation";
    }
    // Reached only by a value outside the four kinds. The result also goes into row names and
    // screenshot names, so a new kind needs its own case.
    return "";
}

// What each kind typically says, so the pictures look like the real thing.
const char *sampleText(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Information:
        return "Boleto gerado e enviado para o e-mail do cliente.";
    case MsgKind::Warning:
        return "Data/hora do servidor é muito diferente do computador local.";
    case MsgKind::Error:
        return "ORA-20001: Não é permitido alterar uma fatura fechada.";
    case MsgKind::Confirmation:
        return "Confirma o fechamento da fatura nº 1234/2024?\nO título a receber será gerado.";
    }
    return "";
}

} // namespace

class TestMessages : public QObject
{
    Q_OBJECT

private slots:
    void boxFollowsLanguage_data();
    void boxFollowsLanguage();
    void ownCaptionReplacesTheKinds();
    void escapeGivesEscapeAnswer_data();
    void escapeGivesEscapeAnswer();
    void recorderAnswersFromScriptThenDefault();
    void recorderRestoresPreviousBackend();
    void recorderFailsOnAnswerNotOffered();
    void screenshots_data();
    void screenshots();
};

void TestMessages::boxFollowsLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<MsgKind>("kind");
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<QString>("click");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("buttonTexts");
    QTest::addColumn<int>("icon");
    QTest::addColumn<MsgAnswer>("answer");

    // Takes texts by value so that it can sort its own copy. The values must be streamed in the
    // order of the addColumn calls, and the icon goes in as int to match its column.
    const auto row = [](const char *name, int language, MsgKind kind, MsgButtons buttons, const char *click,
                        const QString &title, QStringList texts, QMessageBox::Icon icon, MsgAnswer answer) {
        texts.sort();
        QTest::newRow(name) << language << kind << buttons << QString::fromLatin1(click) << title << texts << int(icon)
                            << answer;
    };
    using B = MsgButtons;
    using K = MsgKind;
    using A = MsgAnswer;
    const auto s = [](const char *utf8) { return QString::fromUtf8(utf8); };

    row("pt information", 1, K::Information, B::Ok, "OK", s("Informação"), {"OK"}, QMessageBox::Information, A::Ok);
    row("pt warning", 1, K::Warning, B::Ok, "OK", s("Advertência"), {"OK"}, QMessageBox::Warning, A::Ok);
    row("pt error", 1, K::Error, B::Ok, "OK", s("Erro"), {"OK"}, QMessageBox::Critical, A::Ok);
    // The click column says "Yes" although the button reads "&Sim": it names the button
    // independently of the language, while the caption list checks what is displayed.
    row("pt confirmation yes", 1, K::Confirmation, B::YesNo, "Yes", s("Confirmação"), {"&Sim", s("&Não")},
        QMessageBox::Question, A::Yes);
    row("pt confirmation cancel", 1, K::Confirmation, B::YesNoCancel, "Cancel", s("Confirmação"),
        {"&Sim", s("&Não"), "Cancela"}, QMessageBox::Question, A::Cancel);

    // Captions are compared exactly, and here the warning and confirmation titles are the same as
    // in English while the buttons differ.
    row("es information", 2, K::Information, B::Ok, "OK", s("Informacíon"), {"OK"}, QMessageBox::Information, A::Ok);
    row("es warning", 2, K::Warning, B::Ok, "OK", s("Warning"), {"OK"}, QMessageBox::Warning, A::Ok);
    row("es error", 2, K::Error, B::Ok, "OK", s("Error"), {"OK"}, QMessageBox::Critical, A::Ok);
    row("es confirmation no", 2, K::Confirmation, B::YesNo, "No", s("Confirm"), {"&Si", "&No"}, QMessageBox::Question,
        A::No);
    row("es confirmation cancel", 2, K::Confirmation, B::YesNoCancel, "Cancel", s("Confirm"), {"&Si", "&No", "Cancela"},
        QMessageBox::Question, A::Cancel);

    row("en information", 3, K::Information, B::Ok, "OK", s("Information"), {"OK"}, QMessageBox::Information, A::Ok);
    row("en warning", 3, K::Warning, B::Ok, "OK", s("Warning"), {"OK"}, QMessageBox::Warning, A::Ok);
    row("en error", 3, K::Error, B::Ok, "OK", s("Error"), {"OK"}, QMessageBox::Critical, A::Ok);
    row("en confirmation no", 3, K::Confirmation, B::YesNoCancel, "No", s("Confirm"), {"&Yes", "&No", "Cancel"},
        QMessageBox::Question, A::No);
    // Kind and buttons are independent: a warning that asks yes or no keeps the warning icon and
    // title instead of turning into a question.
    row("en warning yes/no", 3, K::Warning, B::YesNo, "Yes", s("Warning"), {"&Yes", "&No"}, QMessageBox::Warning,
        A::Yes);
}

// Runs the real backend through the modal driver: the box the user would see is inspected, then clicked.
void TestMessages::boxFollowsLanguage()
{
    QFETCH(int, language);
    QFETCH(MsgKind, kind);
    QFETCH(MsgButtons, buttons);
    QFETCH(QString, click);
    QFETCH(QString, title);
    // This local hides the helper function of the same name, which is why the handler below calls
    // ::buttonTexts.
    QFETCH(QStringList, buttonTexts);
    QFETCH(int, icon);
    QFETCH(MsgAnswer, answer);

    LanguageScope scope(language);
    ModalDriver driver;
    QString seenTitle, seenText;
    QStringList seenButtons;
    // No QMessageBox icon has the value -1, so the comparison fails if the handler never ran.
    int seenIcon = -1;
    // Must be registered before showMessage, which does not return until the box is answered. The
    // handler copies what it needs out of the box first and clicks last, since the click ends the
    // box.
    driver.expect(QStringLiteral("MessageDialog"), [&](QWidget *window) {
        auto *box = qobject_cast<QMessageBox *>(window);
        // Inside the handler a failed QVERIFY leaves only the lambda; the test is marked as failed
        // but goes on after showMessage.
        QVERIFY(box);
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenButtons = ::buttonTexts(box);
        seenIcon = box->icon();
        QVERIFY(korva::test::clickButton(box, click));
    });

    const MsgAnswer got = showMessage(kind, QStringLiteral("Deseja excluir a fatura 12/2024?"), buttons);

    QCOMPARE(driver.windows().size(), 1);
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(seenTitle, title);
    QCOMPARE(seenText, QStringLiteral("Deseja excluir a fatura 12/2024?"));
    QCOMPARE(seenButtons, buttonTexts);
    QCOMPARE(seenIcon, icon);
    QCOMPARE(got, answer);
    // The caption function has to agree with the title on the real box, and is asked while the
    // language scope is still in force.
    QCOMPARE(messageCaption(kind), title);
}

void TestMessages::ownCaptionReplacesTheKinds()
{
    ModalDriver driver;
    QString seenTitle;
    driver.expect(QStringLiteral("MessageDialog"), [&](QWidget *window) {
        seenTitle = window->windowTitle();
        QVERIFY(korva::test::clickButton(window, QStringLiteral("OK")));
    });
    // The fourth argument replaces the whole title: without it a Portuguese warning would read
    // "Advertência", with no decoration around it.
    QCOMPARE(showMessage(MsgKind::Warning, QStringLiteral("x"), MsgButtons::Ok, QStringLiteral(".:: Advertência ::.")),
             MsgAnswer::Ok);
    QCOMPARE(seenTitle, QStringLiteral(".:: Advertência ::."));
}

void TestMessages::escapeGivesEscapeAnswer_data()
{
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::newRow("ok") << MsgButtons::Ok << MsgAnswer::Ok;
    // With no Cancel button to fall back on, Escape means No; with all three buttons it means
    // Cancel, and a lone OK answers Ok.
    QTest::newRow("yes/no") << MsgButtons::YesNo << MsgAnswer::No;
    QTest::newRow("yes/no/cancel") << MsgButtons::YesNoCancel << MsgAnswer::Cancel;
}

void TestMessages::escapeGivesEscapeAnswer()
{
    QFETCH(MsgButtons, buttons);
    QFETCH(MsgAnswer, answer);
    ModalDriver driver;
    // Given without a window name, the script does not check which window it gets.
    driver.expect([](QWidget *window) { QTest::keyClick(window, Qt::Key_Escape); });
    QCOMPARE(showMessage(MsgKind::Confirmation, QStringLiteral("Sair?"), buttons), answer);
    // Proves the key press was delivered: the driver also rejects a window that has no script with
    // its escape answer, so the answer alone would not show it.
    QCOMPARE(driver.pendingScripts(), 0);
}

void TestMessages::recorderAnswersFromScriptThenDefault()
{
    MessageRecorder recorder;
    // Answers are used up in the order queued: "um" gets No, "dois" gets Cancel, and the queue is
    // then empty.
    recorder.answer(MsgAnswer::No).answer(MsgAnswer::Cancel);
    QCOMPARE(showMessage(MsgKind::Confirmation, QStringLiteral("um"), MsgButtons::YesNo), MsgAnswer::No);
    QCOMPARE(showMessage(MsgKind::Confirmation, QStringLiteral("dois"), MsgButtons::YesNoCancel), MsgAnswer::Cancel);
    QCOMPARE(recorder.pendingAnswers(), 0);
    // Script exhausted: the box's default button.
    QCOMPARE(showMessage(MsgKind::Confirmation, QStringLiteral("três"), MsgButtons::YesNo), MsgAnswer::Yes);
    QCOMPARE(showMessage(MsgKind::Warning, QStringLiteral("quatro")), MsgAnswer::Ok);
    // Overrides the box's own default: the same yes/no question gave Yes for "três" and now gives
    // No.
    recorder.setDefaultAnswer(MsgAnswer::No);
    QCOMPARE(showMessage(MsgKind::Confirmation, QStringLiteral("cinco"), MsgButtons::YesNo), MsgAnswer::No);

    // Messages are logged whether the answer came from the script or from a default. Index 3 below
    // is "quatro", sent without buttons and recorded as Ok.
    QCOMPARE(recorder.texts(), (QStringList{"um", "dois", QString::fromUtf8("três"), "quatro", "cinco"}));
    QCOMPARE(recorder.messages().at(1).buttons, MsgButtons::YesNoCancel);
    QCOMPARE(recorder.messages().at(3).kind, MsgKind::Warning);
    QCOMPARE(recorder.messages().at(3).buttons, MsgButtons::Ok);
}

void TestMessages::recorderRestoresPreviousBackend()
{
    MessageRecorder outer;
    {
        // The braces end the inner recorder's life before the next message, which must then reach
        // the outer one.
        MessageRecorder inner;
        showMessage(MsgKind::Information, QStringLiteral("para o interno"));
        QCOMPARE(inner.count(), 1);
    }
    showMessage(MsgKind::Information, QStringLiteral("para o externo"));
    // Only the second message is here, so the inner recorder did not pass its own on.
    QCOMPARE(outer.texts(), QStringList{QStringLiteral("para o externo")});
}

// Expected to fail: QtTest marks it XFAIL, so the run stays green only while the recorder complains.
void TestMessages::recorderFailsOnAnswerNotOffered()
{
    MessageRecorder recorder;
    recorder.answer(MsgAnswer::Yes);
    // Applies to the next check that runs, which is the recorder's own complaint inside
    // showMessage, so it must come before that call. Without a complaint it would fall on the
    // count check below, which passes, and QtTest reports an unexpected pass as a failure.
    // Continue lets the test go on to that check.
    QEXPECT_FAIL("", "a Yes scripted for an OK box is a broken script", Continue);
    showMessage(MsgKind::Information, QStringLiteral("Gravado."));
    QCOMPARE(recorder.count(), 1);
}

void TestMessages::screenshots_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<MsgKind>("kind");
    QTest::addColumn<MsgButtons>("buttons");
    for (int language : {1, 2, 3}) {
        // Kept in a named variable because addRow reads the raw pointer from constData().
        const QByteArray code = LanguageDispatcher::languageCode(language).toLatin1();
        for (MsgKind kind : {MsgKind::Information, MsgKind::Warning, MsgKind::Error, MsgKind::Confirmation}) {
            const MsgButtons buttons = kind == MsgKind::Confirmation ? MsgButtons::YesNoCancel : MsgButtons::Ok;
            // Three languages by four kinds give twelve rows, each with a distinct name.
            QTest::addRow("%s %s", kindName(kind), code.constData()) << language << kind << buttons;
        }
    }
}

void TestMessages::screenshots()
{
    QFETCH(int, language);
    QFETCH(MsgKind, kind);
    QFETCH(MsgButtons, buttons);
    LanguageScope scope(language);
    // The box is only built, not run, so no modal driver is needed and nothing waits for an
    // answer.
    auto box = createMessageBox(kind, QString::fromUtf8(sampleText(kind)), buttons);
    const QString path = korva::test::saveScreenshot(box.get(), QStringLiteral("MessageDialog_%1").arg(kindName(kind)));
    QVERIFY(!path.isEmpty());
    const QImage image(path);
    // Reads the saved file back: an unreadable image has width and height 0 and fails here, as
    // does a box too small to hold its text and buttons.
    QVERIFY(image.width() > 150 && image.height() > 60);
}

// Supplies a main() with the QApplication that widgets need.
QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
