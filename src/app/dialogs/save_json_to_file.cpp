#include "app/dialogs/save_json_to_file.h"

#include "app/dialogs/save_file_chooser.h"
#include "platform/async/off_thread.h"
#include "platform/core/failure.h"
#include "platform/storage/atomic_file.h"

#include <exception>

namespace app::dialogs {

QString ensureJsonExtension(const QString& name) {
    return name.toLower().endsWith(QStringLiteral(".json")) ? name : name + QStringLiteral(".json");
}

QCoro::Task<std::optional<QString>> saveJsonToFile(QWidget* parent, QString jsonText, QString suggestedName) {
    const auto chooser = saveFileChooser();
    std::optional<QString> chosen;
    try {
        chosen = co_await chooser->choose(
            {QStringLiteral("保存 JSON"), ensureJsonExtension(suggestedName), QStringLiteral("json"),
             QStringLiteral("JSON (*.json)")},
            parent);
    } catch (...) {
        throw platform::StateError(QStringLiteral("打开保存对话框失败: ") +
                                   platform::describeException(std::current_exception()));
    }
    if (!chosen || chosen->isEmpty()) co_return std::nullopt;
    const QString path = ensureJsonExtension(*chosen);
    try {
        // Off the UI thread, and carried to its end even when the page that
        // asked has gone meanwhile.
        co_await platform::async::runOffThread(
            [path, bytes = jsonText.toUtf8()] { platform::storage::writeFileAtomically(path, bytes); });
    } catch (...) {
        throw platform::StateError(QStringLiteral("写入文件失败: ") +
                                   platform::describeException(std::current_exception()));
    }
    co_return path;
}

}  // namespace app::dialogs
