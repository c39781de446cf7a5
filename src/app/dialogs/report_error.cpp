/*
 * Turns a caught exception into an AppError, logs it, then shows it as a toast or a dialog. The
 * two reportError overloads differ in where the stack trace comes from, and both end in
 * presentAppError. That logs before it looks at the view, so a missing view or silent mode drops
 * the display but not the log line.
 */
#include "app/dialogs/report_error.h"

#include "app/errors/log_app_error.h"
#include "app/errors/to_app_error.h"
#include "platform/async/unawaited.h"
#include "platform/ui/dialog.h"
#include "platform/ui/toaster.h"

namespace app::dialogs {

namespace {

platform::ui::Dialog* buildErrorDialog(const QString& message) {
    auto* dialog = new platform::ui::Dialog(QString::fromUtf8(kErrorDialogTitle), message);
    dialog->setActionsAxis(Qt::Horizontal);
    dialog->addDismissAction();
    return dialog;
}

}  // namespace

void presentAppError(const app::errors::AppError& error, const QString& contextLabel, ErrorDisplayMode mode,
                     QPointer<QWidget> context) {
    app::errors::logAppError(error, contextLabel);
    if (!context || mode == ErrorDisplayMode::silent) return;
    const auto message = error.userMessage();
    if (mode == ErrorDisplayMode::toast) {
        auto* toaster = platform::ui::Toaster::of(context);
        // With no toaster above the view the error stays in the log; the dialog is not tried
        // instead.
        if (!toaster) return;
        platform::ui::Toast toast;
        toast.title = message;
        toast.anchor = context;
        toaster->show(std::move(toast));
        return;
    }
    if (!platform::ui::OverlayHost::of(context)) return;
    // The builder holds its own copy of the message, because the detached task can outlast this
    // call and the error it refers to.
    platform::async::startDetached(platform::ui::showDialog(context, [message] { return buildErrorDialog(message); }),
                                   contextLabel);
}

void reportError(std::exception_ptr error, std::optional<platform::StackTrace> stackTrace,
                 const QString& contextLabel, ErrorDisplayMode mode, QPointer<QWidget> context) {
    const auto appError = app::errors::toAppError(error, std::move(stackTrace));
    presentAppError(*appError, contextLabel, mode, std::move(context));
}

void reportError(std::exception_ptr error, const QString& contextLabel, ErrorDisplayMode mode,
                 QPointer<QWidget> context) {
    const auto appError = app::errors::toAppError(error);
    presentAppError(*appError, contextLabel, mode, std::move(context));
}

}  // namespace app::dialogs
