/*
 * Opens a spinner that neither the barrier nor Escape closes, awaits the caller's action and then
 * closes the spinner on both outcomes.
 */
#include "library/pages/loading_dialog.h"

#include "app/dialogs/show_app_dialog.h"
#include "platform/async/unawaited.h"
#include "platform/ui/dialog.h"
#include "platform/ui/progress_spinner.h"

#include <QPointer>
#include <QVBoxLayout>

namespace library::pages {

namespace ui = platform::ui;

QWidget* buildLoadingDialog() {
    auto* dialog = new ui::Dialog;
    dialog->setObjectName(QStringLiteral("loading_dialog"));
    dialog->setMaxWidth(160);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 12, 24, 12);
    column->addWidget(new ui::ProgressSpinner(ui::SpinnerSize::medium), 0, Qt::AlignCenter);
    dialog->setBody(body);
    return dialog;
}

// The action is taken by value, so it and its captures live in this coroutine's frame until it has
// ended.
QCoro::Task<> runWithLoadingDialog(QWidget* context, std::function<QCoro::Task<>()> action) {
    QPointer<QWidget> from(context);
    // Filled by the builder and read by close(). The QPointer inside turns null if the content is
    // destroyed first, and close() then does nothing.
    auto shown = std::make_shared<QPointer<QWidget>>();
    auto opened = app::dialogs::showAppModal(
        [shown] {
            auto* content = buildLoadingDialog();
            *shown = content;
            return content;
        },
        context, {.barrierDismissible = false, .escapeCloses = false});
    // Detached, because awaiting the modal here would wait for its closing, which only comes after
    // the action below.
    platform::async::startDetached(
        [](QCoro::Task<QVariant> task) -> QCoro::Task<> { co_await std::move(task); }(std::move(opened)),
        QStringLiteral("runWithLoadingDialog"));
    const auto close = [shown] {
        if (*shown) ui::closeModalOf(shown->data());
    };
    try {
        co_await action();
    } catch (...) {
        // Closed before the rethrow, so the caller handles the failure with the spinner already
        // dismissed.
        close();
        throw;
    }
    close();
}

}  // namespace library::pages
