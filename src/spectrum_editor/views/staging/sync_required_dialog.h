#pragma once

#include "platform/ui/dialog.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>

// "警告": an operation on the server's copy needs a synchronised spectrum.
// Used by the staging library and the recycle bin.
namespace workspace {

using SyncAction = std::function<QCoro::Task<>(QWidget* dialogContext)>;

class SyncRequiredDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    explicit SyncRequiredDialog(SyncAction sync, QWidget* parent = nullptr);
    [[nodiscard]] platform::ui::Button* syncButton() const { return sync_; }

private:
    platform::ui::Button* sync_;
};

// Shows the dialog over `context`; "同步" awaits `sync` with the dialog's
// context and closes it while it is still there.
QCoro::Task<> showSyncRequiredDialog(QWidget* context, SyncAction sync);

}  // namespace workspace
