// Numeric edit in a comma-decimal locale: key filtering, reading and writing the value, focus, range check,
// unfocused display and a screenshot.
#include "module/framework/NumEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QtTest>

namespace {

// Counts refusals instead of sounding them.
class NumEdit : public TNumEdit
{
public:
    using TNumEdit::TNumEdit;
    // keys() asks merely whether this is above zero, while the focus tests compare exact counts to
    // catch a refusal that is reported twice.
    int beeps = 0;

protected:
    void Beep() override { ++beeps; }
};

// "BS" stands for the backspace key, which is sent by key code. Anything else is sent as text with
// an unknown key code, so the field has to judge the character and not the key.
void typeChar(QWidget *w, const QString &key)
{
    if (key == QLatin1String("BS"))
        QTest::keyClick(w, Qt::Key_Backspace);
    else
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, key, Qt::NoModifier);
}

// A window with the numeric field and a plain one to move the focus to.
struct TwoFields
{
    // The layout hands both fields to this window when the rows are added, so the raw pointers
    // below are deleted with it and must not be deleted by hand.
    QWidget window;
    NumEdit *num = new NumEdit;
    QLineEdit *other = new QLineEdit;
    TwoFields()
    {
        auto *layout = new QFormLayout(&window);
        layout->addRow(QStringLiteral("Número"), num);
        layout->addRow(QStringLiteral("Outro"), other);
    }
    // Keyboard focus needs an active window. Tests therefore call this before any setFocus() and
    // stop if it returns false.
    bool activate()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
};

} // namespace

// Covers a numeric field from the single key to the whole form. The key and reading tests work on
// a lone field that is never shown; the focus tests need an active window with a second field to
// move to. All expected texts rely on the locale set in initTestCase().
class tst_NumEdit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void keys_data();
    void keys();
    void readValue_data();
    void readValue();
    void writeValue();
    void pasteAndDisplay();
    void focusAndClick();
    void rangeCheck();
    void twoOutOfRangeFieldsSideBySide();
    void screenshot();
};

// Must come before any field is built: the expected texts use a comma for decimals and a point for
// groups, which this locale supplies.
void tst_NumEdit::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// Each row gives a starting text, a caret or a selection, one key, and the text, caret and beep
// expected after it. The caret column is ignored when selStart is 0 or more, because keys() then
// sets the selection instead.
void tst_NumEdit::keys_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selStart"); // -1: nothing selected
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expText");
    QTest::addColumn<int>("expCaret");
    QTest::addColumn<bool>("beep");

    // The point is turned into the locale's separator, so the numeric keypad's point and the comma
    // do the same thing.
    QTest::newRow("point becomes comma") << 2 << "12" << 2 << -1 << 0 << "."
                                         << "12," << 3 << false;
    QTest::newRow("comma accepted") << 2 << "12" << 2 << -1 << 0 << ","
                                    << "12," << 3 << false;
    QTest::newRow("letter dropped") << 2 << "12" << 2 << -1 << 0 << "a"
                                    << "12" << 2 << true;
    QTest::newRow("space dropped") << 2 << "12" << 1 << -1 << 0 << " "
                                   << "12" << 1 << true;
    // Both decimals are in use, so a digit typed between them replaces the next one: 9 at caret 4
    // of "12,34" overwrites the 4. In the next row the caret is at the end with nothing to
    // overwrite, and the digit is refused.
    QTest::newRow("digit overwrites last decimal") << 2 << "12,34" << 4 << -1 << 0 << "9"
                                                   << "12,39" << 5 << false;
    QTest::newRow("digit at end of full decimals") << 2 << "12,34" << 5 << -1 << 0 << "9"
                                                   << "12,34" << 5 << true;
    QTest::newRow("digit into short decimals") << 2 << "12,3" << 4 << -1 << 0 << "4"
                                               << "12,34" << 5 << false;
    // The decimal limit does not touch the whole part: 5 is inserted at caret 1 and "12,34" grows
    // to "152,34".
    QTest::newRow("digit before separator") << 2 << "12,34" << 1 << -1 << 0 << "5"
                                            << "152,34" << 2 << false;
    QTest::newRow("backspace at end") << 2 << "12,34" << 5 << -1 << 0 << "BS"
                                      << "12,3" << 4 << false;
    // A second separator is never inserted. The caret moves from 1 to 3, just behind the existing
    // one, and this counts as accepted, without a beep.
    QTest::newRow("separator jumps to existing") << 2 << "12,34" << 1 << -1 << 0 << ","
                                                 << "12,34" << 3 << false;
    QTest::newRow("separator in 0 decimals") << 0 << "12" << 2 << -1 << 0 << ","
                                             << "12" << 2 << true;
    // The digits behind the caret become decimals, and those beyond the limit are cut: "1234"
    // split after the 1 leaves "234", of which two digits fit, giving "1,23".
    QTest::newRow("separator cuts surplus digits") << 2 << "1234" << 1 << -1 << 0 << ","
                                                   << "1,23" << 2 << false;
    QTest::newRow("separator with all selected") << 2 << "12,34" << 0 << 0 << 5 << ","
                                                 << "," << 1 << false;
    // Zero gets no sign, yet the key is not refused: text and caret stay and there is no beep.
    QTest::newRow("minus on zero") << 2 << "0,00" << 0 << -1 << 0 << "-"
                                   << "0,00" << 0 << false;
    // Minus toggles the sign wherever the caret stands. The caret moves along with its digit, from
    // 1 to 2 when the sign is added and back from 2 to 1 when it is removed in the next row.
    QTest::newRow("minus on positive") << 0 << "15" << 1 << -1 << 0 << "-"
                                       << "-15" << 2 << false;
    QTest::newRow("minus on negative") << 0 << "-15" << 2 << -1 << 0 << "-"
                                       << "15" << 1 << false;
    QTest::newRow("minus at end") << 2 << "12,34" << 5 << -1 << 0 << "-"
                                  << "-12,34" << 6 << false;
    // With everything selected the key replaces the text instead of toggling, so a new negative
    // number can be started.
    QTest::newRow("minus with all selected") << 0 << "15" << 2 << 0 << 2 << "-"
                                             << "-" << 1 << false;
    // Nothing may stand in front of the sign, so the digit is refused. When the selection includes
    // the sign, as in the next row, the digit replaces it all.
    QTest::newRow("digit before sign") << 0 << "-15" << 0 << -1 << 0 << "5"
                                       << "-15" << 0 << true;
    QTest::newRow("digit on all-selected negative") << 0 << "-15" << 0 << 0 << 3 << "7"
                                                    << "7" << 1 << false;
    QTest::newRow("digit replaces all") << 2 << "12,34" << 5 << 0 << 5 << "5"
                                        << "5" << 1 << false;
    // The character is judged before the selection is removed; otherwise a refused key would still
    // wipe the field.
    QTest::newRow("letter with all selected") << 2 << "12,34" << 5 << 0 << 5 << "x"
                                              << "12,34" << 5 << true;
    QTest::newRow("digit replaces partial selection in decimals") << 2 << "12,34" << 5 << 4 << 1 << "7"
                                                                  << "12,37" << 5 << false;
}

// The decimals are set before the text because setDecimals() formats the field anew, as
// writeValue() shows; in the other order "12" would not stay as given.
void tst_NumEdit::keys()
{
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, key);
    QFETCH(QString, expText);
    QFETCH(int, expCaret);
    QFETCH(bool, beep);

    NumEdit e;
    e.resize(200, e.sizeHint().height());
    e.setDecimals(decimals);
    e.setText(text);
    // Either the selection or the caret is set, not both: setCursorPosition() would clear a
    // selection.
    if (selStart >= 0)
        e.setSelection(selStart, selLength);
    else
        e.setCursorPosition(caret);

    typeChar(&e, key);
    QCOMPARE(e.text(), expText);
    QCOMPARE(e.cursorPosition(), expCaret);
    QCOMPARE(e.beeps > 0, beep);
}

// Reading is lenient. Group points are skipped, a minus counts at the front only ("12-3" is 123),
// and a text without digits gives 0.
void tst_NumEdit::readValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("minus only") << "-" << 0.0;
    QTest::newRow("negative fraction") << "-0,5" << -0.5;
    QTest::newRow("sign inside") << "12-3" << 123.0;
    QTest::newRow("grouped") << "1.234,5" << 1234.5;
    // The second comma is dropped but the digit after it is kept, so the text reads as "1,23".
    QTest::newRow("second separator ignored") << "1,2,3" << 1.23;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("trailing separator") << "12," << 12.0;
    QTest::newRow("empty") << "" << 0.0;
}

// setText() does not pass through the key filter, which is how texts that could not be typed reach
// Value().
void tst_NumEdit::readValue()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    TNumEdit e;
    e.setText(text);
    QCOMPARE(e.Value(), value);
}

// text() holds the editing form without group points, and DisplayText() the form with them, unless
// setShowSeparator(false) turns them off. Lowering the decimals rounds: 1234.56 becomes "1234,6"
// and then "1235".
void tst_NumEdit::writeValue()
{
    TNumEdit e;
    QCOMPARE(e.text(), QStringLiteral("0,00"));
    QCOMPARE(e.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    e.setValue(-1234.5);
    QCOMPARE(e.text(), QStringLiteral("-1234,50"));
    e.setValue(1234.56);
    e.setDecimals(1);
    QCOMPARE(e.text(), QStringLiteral("1234,6"));
    e.setDecimals(0);
    QCOMPARE(e.text(), QStringLiteral("1235"));
    QCOMPARE(e.DisplayText(), QStringLiteral("1.235"));
    e.setShowSeparator(false);
    QCOMPARE(e.DisplayText(), QStringLiteral("1235"));
}

// Selecting everything first lets the pasted text replace the initial "0,00". The group point is
// accepted on pasting, and the display pads to the two default decimals.
void tst_NumEdit::pasteAndDisplay()
{
    TNumEdit e;
    QApplication::clipboard()->setText(QStringLiteral("1.234,5"));
    e.selectAll();
    e.paste();
    QCOMPARE(e.Value(), 1234.5);
    QCOMPARE(e.DisplayText(), QStringLiteral("1.234,50"));
}

void tst_NumEdit::focusAndClick()
{
    TwoFields form;
    QVERIFY(form.activate());
    NumEdit *num = form.num;
    QLineEdit *other = form.other;
    // The other field takes the focus first, so that the click below is the one that brings it to
    // num.
    other->setFocus();
    QVERIFY(other->hasFocus());

    // Typed text is normalised on entry and selected whole by the focusing click.
    num->setText(QStringLiteral("1.234,5"));
    // The click lands near the left edge, yet the whole text must end up selected, so the
    // selection wins over the caret position the click would give.
    QTest::mouseClick(num, Qt::LeftButton, {}, QPoint(5, num->height() / 2));
    QVERIFY(num->hasFocus());
    QCOMPARE(num->text(), QStringLiteral("1234,50"));
    QCOMPARE(num->selectedText(), num->text());
    // A click on the focused field places the caret (after the focused look was painted, as a user sees it).
    num->repaint();
    // The text is right-aligned, so a click just inside the right edge must put the caret behind
    // the last character.
    QTest::mouseClick(num, Qt::LeftButton, {}, QPoint(num->width() - 4, num->height() / 2));
    QVERIFY(!num->hasSelectedText());
    QCOMPARE(num->cursorPosition(), num->text().size());
}

// Each refuses to be left; moving between them must end with the first keeping the focus, not recurse.
void tst_NumEdit::twoOutOfRangeFieldsSideBySide()
{
    QWidget window;
    auto *layout = new QFormLayout(&window);
    NumEdit *a = new NumEdit;
    NumEdit *b = new NumEdit;
    layout->addRow(QStringLiteral("A"), a);
    layout->addRow(QStringLiteral("B"), b);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // 50 lies outside 1 to 10 in both fields. setValue() stores it unchanged, since the range is
    // checked on leaving the field.
    for (NumEdit *n : {a, b}) {
        n->setDecimals(0);
        n->setMinValue(1);
        n->setMaxValue(10);
        n->setValue(50);
    }
    a->setFocus(Qt::TabFocusReason);
    b->setFocus(Qt::TabFocusReason);
    QVERIFY(a->hasFocus());
    // One attempt gives one refusal. b holds 50 too but must not refuse in its turn, or the two
    // would pass the focus back and forth.
    QCOMPARE(a->beeps, 1);
    QCOMPARE(b->beeps, 0);
}

// One field goes through refusal with a beep, refusal with a handler, both bounds, an accepted
// limit and no range. The steps build on each other: num still has the focus after each refusal,
// and the counters keep running.
void tst_NumEdit::rangeCheck()
{
    TwoFields form;
    QVERIFY(form.activate());
    NumEdit *num = form.num;
    QLineEdit *other = form.other;
    num->setDecimals(0);
    num->setMinValue(1);
    num->setMaxValue(10);
    // Counts real exits: it must stay at 0 through the refusals and reach 1 with the first
    // accepted value.
    QSignalSpy exited(num, &QLineEdit::editingFinished);

    num->setFocus(Qt::TabFocusReason);
    num->setValue(20);
    other->setFocus(Qt::TabFocusReason);
    QVERIFY(num->hasFocus());
    QCOMPARE(num->beeps, 1);
    // After a refusal the wrong value is selected whole, so the next digit typed replaces it.
    QCOMPARE(num->selectedText(), QStringLiteral("20"));
    QCOMPARE(exited.count(), 0);

    // With a handler the handler is called instead of the beep.
    int outOfRange = 0;
    connect(num, &TNumEdit::OnOutOfRange, this, [&] { ++outOfRange; });
    other->setFocus(Qt::TabFocusReason);
    QVERIFY(num->hasFocus());
    QCOMPARE(outOfRange, 1);
    QCOMPARE(num->beeps, 1);

    // Both bounds apply even when only one was set.
    num->setMinValue(0);
    // The bounds are now 0 and 10. A minimum of 0 still counts as a bound because the maximum is
    // set, so -1 is refused.
    num->setValue(-1);
    other->setFocus(Qt::TabFocusReason);
    QVERIFY(num->hasFocus());
    QCOMPARE(outOfRange, 2);

    // The bounds are inclusive: 10 equals the maximum and may leave.
    num->setValue(10);
    other->setFocus(Qt::TabFocusReason);
    QVERIFY(other->hasFocus());
    QCOMPARE(exited.count(), 1);

    // No range at all: anything passes.
    num->setMaxValue(0);
    // With both bounds at 0 the check is off, so even -99999 leaves and outOfRange stays at 2.
    num->setFocus(Qt::TabFocusReason);
    num->setValue(-99999);
    other->setFocus(Qt::TabFocusReason);
    QVERIFY(other->hasFocus());
    QCOMPARE(outOfRange, 2);
}

// Puts the looks of the field into one picture: focused, grouped, without groups, left-aligned
// with three decimals, and disabled. Apart from the image's width, its content is not compared.
void tst_NumEdit::screenshot()
{
    QWidget w;
    w.setWindowTitle(QStringLiteral("TNumEdit"));
    auto *layout = new QFormLayout(&w);
    auto *editing = new TNumEdit;
    editing->setValue(1234.5);
    auto *grouped = new TNumEdit;
    grouped->setValue(1234567.891);
    auto *plain = new TNumEdit;
    plain->setShowSeparator(false);
    plain->setValue(1234567.891);
    auto *left = new TNumEdit;
    left->setDecimals(3);
    left->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    left->setValue(-98765.4321);
    auto *disabled = new TNumEdit;
    disabled->setDecimals(0);
    disabled->setValue(42000);
    disabled->setEnabled(false);
    layout->addRow(QStringLiteral("Em edição"), editing);
    layout->addRow(QStringLiteral("Com separador"), grouped);
    layout->addRow(QStringLiteral("Sem separador"), plain);
    layout->addRow(QStringLiteral("À esquerda, 3 casas"), left);
    layout->addRow(QStringLiteral("Desabilitado"), disabled);
    w.resize(360, w.sizeHint().height());
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Focus comes after activation, and just one field can hold it, so the other rows are drawn in
    // their unfocused form.
    editing->setFocus();
    QVERIFY(editing->hasFocus());

    // Without the environment variable the picture goes below the system's temporary directory, so
    // the test also runs outside a build.
    const QString dir = qEnvironmentVariable("KORVA_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QVERIFY(QDir().mkpath(dir));
    const QString file = dir + QStringLiteral("/TNumEdit_pt.png");
    QVERIFY(w.grab().save(file));
    // The widget is 360 wide in logical pixels, and a scaled screen yields a larger image, hence
    // "at least".
    QVERIFY(QImage(file).width() >= 360);
}

QTEST_MAIN(tst_NumEdit)
#include "tst_NumEdit.moc"
