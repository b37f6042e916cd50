// Dispatch of the exceptions caught by guards.
#include "platform/ui/guard.h"

#include "platform/errors.h"
#include "platform/ui/messages.h"

#include <QString>
#include <QtGlobal>

#include <stdexcept>

namespace korva::ui {

namespace {

QString technicalMessage(const std::exception &error)
{
    if (auto *own = dynamic_cast<const Error *>(&error))
        return own->message();
    return QString::fromUtf8(error.what());
}

void showTechnicalMessage(const std::exception &error)
{
    showMessage(MsgKind::Error, technicalMessage(error));
}

ExceptionHandler &handler()
{
    static ExceptionHandler current = showTechnicalMessage;
    return current;
}

void dispatch(const std::exception &error)
{
    ExceptionHandler handle = handler(); // a handler may replace itself while it runs
    handle(error);
}

// Last resort when even the default handler fails: there is nowhere left to show it.
void report(const char *what) noexcept
{
    qCritical("Unhandled exception in an error handler: %s", what);
}

void dispatchWithFallback(const std::exception &error) noexcept
{
    try {
        dispatch(error);
    } catch (const Abort &) {
    } catch (const std::exception &second) {
        try {
            showTechnicalMessage(second);
        } catch (const std::exception &third) {
            report(third.what());
        } catch (...) {
            report("unknown exception");
        }
    } catch (...) {
        report("unknown exception");
    }
}

} // namespace

ExceptionHandler setExceptionHandler(ExceptionHandler replacement)
{
    ExceptionHandler previous = std::move(handler());
    handler() = replacement ? std::move(replacement) : ExceptionHandler(showTechnicalMessage);
    return previous;
}

void handleCurrentException() noexcept
{
    try {
        throw;
    } catch (const Abort &) {
        // The action already showed its refusal; the abort only ends it.
    } catch (const std::exception &error) {
        dispatchWithFallback(error);
    } catch (...) {
        dispatchWithFallback(std::runtime_error("Unknown exception"));
    }
}

} // namespace korva::ui
