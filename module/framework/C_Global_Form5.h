// TF_Global_Form5: the root form of the framework: a white tool strip across the top (ToolBar1 holds the
// command buttons, glyph above caption) closed by a bottom line, and a client area below it.
#pragma once

#include <QWidget>

class QFrame;
class QHBoxLayout;
class QIcon;
class QToolButton;
class QVBoxLayout;

class TF_Global_Form5 : public QWidget
{
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);

    QFrame *Panel_ToolBar = nullptr;
    QWidget *Panel_TopToolBar = nullptr;
    QWidget *ToolBar1 = nullptr;
    QWidget *Panel_Separator_1 = nullptr;
    QFrame *Bevel_Panel = nullptr;

    // Where descendants put their controls (the area under the tool strip).
    QWidget *clientArea() const { return m_client; }

    // A flat tool-strip button (glyph above caption, bold navy), appended after the existing ones.
    QToolButton *addToolButton(const QString &objectName, const QIcon &glyph);
    // A divider between groups of tool-strip buttons.
    QWidget *addToolSeparator(const QString &objectName);

    static constexpr int ToolButtonWidth = 65;
    static constexpr int ToolButtonHeight = 44;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QHBoxLayout *m_toolLayout = nullptr;
    QWidget *m_client = nullptr;
    QString m_placeholderTitle;
};
