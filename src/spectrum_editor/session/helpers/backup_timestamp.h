#pragma once

#include <QDateTime>
#include <QString>

namespace editor {

// yyyyMMdd_HHmmss in local time, for the name of an archived cloud copy.
[[nodiscard]] QString backupTimestamp(const QDateTime& time);

}  // namespace editor
