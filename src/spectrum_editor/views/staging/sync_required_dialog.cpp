/*
 * Warns that a synchronisation is needed first and offers to run it on the spot. The caller
 * supplies the sync action; the button runs it over the dialog, one run at a time.
 */
#include "spectrum_editor/views/staging/sync_required_dialog.h"

#include "app/dialogs/show_app_dialog.h"
#include "spectrum_editor/session/staging/permanent_delete.h"
#include "spectrum_editor/views/staging/reported_flow.h"

#include <memory>

namespace workspace {

namespace ui = platform::ui;

SyncRequiredDialog::SyncRequiredDialog(SyncAction sync, QWidget* parent)
    : Dialog(QStringLiteral("警告"), QString::fromUtf16(editor::kSyncFirstText), parent) {
    setObjectName(QStringLiteral("sync-required-dialog"));
    addCloseAction(QStringLiteral("取消"), ui::ButtonVariant::outline);
    sync_ = new ui::Button(QStringLiteral("同步"), ui::ButtonVariant::secondary);
    sync_->setObjectName(QStringLiteral("sync-required-sync"));
    addAction(sync_);
    auto running = std::make_shared<bool>(false);
    connect(sync_, &QAbstractButton::clicked, this, [this, sync = std::move(sync), running] {
        startReportedFlowOnce(this, QStringLiteral("SyncRequiredDialog"), running,
                              [sync](QPointer<QWidget> self) -> QCoro::Task<> {
                                  // The dialog closes only after the sync has returned. If it
                                  // throws, the close is skipped, the error shows as a toast and
                                  // the button can be pressed again. The user may also cancel
                                  // during the wait, hence the check on self.
                                  co_await sync(self);
                                  if (self) ui::closeModalOf(self);
                              });
    });
}

QCoro::Task<> showSyncRequiredDialog(QWidget* context, SyncAction sync) {
    (void)co_await app::dialogs::showAppDialog([sync] { return new SyncRequiredDialog(sync); }, context);
}

}  // namespace workspace
