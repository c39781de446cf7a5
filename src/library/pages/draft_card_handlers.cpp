/*
 * Carries out the draft actions against the server and the container, and reports most outcomes as
 * toasts on the library page. Some handlers open a dialog and start its task detached; others
 * return a task that the caller has to start. The coroutines take the target by value and watch
 * the page through a QPointer, because card and page may go while they wait. Deletion runs in two
 * stages: deleteSpectrum() shows the confirmation, and a long press there runs
 * deleteOnLongPress(). The container is used by reference throughout, so it must outlive the
 * running tasks.
 */
#include "library/pages/draft_card_handlers.h"

#include "account/pages/caller_message.h"
#include "account/pages/long_press_button.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/errors/to_app_error.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "protocol/models/admin_demo_credit.h"
#include "library/pages/draft_failures.h"
#include "library/pages/loading_dialog.h"
#include "library/pages/merge_spectrums_dialog.h"
#include "library/pages/spectrum_info_dialog.h"
#include "library/products/published_spectrum_actions.h"
#include "library/publish/publish_toasts.h"
#include "library/state/spectrum_list_state.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/clipboard_bridge.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"

#include <QPointer>

namespace library::pages::draft_card_handlers {

namespace ui = platform::ui;

namespace {

// Returns true when the caller must stop, after telling the author why. Callers read *entryId
// right after it, so the check has to come first.
bool lacksId(const DraftCardTarget& target, const char* what) {
    if (target.entryId) return false;
    publish::showWarningToast(target.page, QStringLiteral("打开失败"),
                              QStringLiteral("该题谱缺少 id，无法") + QString::fromUtf8(what));
    return true;
}

// Deletes under a loading dialog and decides what becomes of the confirmation. A refusal by the
// server closes it and is reported on the page, as is a deletion that returns false. Other
// failures leave it open, with the toast on the dialog itself, so the author can press again.
QCoro::Task<> deleteOnLongPress(QPointer<ui::Dialog> dialog, platform::state::Container& container, std::int64_t id,
                                QString name, QPointer<QWidget> page) {
    bool deleted = false;
    try {
        // The action writes to locals of this coroutine by reference, which holds because the
        // coroutine waits here until the action ends.
        co_await runWithLoadingDialog(dialog, [&]() -> QCoro::Task<> {
            deleted = co_await container.read(state::spectrumListProvider.notifier())->deleteSpectrum(id);
        });
    } catch (...) {
        const auto error = std::current_exception();
        // If the confirmation has gone in the meantime, the failure is not reported.
        if (!dialog) co_return;
        // A refusal may carry an empty message; the general advice to retry then takes its place.
        if (const auto message = account::pages::serverExceptionMessage(error)) {
            ui::closeModalOf(dialog);
            if (page)
                publish::showWarningToast(page, QStringLiteral("删除失败"),
                                          message->isEmpty() ? QStringLiteral("请稍后重试") : *message);
            co_return;
        }
        publish::showWarningToast(dialog, QStringLiteral("删除失败"),
                                  isStateError(error) ? QStringLiteral("列表已变化，请关闭对话框后重试")
                                                      : QStringLiteral("请稍后重试"));
        co_return;
    }
    if (!dialog) co_return;
    ui::closeModalOf(dialog);
    if (!page) co_return;
    if (deleted)
        publish::showPlainToast(page, QStringLiteral("题谱 ") + name + QStringLiteral(" 已被删除"));
    else
        publish::showWarningToast(page, QStringLiteral("删除失败"), QStringLiteral("请联系砚川官方寻求帮助"));
}

}  // namespace

// Overwrites the draft with the standard demo after a confirmation. A target without an id ends
// silently, before any dialog.
QCoro::Task<> restoreStandardDemo(DraftCardTarget target) {
    QPointer<QWidget> page(target.page);
    auto& container = target.container;
    if (!target.entryId) co_return;
    const auto id = *target.entryId;
    const bool confirmed = co_await products::confirmRestoreStandardDemo(
        page, QStringLiteral("会用该标识对应的标准示例覆盖当前改动，题谱入口不变。"));
    // The page may have closed while the question stood, so the answer alone is not enough to go
    // on.
    if (!confirmed || !page) co_return;
    try {
        auto& client = *container.read(app::state::clientProvider);
        const auto result = co_await client.spectrum().restoreStandardDemoDraft(id);
        if (!page) co_return;
        // A refusal arrives here as a normal result with success() false; thrown errors take the
        // catch below.
        if (!result->success()) {
            publish::showWarningToast(page, result->message().value_or(QStringLiteral("恢复标准示例失败")));
            co_return;
        }
        // The draft's content has changed on the server, so both cached providers are dropped and
        // load again.
        container.invalidate(state::authorSpectrumIndexProvider);
        container.invalidate(state::spectrumListProvider);
        publish::showPlainToast(page, result->message().value_or(QStringLiteral("已恢复标准示例")));
    } catch (...) {
        if (page) publish::showWarningToast(page, app::errors::toAppError(std::current_exception())->userMessage());
    }
}

void editBasicInfo(const DraftCardTarget& target) {
    if (lacksId(target, "编辑")) return;
    platform::async::startDetached(showSpectrumInfoDialog(target.page, target.container, SpectrumInfoDialog::Mode::edit,
                                                          *target.entryId),
                                   QStringLiteral("DraftCardActions.editBasicInfo"));
}

void makeCopy(const DraftCardTarget& target) {
    if (lacksId(target, "制作分身")) return;
    platform::async::startDetached(showSpectrumInfoDialog(target.page, target.container, SpectrumInfoDialog::Mode::copy,
                                                          *target.entryId),
                                   QStringLiteral("DraftCardActions.makeCopy"));
}

// Needs a page and an id, and does nothing without them. A name that is empty or only spaces falls
// back to "题谱" for the export.
void exportBackup(const DraftCardTarget& target) {
    if (!target.page || !target.entryId) return;
    QString name = target.spectrum ? target.spectrum->spectrumName().trimmed() : QString();
    if (name.isEmpty()) name = QStringLiteral("题谱");
    platform::async::startDetached(
        products::AuthorSpectrumExport::exportJson(target.page, target.container, *target.entryId, name),
        QStringLiteral("DraftCardActions.exportBackup"));
}

// Works without an id: entryId only preselects a source, and without it the dialog opens with none
// selected.
void merge(const DraftCardTarget& target) {
    platform::async::startDetached(showMergeSpectrumsDialog(target.page, target.container, target.entryId),
                                   QStringLiteral("DraftCardActions.merge"));
}

// Copies the spectrum's own id rather than entryId, the same number that the menu entry shows in
// its label.
QCoro::Task<> copyId(DraftCardTarget target) {
    QPointer<QWidget> page(target.page);
    if (!target.spectrum || !target.spectrum->id()) co_return;
    co_await platform::richtext::clipboardBridge().writeText(QString::number(*target.spectrum->id()));
    if (page) publish::showPlainToast(page, QStringLiteral("题谱 ID 已复制"));
}

QCoro::Task<> deleteSpectrum(DraftCardTarget target) {
    if (lacksId(target, "删除")) co_return;
    const auto id = *target.entryId;
    const QString name = target.spectrum ? target.spectrum->spectrumName() : QString();
    QPointer<QWidget> page(target.page);
    // Kept as a pointer so the builder and the long-press handler can copy it; neither may depend
    // on this function's target.
    auto* container = &target.container;
    co_await app::dialogs::showAppDialog(
        [id, name, page, container]() -> QWidget* {
            auto* dialog = new ui::Dialog(QStringLiteral("您确定要删除此题谱吗？"));
            dialog->setObjectName(QStringLiteral("deleteBankDialog"));
            auto* cancel = new ui::Button(QStringLiteral("取消"), ui::ButtonVariant::secondary);
            QObject::connect(cancel, &QAbstractButton::clicked, dialog, [dialog] { ui::closeModalOf(dialog); });
            dialog->addAction(cancel);
            auto* confirm = new account::pages::LongPressButton(QStringLiteral("确定"), ui::ButtonVariant::destructive);
            confirm->setObjectName(QStringLiteral("delete_bank_confirm_button"));
            // A short press only explains that the button must be held; nothing is deleted.
            QObject::connect(confirm, &account::pages::LongPressButton::shortPressed, dialog, [dialog] {
                publish::showWarningToast(
                    dialog, QStringLiteral("长按确定"),
                    QStringLiteral("长按确定按钮以删除题谱。删除后您将再也无法找回题谱及其暂存库中所有节点。"));
            });
            // Shared between the handler and the detached task, so the task can still clear the
            // flag after the dialog and its handlers are gone.
            auto running = std::make_shared<bool>(false);
            QObject::connect(confirm, &account::pages::LongPressButton::longPressed, dialog,
                             [dialog, container, id, name, page, running] {
                                 // A second long press during a running deletion is ignored, so
                                 // one confirmation does not send two requests at once.
                                 if (*running) return;
                                 *running = true;
                                 // The lambda captures nothing and takes everything as parameters,
                                 // which are kept in the coroutine's frame. Captures would belong
                                 // to the temporary lambda object and be gone after the first
                                 // suspension.
                                 platform::async::startDetached(
                                     [](QPointer<ui::Dialog> d, platform::state::Container& c, std::int64_t i, QString n,
                                        QPointer<QWidget> p, std::shared_ptr<bool> flag) -> QCoro::Task<> {
                                         // deleteOnLongPress() catches the deletion's errors
                                         // itself, so the flag is cleared after a failed attempt
                                         // too and the author can retry.
                                         co_await deleteOnLongPress(d, c, i, n, p);
                                         *flag = false;
                                     }(dialog, *container, id, name, page, running),
                                     QStringLiteral("DraftCardActions.deleteSpectrum"));
                             });
            dialog->addAction(confirm);
            return dialog;
        },
        target.page);
}

}  // namespace library::pages::draft_card_handlers
