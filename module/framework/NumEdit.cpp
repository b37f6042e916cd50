// Numeric edit: filters typed characters (digits, one decimal separator, a sign toggle), keeps the number
// of decimals while typing, and paints the formatted value while unfocused.
#include "module/framework/NumEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaMethod>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// QLineEdit's own inner horizontal margin, which the painted value keeps too.
constexpr int kHorizontalMargin = 2;

// Backspace is passed through the character filter as this character, whatever text the key event
// carries.
constexpr QChar kBackspace(0x08);

} // namespace

// The edit's text is the one store of the value, so it must start as a formatted zero.
TNumEdit::TNumEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValue(0);
}

QChar TNumEdit::decimalSeparator() const
{
    const QString sep = QLocale().decimalPoint();
    return sep.isEmpty() ? QLatin1Char('.') : sep.front();
}

// Without group separators, the text being edited holds just a sign, digits and one decimal
// separator, which the caret arithmetic in filterCharacter counts on.
QString TNumEdit::fixedText(double value) const
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', m_decimals);
}

void TNumEdit::setDecimals(int decimals)
{
    // The value is read before the decimals change and then written back in the new format. Going
    // from two decimals to one turns 2.78 into 2.8 for good.
    const double v = Value();
    m_decimals = qBound(0, decimals, 255);
    setValue(v);
}

void TNumEdit::setShowSeparator(bool show)
{
    m_showSeparator = show;
    update();
}

double TNumEdit::Value() const
{
    const QChar sep = decimalSeparator();
    const QString t = text();
    QString collected = QStringLiteral("0");
    bool haveSeparator = false;
    for (const QChar c : t) {
        if (c.isDigit() && c.unicode() < 128) {
            collected += c;
        } else if (c == sep && !haveSeparator) {
            collected += QLatin1Char('.');
            haveSeparator = true;
        }
    }
    double v = collected.toDouble();
    if (collected != QLatin1String("0") && t.startsWith(QLatin1Char('-')))
        v = -v;
    return v;
}

// The range is not checked here; that happens when the focus leaves. In a focused field everything
// is selected, so the next key replaces the new value.
void TNumEdit::setValue(double value)
{
    setText(fixedText(value));
    if (hasFocus())
        selectAll();
    update();
}

QString TNumEdit::DisplayText() const
{
    QLocale locale;
    if (!m_showSeparator)
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(Value(), 'f', m_decimals);
}

bool TNumEdit::InRange() const
{
    // Both limits at 0 mean that no range is set. Otherwise the limits themselves are allowed.
    if (m_minValue == 0 && m_maxValue == 0)
        return true;
    const double v = Value();
    return m_minValue <= v && v <= m_maxValue;
}

void TNumEdit::Beep()
{
    QApplication::beep();
}

// An empty text counts as fully selected, so a '-' typed into it is inserted rather than treated
// as a sign toggle.
bool TNumEdit::allSelected() const
{
    return selectedText().size() == text().size();
}

// Shared by the width check and by the painting of the unfocused value, so both measure the same
// area.
QRect TNumEdit::textRect() const
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    r = r.marginsRemoved(textMargins());
    return r.adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
}

bool TNumEdit::fitsWidth(const QString &t) const
{
    // The field does not scroll: what does not fit its width cannot be typed.
    return fontMetrics().horizontalAdvance(t) < textRect().width();
}

// Returns true when the caller should go on with ch, which may have been changed to the locale's
// separator. On false the key is finished: it was refused with a beep, or the text or caret was
// already adjusted here, or there was nothing to do.
bool TNumEdit::filterCharacter(QChar &ch)
{
    const QChar sep = decimalSeparator();
    if (ch == QLatin1Char(',') || ch == QLatin1Char('.'))
        ch = sep;
    const bool isDigit = ch.unicode() >= '0' && ch.unicode() <= '9';
    const bool isMinus = ch == QLatin1Char('-');
    if (!isDigit && !isMinus && ch != sep && ch != kBackspace) {
        Beep();
        return false;
    }
    if (!isMinus && Value() < 0 && cursorPosition() == 0 && !hasSelectedText()) {
        // Nothing may stand before the sign.
        Beep();
        return false;
    }
    if (ch == sep && m_decimals == 0) {
        Beep();
        return false;
    }

    QString t = text();
    const int caret = cursorPosition();
    // The minus key toggles the sign wherever the caret stands, and the caret keeps its place
    // among the digits: "5" with the caret at 1 becomes "-5" with the caret at 2. A zero value
    // stays as it is.
    if (isMinus && !allSelected()) {
        const double v = Value();
        if (v > 0) {
            setText(QLatin1Char('-') + t);
            setCursorPosition(caret + 1);
        } else if (v < 0) {
            setText(t.mid(1));
            setCursorPosition(qMax(0, caret - 1));
        }
        return false;
    }
    if (ch == sep && !allSelected()) {
        const int existing = t.indexOf(sep);
        // A second separator is not inserted; the caret jumps behind the existing one.
        if (existing >= 0) {
            setCursorPosition(existing + 1);
            return false;
        }
        // Digits right of the caret become decimals, so the surplus is cut first. With two
        // decimals, "12345" and the caret at 2 is cut to "1234" and then becomes "12,34". setText
        // moves the caret to the end, hence its reset.
        if (t.size() - caret > m_decimals) {
            setText(t.left(caret + m_decimals));
            setCursorPosition(caret);
        }
        return true;
    }
    if (isDigit) {
        const int existing = t.indexOf(sep);
        // When the decimals are full, a digit typed among them pushes the last one out: "1,25"
        // with the caret after the comma and a 9 typed is cut to "1,2" and becomes "1,92". At the
        // end of the text the digit is refused.
        if (existing >= 0 && caret > existing && !hasSelectedText() && t.size() - existing - 1 >= m_decimals) {
            if (caret >= t.size()) {
                Beep();
                return false;
            }
            setText(t.left(t.size() - 1));
            setCursorPosition(caret);
        }
    }
    return true;
}

void TNumEdit::keyPressEvent(QKeyEvent *e)
{
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Paste)) {
        if (!(Value() < 0 && cursorPosition() == 0 && !hasSelectedText())) {
            QLineEdit::keyPressEvent(e);
            return;
        }
        Beep();
        return;
    }
    const QString typed = e->key() == Qt::Key_Backspace ? QString(kBackspace) : e->text();
    // Keys without a character (arrows, Home, End, Delete) and the dialog keys keep their usual meaning.
    const bool dialogKey = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape ||
                           e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
    if (dialogKey || e->key() == Qt::Key_Delete || typed.isEmpty() ||
        (typed.front().category() == QChar::Other_Control && typed.front() != kBackspace)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Must come before the filter, which changes the text through setText, and that works on a
    // read-only field too.
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    QChar ch = typed.front();
    if (!filterCharacter(ch)) {
        e->accept();
        return;
    }
    if (ch == kBackspace) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Builds the text as it would be after the insertion, to test width and length first. It is
    // read after the filter ran, because the filter may have shortened it.
    QString after = text();
    const int from = hasSelectedText() ? selectionStart() : cursorPosition();
    after.replace(from, selectedText().size(), ch);
    if (!fitsWidth(after) || (maxLength() > 0 && after.size() > maxLength())) {
        Beep();
        e->accept();
        return;
    }
    insert(QString(ch));
    e->accept();
}

void TNumEdit::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    // Brings the text to the full number of decimals, so "5" becomes "5,00" with two.
    setText(fixedText(Value()));
    selectAll();
    // Qt gives the focus before it delivers the mouse press, so this flag makes the handlers below
    // ignore the rest of that click, which would undo the selection.
    m_swallowClick = e->reason() == Qt::MouseFocusReason;
}

// While one field takes the focus back after refusing its value, the field it takes it from lets go:
// two out-of-range fields would otherwise take it from each other until the stack runs out.
static bool s_reclaimingFocus = false;

void TNumEdit::focusOutEvent(QFocusEvent *e)
{
    m_swallowClick = false;
    // Switching windows is not leaving the field.
    const bool leaving = e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
    if (leaving && !InRange() && !s_reclaimingFocus) {
        if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::OnOutOfRange)))
            emit OnOutOfRange();
        else
            Beep();
        selectAll();
        // setFocus delivers the focus events before it returns, so the flag covers just the other
        // field's nested focusOutEvent.
        s_reclaimingFocus = true;
        setFocus(Qt::OtherFocusReason);
        s_reclaimingFocus = false;
        return;
    }
    QLineEdit::focusOutEvent(e);
    update();
}

void TNumEdit::mousePressEvent(QMouseEvent *e)
{
    // The click that brought the focus selects everything instead of placing the caret.
    if (m_swallowClick) {
        selectAll();
        e->accept();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void TNumEdit::mouseMoveEvent(QMouseEvent *e)
{
    // Dragging during the focusing click would otherwise change the selection.
    if (m_swallowClick) {
        e->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(e);
}

void TNumEdit::mouseReleaseEvent(QMouseEvent *e)
{
    if (m_swallowClick) {
        // The focusing click ends here; the next one places the caret as usual.
        m_swallowClick = false;
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

// With the focus, QLineEdit paints the raw text. Without it, the frame and DisplayText are painted
// here, so "1234,5" can show as "1.234,50" while text() stays unchanged.
void TNumEdit::paintEvent(QPaintEvent *e)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);

    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    p.setPen(palette().color(group, QPalette::Text));
    p.setFont(font());
    // visualAlignment swaps left and right in right-to-left layouts, which drawText does not do
    // from the widget's alignment by itself.
    p.drawText(textRect(), static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())), DisplayText());
}
