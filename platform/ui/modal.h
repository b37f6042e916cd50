// The modal runner: every modal window (dialogs, forms shown modally, message boxes) runs through
// runModal(), so tests can drive modal windows without blocking (korva::test::ModalDriver).
#pragma once

#include <functional>

class QWidget;

namespace korva::ui {

// Shows the window modally (centred on its owner, raised, active, with the focus) and returns when it is closed.
// A QDialog runs through exec() and gives its result(). Any other widget is shown application-modal
// with a local event loop that ends when the window is hidden, closed or destroyed; its result is the
// integer property "modalResult" (set it with setModalResult before closing), 0 when unset.
int runModal(QWidget *window);

// The window a box or dialog without a visible parent belongs to: the modal window on top, else the window with
// the keyboard focus, else the active one, else the last visible top-level window; never a hidden one.
QWidget *ownerWindow();

// Sets the result runModal() returns for a window that is not a QDialog (for a QDialog: done(result)).
void setModalResult(QWidget *window, int result);

// The result a window carries now: QDialog::result() or the "modalResult" property.
int modalResult(const QWidget *window);

// Whatever runs the modal windows. Receives the window, returns its result.
using ModalBackend = std::function<int(QWidget *window)>;

// Replaces the backend and returns the previous one; an empty backend restores the real one.
ModalBackend setModalBackend(ModalBackend backend);

} // namespace korva::ui
