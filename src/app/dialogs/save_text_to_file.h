#pragma once

#include "app/dialogs/save_file_chooser.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace app::dialogs {

// Asks through the save dialog where to put `text`, and writes it there in
// UTF-8: `finalPath` turns the chosen path into the one written (an export
// adds its extension). The write replaces the file atomically, so a failure
// leaves an existing file whole. Gives the path written, or none when the
// user cancelled or chose an empty path. Throws platform::StateError with a
// message for the user: "打开保存对话框失败: …" or "写入文件失败: …".
[[nodiscard]] QCoro::Task<std::optional<QString>> saveTextToFile(QWidget* parent, QString text,
                                                                 SaveFileRequest request,
                                                                 std::function<QString(const QString&)> finalPath);

}  // namespace app::dialogs
