/*
 * Saves text in two stages, asking for a path and then writing the bytes, each with its own
 * message prefix so the user can tell which one failed.
 */
#include "app/dialogs/save_text_to_file.h"

#include "platform/async/off_thread.h"
#include "platform/core/failure.h"
#include "platform/storage/atomic_file.h"

#include <exception>

namespace app::dialogs {

QCoro::Task<std::optional<QString>> saveTextToFile(QWidget* parent, QString text, SaveFileRequest request,
                                                   std::function<QString(const QString&)> finalPath) {
    // The local shared pointer keeps this chooser alive across the await, even if
    // setSaveFileChooser replaces it meanwhile.
    const auto chooser = saveFileChooser();
    std::optional<QString> chosen;
    try {
        chosen = co_await chooser->choose(std::move(request), parent);
    } catch (...) {
        throw platform::StateError(QStringLiteral("打开保存对话框失败: ") +
                                   platform::describeException(std::current_exception()));
    }
    if (!chosen || chosen->isEmpty()) co_return std::nullopt;
    // An empty finalPath leaves the chosen path as it is; otherwise the path it gives is both the
    // one written and the one returned.
    const QString path = finalPath ? finalPath(*chosen) : *chosen;
    try {
        // Off the UI thread, and carried to its end even when the page that
        // asked has gone meanwhile.
        co_await platform::async::runOffThread(
            [path, bytes = text.toUtf8()] { platform::storage::writeFileAtomically(path, bytes); });
    } catch (...) {
        throw platform::StateError(QStringLiteral("写入文件失败: ") +
                                   platform::describeException(std::current_exception()));
    }
    co_return path;
}

}  // namespace app::dialogs
