/*
 * Turns a job's step counts into a QProgressDialog, built on the first call that reaches the
 * minimum total and reused after that; the result of each call tells the job whether to go on.
 */
#include "platform/ui/progress.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>

namespace korva::ui {

ProgressWindow::ProgressWindow(Label label, QString cancelText, QWidget *parent, int minimumTotal, int delayMs)
    : m_label(std::move(label)), m_cancelText(std::move(cancelText)), m_parent(parent),
      m_minimumTotal(minimumTotal), m_delayMs(delayMs)
{}

// Defined here because destroying the unique_ptr needs the complete QProgressDialog, which the
// header only forward-declares.
ProgressWindow::~ProgressWindow() = default;

bool ProgressWindow::operator()(int done, int total)
{
    // With the default minimum of 2, a one-step job goes on without a window.
    if (total < m_minimumTotal)
        return true;
    if (!m_dialog) {
        m_dialog = std::make_unique<QProgressDialog>(m_label(done, total), m_cancelText, 0, total, m_parent);
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(m_delayMs);
        if (m_delayMs == 0)
            m_dialog->show();
    }
    m_dialog->setMaximum(total);
    m_dialog->setLabelText(m_label(std::min(done, total), total));
    m_dialog->setValue(std::min(done, total));
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

std::function<bool(int, int)> ProgressWindow::callback()
{
    return [this](int done, int total) { return (*this)(done, total); };
}

} // namespace korva::ui
