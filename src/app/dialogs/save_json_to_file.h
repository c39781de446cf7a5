#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace app::dialogs {

// `name` as it is when it already ends in ".json" (in any case), else with
// ".json" added.
[[nodiscard]] QString ensureJsonExtension(const QString& name);

// Asks through the save dialog where to put `jsonText` (suggesting
// `suggestedName` with ".json"), and writes it there in UTF-8. The write
// replaces the file atomically, so a failure leaves an existing file whole.
// Gives the path written, or none when the user cancelled or chose an
// empty path. Throws platform::StateError with a message for the user:
// "打开保存对话框失败: …" or "写入文件失败: …".
[[nodiscard]] QCoro::Task<std::optional<QString>> saveJsonToFile(QWidget* parent, QString jsonText,
                                                                 QString suggestedName);

}  // namespace app::dialogs
