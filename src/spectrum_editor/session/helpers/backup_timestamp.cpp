/*
 * Converts to local time before formatting, so one instant gives different text in different time
 * zones.
 */
#include "spectrum_editor/session/helpers/backup_timestamp.h"

namespace editor {

QString backupTimestamp(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

}  // namespace editor
