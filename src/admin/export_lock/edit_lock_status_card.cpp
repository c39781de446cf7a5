#include "admin/export_lock/edit_lock_status_card.h"

#include "platform/ui/label.h"
#include "protocol/models/admin_console.h"
#include "protocol/timestamp.h"

#include <QVBoxLayout>

namespace admin {

QString formatLockTime(const std::optional<protocol::Timestamp>& time) {
    if (!time) return QStringLiteral("-");
    return time->toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

EditLockStatusCard::EditLockStatusCard(const protocol::models::AdminSpectrumLockStatus& status, QWidget* parent)
    : Card(parent) {
    setObjectName(QStringLiteral("admin-lock-status-card"));
    setPadding(QMargins(16, 14, 16, 14));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const QString state = status.isLocked()    ? QStringLiteral("锁状态：占用中")
                          : status.isExpired() ? QStringLiteral("锁状态：已过期（残留记录）")
                                               : QStringLiteral("锁状态：未占用");
    auto* title = new platform::ui::Label(state, platform::ui::TextRole::bodyLarge);
    title->setObjectName(QStringLiteral("admin-lock-status-state"));
    title->setWeight(600);
    column->addWidget(title);
    const QStringList lines = {
        QStringLiteral("Spectrum.id: %1").arg(status.spectrumId()),
        QStringLiteral("sessionId: ") + status.activeEditorSessionId().value_or(QStringLiteral("-")),
        QStringLiteral("lockUntil: ") + formatLockTime(status.editLockUntil()),
        QStringLiteral("serverNow: ") + formatLockTime(status.serverNow()),
    };
    auto* details = new platform::ui::Label(lines.join(u'\n'), platform::ui::TextRole::bodyMedium,
                                            platform::ui::ColorRole::mutedForeground);
    details->setObjectName(QStringLiteral("admin-lock-status-lines"));
    details->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(details);
    setContent(body);
}

}  // namespace admin
