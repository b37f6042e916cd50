// TNumEdit: a line edit for numbers with a fixed number of decimals and an optional range check.
#pragma once

#include <QLineEdit>

class TNumEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TNumEdit(QWidget *parent = nullptr);

    // Alignment (default right) is QLineEdit's own: it applies both while editing and when painted unfocused.
    int Decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    double MaxValue() const { return m_maxValue; }
    void setMaxValue(double v) { m_maxValue = v; }
    double MinValue() const { return m_minValue; }
    void setMinValue(double v) { m_minValue = v; }
    bool ShowSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);

    // The value lives in the text: read from it, written into it in fixed notation.
    double Value() const;
    void setValue(double value);

    // What the field paints while unfocused: the value with Decimals digits, grouped when ShowSeparator.
    QString DisplayText() const;

    // Passes when MinValue and MaxValue are both 0, else when MinValue <= Value <= MaxValue.
    bool InRange() const;

signals:
    // Raised instead of the beep when the field is left with a value outside the range.
    void OnOutOfRange();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    // Refusal signal for a dropped key or a failed range check.
    virtual void Beep();

private:
    QChar decimalSeparator() const;
    QString fixedText(double value) const;
    // Applies the character filter; returns false when the key was dropped or consumed.
    bool filterCharacter(QChar &ch);
    bool allSelected() const;
    bool fitsWidth(const QString &text) const;
    QRect textRect() const;

    int m_decimals = 2;
    double m_maxValue = 0;
    double m_minValue = 0;
    bool m_showSeparator = true;
    bool m_swallowClick = false;
};
