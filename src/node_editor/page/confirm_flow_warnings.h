#pragma once

#include <QPointer>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace node_editor {

// Asks before a node edit is saved while its flows still carry warnings
// (no must-fix items): the session's "存在未修复提示" dialog, opened with the
// toolkit's dialog directly, so that the editing scope active under the page
// stays as it is. True for "继续保存", false for "返回修改", none when it was
// dismissed or the context is gone.
[[nodiscard]] QCoro::Task<std::optional<bool>> confirmFlowWarnings(QPointer<QWidget> context, QStringList messages);

}  // namespace node_editor
