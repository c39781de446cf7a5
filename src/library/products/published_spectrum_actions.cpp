/*
 * Carries out what an author can do with a spectrum: export it, copy it, restore a demo, take a
 * free grant, or withdraw a rejected product for editing. The operations share one shape: hold the
 * page weakly, call the server, invalidate the providers the change touches, and report through a
 * toast. Exports also share a set of running ids, and the withdraw dialog runs its own request and
 * then moves on to the editor.
 */
#include "library/products/published_spectrum_actions.h"

#include "app/dialogs/report_error.h"
#include "app/dialogs/save_json_to_file.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "library/products/published_items.h"
#include "library/publish/mindmap_open_lock_checker.h"
#include "library/publish/open_spectrum_for_edit.h"
#include "library/publish/publish_toasts.h"
#include "library/state/commerce_invalidations.h"
#include "library/state/spectrum_list_state.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/progress_spinner.h"
#include "protocol/models/admin_demo_credit.h"
#include "protocol/models/publishing.h"

#include <QPointer>

namespace library::products {
namespace {

namespace ui = platform::ui;
using platform::state::Container;

// One set for the whole process, created on first use. It has no lock, so exports must be started
// and finished on the same thread.
std::set<std::int64_t>& runningExports() {
    static std::set<std::int64_t> running;
    return running;
}

// Absent, empty and blank names all become the default, so a copy's title has something in front
// of its suffix.
QString nameOrDefault(const std::optional<QString>& name) {
    const QString trimmed = name.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? QStringLiteral("题谱") : trimmed;
}

// Used both for a refusal that brings no message and for an exception.
constexpr auto kWithdrawFailed = "取消发布失败，请稍后重试";

}  // namespace

QString sanitizeExportFileName(const QString& name) {
    QString kept;
    kept.reserve(name.size());
    for (const QChar character : name) {
        const auto code = character.unicode();
        if (code <= 0x1F || code == 0x7F) continue;
        if (QStringView(u"/\\:*?\"<>|").contains(character)) continue;
        kept += character;
    }
    kept = kept.trimmed();
    return kept.isEmpty() ? QStringLiteral("题谱") : kept;
}

// Returns the live set and not a snapshot, so its contents change as exports start and end; copy
// it before holding it across a suspension.
const std::set<std::int64_t>& AuthorSpectrumExport::exportingSpectrumIds() { return runningExports(); }

QCoro::Task<> AuthorSpectrumExport::exportJson(QWidget* page, Container& container, std::int64_t spectrumId, QString name) {
    // The insert reports false for an id already present, so a second request for the same
    // spectrum ends silently while the first runs. Different spectra can be exported side by side.
    if (!runningExports().insert(spectrumId).second) co_return;
    QPointer<QWidget> mounted(page);
    try {
        // The name is cleaned before the suffix is added, so "A/B" gives "AB_题谱备份.json".
        const QString fileName = sanitizeExportFileName(name) + QStringLiteral("_题谱备份.json");
        auto& client = *container.read(app::state::clientProvider);
        const QString text = co_await client.spectrum().exportMySpectrumJson(spectrumId);
        // The page may have gone during the download; then no save dialog opens, and the function
        // still runs on to release the id.
        if (mounted) {
            const auto path = co_await app::dialogs::saveJsonToFile(mounted, text, fileName);
            // No path means nothing was saved, so no success is announced. The page is looked at
            // again because the save dialog suspended as well.
            if (path && mounted) publish::showPlainToast(mounted, QStringLiteral("题谱已成功导出至本地，教案资产永远属于您"));
        }
    } catch (const platform::StateError& error) {
        // The save's own failures ("打开保存对话框失败: …", "写入文件失败: …") are
        // written for the user; the generic error text would hide the cause.
        if (mounted) {
            // Reported in silent mode because the toast below already shows the message.
            app::dialogs::reportError(std::current_exception(), QStringLiteral("AuthorSpectrumExport.exportJson"),
                                      app::dialogs::ErrorDisplayMode::silent, mounted);
            publish::showWarningToast(mounted, error.message());
        }
    } catch (...) {
        if (mounted)
            app::dialogs::reportError(std::current_exception(), QStringLiteral("AuthorSpectrumExport.exportJson"),
                                      app::dialogs::ErrorDisplayMode::toast, mounted);
    }
    // Every path after the insert has to arrive here, which is why the try block and its handlers
    // contain no co_return. An early exit added above without this erase would block the
    // spectrum's export until the program restarts.
    runningExports().erase(spectrumId);
}

QCoro::Task<> PublishedMotherSpectrumActions::copy(QWidget* page, Container& container,
                                                   protocol::models::Ptr<protocol::models::AuthorSpectrumIndexItem> item) {
    QPointer<QWidget> mounted(page);
    if (!item->spectrumId()) co_return;
    try {
        auto& client = *container.read(app::state::clientProvider);
        (void)co_await client.spectrum().copySpectrum(*item->spectrumId(),
                                                      nameOrDefault(item->spectrumName()) + QStringLiteral("（副本）"),
                                                      item->description().value_or(QString()));
        // Done whether or not the page is still there: the copy already exists on the server, and
        // other views may read these lists. Only the toast depends on the page.
        container.invalidate(state::authorSpectrumIndexProvider);
        container.invalidate(state::spectrumListProvider);
        if (mounted) publish::showPlainToast(mounted, QStringLiteral("制作成功"));
    } catch (...) {
        if (mounted)
            app::dialogs::reportError(std::current_exception(), QStringLiteral("PublishedMotherSpectrumActions.copy"),
                                      app::dialogs::ErrorDisplayMode::toast, mounted);
    }
}

// Works on the published content, so besides the two lists it also invalidates the products that
// depend on it. Nothing is sent unless the author confirmed and the page is still there.
QCoro::Task<> PublishedMotherSpectrumActions::restoreStandardDemo(QWidget* page, Container& container,
                                                                  std::int64_t spectrumId) {
    QPointer<QWidget> mounted(page);
    const bool confirmed = co_await confirmRestoreStandardDemo(
        page, QStringLiteral("将用标准示例覆盖当前已发布内容；题谱与产品入口保持不变。您在本题谱上的节点级学习进度将重置并重建。"));
    if (!confirmed || !mounted) co_return;
    try {
        auto& client = *container.read(app::state::clientProvider);
        const auto result = co_await client.spectrum().restoreStandardDemoPublished(spectrumId);
        if (!mounted) co_return;
        if (!result->success()) {
            // The text is the server's message if there is one, else its error code, else the
            // fixed sentence.
            publish::showWarningToast(
                mounted, result->message().value_or(result->errorCode().value_or(QStringLiteral("恢复标准示例失败"))));
            co_return;
        }
        container.invalidate(state::authorSpectrumIndexProvider);
        container.invalidate(state::spectrumListProvider);
        invalidatePublishedDependants(container);
        publish::showPlainToast(mounted, result->message().value_or(QStringLiteral("已恢复标准示例")));
    } catch (...) {
        if (mounted)
            app::dialogs::reportError(std::current_exception(),
                                      QStringLiteral("PublishedMotherSpectrumActions.restoreStandardDemo"),
                                      app::dialogs::ErrorDisplayMode::toast, mounted);
    }
}

QCoro::Task<> PublishedMotherSpectrumActions::grantToSelf(
    QWidget* page, Container& container, protocol::models::Ptr<protocol::models::AuthorSpectrumIndexItem> item) {
    QPointer<QWidget> mounted(page);
    // An item without a spectrum has nothing to grant, so it ends here without a request or a
    // toast.
    if (!item->spectrumId()) co_return;
    try {
        auto& client = *container.read(app::state::clientProvider);
        (void)co_await client.spectrumProduct().addOwnSpectrumToSelf(*item->spectrumId());
        if (!mounted) co_return;
        publish::showPlainToast(mounted, QStringLiteral("已免费授予作者本人"));
        container.invalidate(state::authorSpectrumIndexProvider);
        invalidatePublishedDependants(container);
    } catch (...) {
        if (mounted)
            app::dialogs::reportError(std::current_exception(), QStringLiteral("PublishedMotherSpectrumActions.grantToSelf"),
                                      app::dialogs::ErrorDisplayMode::toast, mounted);
    }
}

// The buttons close the dialog with true or false. If it is dismissed without an answer, the empty
// QVariant converts to false, so only an explicit press on the restore button counts as consent.
QCoro::Task<bool> confirmRestoreStandardDemo(QWidget* page, QString text) {
    const auto answer = co_await app::dialogs::showAppDialog(
        [text]() -> QWidget* {
            auto* dialog = new ui::Dialog(QStringLiteral("恢复标准示例？"), text);
            dialog->setObjectName(QStringLiteral("confirm-restore-standard-demo"));
            auto* cancel = new ui::Button(QStringLiteral("取消"), ui::ButtonVariant::outline);
            QObject::connect(cancel, &QAbstractButton::clicked, dialog, [dialog] { ui::closeModalOf(dialog, false); });
            dialog->addAction(cancel);
            auto* restore = new ui::Button(QStringLiteral("恢复"));
            restore->setObjectName(QStringLiteral("confirm-restore-standard-demo-button"));
            QObject::connect(restore, &QAbstractButton::clicked, dialog, [dialog] { ui::closeModalOf(dialog, true); });
            dialog->addAction(restore);
            return dialog;
        },
        page);
    co_return answer.toBool();
}

namespace {

// The withdraw dialog: one state, submitting, during which both buttons
// are off and "确认" shows a busy indicator.
class UnpublishRejectedDialog : public ui::Dialog {
public:
    UnpublishRejectedDialog(QWidget* page, Container& container, std::int64_t productId)
        : ui::Dialog(QStringLiteral("修改并重新发布"),
                     QStringLiteral("确认后会撤回这个已发布题谱，并把违规标记导入「未发布」编辑区。你需要在编辑区修正内容后重新发布。")),
          page_(page),
          container_(container),
          productId_(productId) {
        setObjectName(QStringLiteral("unpublish-rejected-dialog"));
        cancel_ = new ui::Button(QStringLiteral("取消"), ui::ButtonVariant::outline);
        // Closes without a value, since showUnpublishRejectedDialog does not read the dialog's
        // answer.
        connect(cancel_, &QAbstractButton::clicked, this, [this] { ui::closeModalOf(this); });
        addAction(cancel_);
        confirm_ = new ui::Button(QStringLiteral("确认"));
        confirm_->setObjectName(QStringLiteral("unpublish_confirm_button"));
        // The width of its label, kept while the spinner stands in for it.
        confirm_->setMinimumWidth(confirm_->sizeHint().width());
        // A child of the button and outside any layout, so it can lie over the spot where the
        // label was.
        spinner_ = new ui::ProgressSpinner(ui::SpinnerSize::small, confirm_);
        spinner_->setFixedSize(16, 16);
        spinner_->hide();
        connect(confirm_, &QAbstractButton::clicked, this,
                [this] { platform::async::startDetached(confirm(), QStringLiteral("showUnpublishRejectedDialog.confirm")); });
        addAction(confirm_);
    }

private:
    void setSubmitting(bool submitting) {
        submitting_ = submitting;
        cancel_->setEnabled(!submitting);
        confirm_->setEnabled(!submitting);
        confirm_->setText(submitting ? QString() : QStringLiteral("确认"));
        // Worked out on each call because the button gets its final size only from the layout. A
        // button of 72 by 32 puts the 16 pixel spinner at (28, 8).
        spinner_->move((confirm_->width() - 16) / 2, (confirm_->height() - 16) / 2);
        spinner_->setColor(confirm_->colors().text);
        spinner_->setVisible(submitting);
    }

    // Sends the withdrawal, closes the dialog on success and opens the source spectrum for
    // editing. On a refusal or an exception the dialog, if it still exists, becomes usable again,
    // so the author can retry.
    QCoro::Task<> confirm() {
        // The buttons are disabled while submitting; this also stops a second call that arrives
        // some other way.
        if (submitting_) co_return;
        setSubmitting(true);
        QPointer<UnpublishRejectedDialog> self(this);
        // The container and the page are taken into locals because closing the dialog may destroy
        // it while this coroutine continues. Code after closeModalOf must not touch members.
        auto& container = container_;
        QPointer<QWidget> page = page_;
        try {
            auto& client = *container.read(app::state::clientProvider);
            const auto result = co_await client.spectrumProduct().unpublishRejectedProduct(productId_);
            if (!self) co_return;
            // A success without a source spectrum id is treated as a refusal, since there would be
            // nothing to open in the editor.
            if (!result->success() || !result->sourceSpectrumId()) {
                setSubmitting(false);
                publish::showWarningToast(this, result->errorMessage().value_or(QString::fromUtf8(kWithdrawFailed)));
                co_return;
            }
            ui::closeModalOf(this);
            if (!page) co_return;
            // The withdrawn spectrum leaves the published side and turns up among the drafts, so
            // the product lists and both spectrum lists are out of date before the editor opens.
            container.invalidate(state::productionSpectrumsProvider);
            if (const auto& dataProducts = state::commerceInvalidations().authorDataProducts) dataProducts(container);
            container.invalidate(state::authorSpectrumIndexProvider);
            container.invalidate(state::spectrumListProvider);
            co_await publish::navigateToMindmapEditGuarded(
                page, container.read(publish::mindmapOpenLockCheckerProvider), *result->sourceSpectrumId(),
                {.goInsteadOfPush = true, .onRouted = [page] {
                     // Runs when the navigation calls back and not when it is requested, so the
                     // page is held weakly and looked at again here.
                     if (page) publish::showPlainToast(page, QStringLiteral("已进入编辑区，请修改后重新发布"));
                 }});
        } catch (...) {
            // With the dialog gone there are no buttons to enable and no widget to carry the
            // toast, so the failure ends here.
            if (!self) co_return;
            setSubmitting(false);
            publish::showWarningToast(this, QString::fromUtf8(kWithdrawFailed));
        }
    }

    // Weak, because the page belongs to others and can be destroyed while the dialog or its
    // request is open.
    QPointer<QWidget> page_;
    Container& container_;
    std::int64_t productId_;
    bool submitting_ = false;
    ui::Button* cancel_;
    ui::Button* confirm_;
    ui::ProgressSpinner* spinner_;
};

}  // namespace

// Completes when the dialog closes. The dialog's confirm task is detached, so the navigation to
// the editor may still be running by then.
QCoro::Task<> showUnpublishRejectedDialog(QWidget* page, Container& container, std::int64_t spectrumProductId) {
    co_await app::dialogs::showAppDialog(
        [page, &container, spectrumProductId]() -> QWidget* {
            return new UnpublishRejectedDialog(page, container, spectrumProductId);
        },
        page);
}

}  // namespace library::products
