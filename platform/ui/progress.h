// The progress window of long jobs (a run of slips, an export, a print): cancellable, shown only for jobs
// worth showing, window-modal over its parent.
#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace korva::ui {

class ProgressWindow
{
public:
    // The text over the bar for `done` of `total` steps.
    using Label = std::function<QString(int done, int total)>;

    // Appears for jobs of at least `minimumTotal` steps, once `delayMs` have passed (0: at once).
    ProgressWindow(Label label, QString cancelText, QWidget *parent, int minimumTotal = 2, int delayMs = 0);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow &) = delete;
    ProgressWindow &operator=(const ProgressWindow &) = delete;

    // The job's progress callback: updates the window, lets window events through and says whether to go
    // on (false once the user cancelled).
    bool operator()(int done, int total);
    // A callback for jobs that take a std::function; it refers to this window.
    std::function<bool(int, int)> callback();

private:
    Label m_label;
    QString m_cancelText;
    QPointer<QWidget> m_parent;
    int m_minimumTotal;
    int m_delayMs;
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace korva::ui
