/*
 * Shows the staging library's help in a modal that leaves only through its button. The press first
 * awaits the caller's acknowledge step and then closes the modal.
 */
#include "spectrum_editor/views/staging/paste_board_help.h"

#include "app/dialogs/show_app_dialog.h"
#include "platform/ui/overlay_host.h"
#include "spectrum_editor/views/staging/reported_flow.h"

#include <memory>

namespace workspace {

namespace ui = platform::ui;

// Also the body of the help card in the list dialog, so a change here alters both places.
QString pasteBoardHelpText() {
    return QStringLiteral(
        "暂存库是一个临时存放区，用来存放你从题谱中复制的节点。\n"
        "你可以把常用的节点复制到暂存库，将内容贴到题谱的不同节点处作为子节点。\n"
        "如果删除暂存库中的节点，且该节点没有被粘贴到题谱中，将无法找回。");
}

PasteBoardHelpDialog::PasteBoardHelpDialog(std::function<QCoro::Task<>()> acknowledge, QWidget* parent)
    : Dialog(QString::fromUtf8(kPasteBoardHelpTitle), pasteBoardHelpText(), parent) {
    setObjectName(QStringLiteral("paste-board-help"));
    setMaxWidth(520);
    setMaximumHeight(420);
    acknowledge_ = new ui::Button(QStringLiteral("我知道了"), ui::ButtonVariant::primary);
    acknowledge_->setObjectName(QStringLiteral("paste-board-help-ok"));
    addAction(acknowledge_);
    auto running = std::make_shared<bool>(false);
    connect(acknowledge_, &QAbstractButton::clicked, this, [this, acknowledge = std::move(acknowledge), running] {
        startReportedFlowOnce(this, QStringLiteral("PasteBoardHelp"), running,
                              [acknowledge](QPointer<QWidget> self) -> QCoro::Task<> {
                                  // Closing comes after the await, so if acknowledge throws, the
                                  // dialog stays open. An empty function is skipped and the dialog
                                  // simply closes.
                                  if (acknowledge) co_await acknowledge();
                                  // The dialog may have been destroyed during the await, hence the
                                  // second look at the guarded pointer.
                                  if (self) ui::closeModalOf(self);
                              });
    });
}

QCoro::Task<> showPasteBoardHelp(QWidget* context, std::function<QCoro::Task<>()> acknowledge) {
    ui::ModalOptions options;
    // Both other ways out are shut, since leaving by them would skip acknowledge.
    options.barrierDismissible = false;
    options.escapeCloses = false;
    (void)co_await app::dialogs::showAppModal([acknowledge] { return new PasteBoardHelpDialog(acknowledge); }, context,
                                              options);
}

}  // namespace workspace
