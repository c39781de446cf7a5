/*
 * Turns a file dialog's signals into an awaitable result.
 */
#include "platform/ui/file_dialog.h"

#include "platform/async/completion.h"

#include <QFileDialog>

#include <memory>

namespace platform::ui {

QCoro::Task<std::optional<QString>> chooseWithFileDialog(QFileDialog* dialog) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto done = std::make_shared<platform::async::Completion>();
    // Shared with the signal handler, so the value can outlive the dialog; it stays empty unless a
    // file is selected.
    auto chosen = std::make_shared<std::optional<QString>>();
    QObject::connect(dialog, &QFileDialog::fileSelected, [chosen](const QString& path) { *chosen = path; });
    QObject::connect(dialog, &QFileDialog::finished, [done] { done->complete(); });
    QObject::connect(dialog, &QObject::destroyed, [done] {
        // Destruction also follows a normal finish, so the check avoids completing twice.
        if (!done->isComplete()) done->complete();
    });
    dialog->open();
    co_await done->wait();
    co_return *chosen;
}

}  // namespace platform::ui
