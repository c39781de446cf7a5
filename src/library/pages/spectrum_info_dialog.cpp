/*
 * Builds the dialog around a SpectrumInfoForm and carries out its confirm action, either saving
 * the source spectrum or making a copy of it. The form and the actions meet in the dialog state
 * provider: the form edits its controllers, and saveInfo and makeCopy read the text back from
 * there, not from widgets. Both send the change to the server under a loading dialog, then put the
 * result into the spectrum list. Either task may outlive the dialog, so they work from local
 * copies and check a QPointer before touching it.
 */
#include "library/pages/spectrum_info_dialog.h"

#include "app/dialogs/show_app_dialog.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "library/pages/draft_failures.h"
#include "library/pages/loading_dialog.h"
#include "library/pages/pending_cover_upload.h"
#include "library/pages/spectrum_info_form.h"
#include "library/publish/publish_toasts.h"
#include "library/state/edit_spectrum_dialog_state.h"
#include "library/state/spectrum_list_state.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "platform/json/json.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace library::pages {

namespace ui = platform::ui;

namespace {

QString contractBreach(const char* what) {
    return QString::fromUtf8(what);
}

// Reads the document at the moment of the call. In saveInfo that is after the cover upload has
// finished, so the text sent is the text as it stands then.
QString descriptionJson(const state::EditSpectrumDialogState& form) {
    return QString::fromStdString(platform::json::encode(form.descriptionController->document().toJson()));
}

}  // namespace

SpectrumInfoDialog::SpectrumInfoDialog(platform::state::Container& container, Mode mode, std::int64_t spectrumId,
                                       QWidget* page, QWidget* parent)
    : ui::Dialog({}, {}, parent), container_(container), mode_(mode), spectrumId_(spectrumId), page_(page) {
    const bool copy = mode == Mode::copy;
    setObjectName(copy ? QStringLiteral("make_copy_dialog") : QStringLiteral("edit_spectrum_info_dialog"));
    setMaxWidth(620 + 48);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* title = new QWidget;
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new ui::IconView(copy ? QStringLiteral("content_copy") : QStringLiteral("settings"), 20));
    row->addSpacing(8);
    row->addWidget(new ui::Label(copy ? QStringLiteral("制作分身") : QStringLiteral("配置题谱"), ui::TextRole::titleMedium));
    row->addStretch(1);
    column->addWidget(title);
    auto* form = new SpectrumInfoForm(container, {.spectrumId = spectrumId, .scrollable = true});
    // Tall enough that the description editor shows under the 16:9 cover
    // and the name without scrolling, where the screen allows.
    const auto* screen = QGuiApplication::primaryScreen();
    // Takes 72% of the free screen height, capped at 760. A height of 1080 gives 777, cut to 760,
    // so minimum and maximum are both 760; 768 gives 552, so the form ranges from 552 to 620; 600
    // gives 432, so the floor of 520 applies.
    const int tall = std::min(static_cast<int>((screen ? screen->availableGeometry().height() : 1000) * 0.72), 760);
    form->setMinimumSize(520, std::max(520, tall));
    form->setMaximumSize(620, std::max(620, tall));
    column->addWidget(form, 1);
    setBody(body);
    confirm_ = new ui::Button(copy ? QStringLiteral("确认制作分身") : QStringLiteral("保存"), ui::ButtonVariant::primary);
    confirm_->setObjectName(QStringLiteral("spectrum_info_confirm_button"));
    // A slot cannot await, so the task runs detached under a name; confirm() itself turns away a
    // second click.
    connect(confirm_, &QAbstractButton::clicked, this,
            [this] { platform::async::startDetached(confirm(), QStringLiteral("SpectrumInfoDialog.confirm")); });
    addAction(confirm_);
    // Edit mode needs no proposed name and leaves watcher_ null. The member is assigned before
    // refresh() because proposeCopyName goes through it.
    if (copy) {
        watcher_ = new platform::state::ProviderWatcher(this, container, [this] { proposeCopyName(); });
        watcher_->refresh();
    }
}

void SpectrumInfoDialog::proposeCopyName() {
    (void)watcher_->watch(state::spectrumListProvider);
    // Until this state has a value the method returns with named_ still false, so a later build
    // can make the proposal.
    const auto dialog = watcher_->watch(state::editSpectrumDialogProvider(spectrumId_));
    if (named_ || !dialog.hasValue()) return;
    // Set before the timer is queued, so another build in between cannot queue a second proposal
    // that would overwrite what the user has typed.
    named_ = true;
    const auto title = dialog.value().titleController;
    const auto spectrum = dialog.value().spectrum;
    // After this build, so the form shows the state first.
    QTimer::singleShot(0, this, [title, spectrum] {
        // The lambda owns a copy of the controller pointer, and the timer is dropped if the dialog
        // dies first. A source named "A" gives "A（副本）"; without a spectrum only the suffix is set.
        title->setText((spectrum ? spectrum->spectrumName() : QString()) + QStringLiteral("（副本）"));
    });
}

// running_ stays true across the awaits, so a click during a running save or copy returns at once.
// A successful run closes the dialog, which may delete it before this coroutine resumes; hence the
// QPointer check before the flag is cleared.
QCoro::Task<> SpectrumInfoDialog::confirm() {
    if (running_) co_return;
    running_ = true;
    QPointer<SpectrumInfoDialog> self(this);
    if (mode_ == Mode::copy)
        co_await makeCopy();
    else
        co_await saveInfo();
    if (self) running_ = false;
}

QCoro::Task<> SpectrumInfoDialog::saveInfo() {
    QPointer<SpectrumInfoDialog> self(this);
    // The container, id and page are taken out of the members here, because after a suspension the
    // dialog may be gone. The lambda below refers to these locals, which live in this coroutine's
    // frame until its await ends.
    auto& container = container_;
    const auto id = spectrumId_;
    const QPointer<QWidget> page = page_;
    try {
        co_await runWithLoadingDialog(this, [&]() -> QCoro::Task<> {
            const auto dialog = container.read(state::editSpectrumDialogProvider(id));
            if (!dialog.hasValue()) throw platform::StateError(QStringLiteral("题谱信息尚未就绪"));
            const auto form = dialog.value();
            // Uploaded before the update because its result is one of the update's arguments; if
            // the upload throws, the name and description are not sent either.
            const auto cover = co_await uploadPendingCover(self, container, id, form.spectrum);
            auto& client = *container.read(app::state::clientProvider);
            const auto updated =
                co_await client.spectrum().updateSpectrumInfo(id, form.titleController->text(), descriptionJson(form), cover);
            // An empty reply counts as a failure, so the list never receives a null record. The
            // message stays in the exception; the user sees the fixed toast text chosen by
            // isStateError.
            if (!updated)
                throw platform::StateError(QStringLiteral("updateSpectrumInfo returned null for spectrumId=") +
                                           QString::number(id) +
                                           contractBreach("（服务端契约违例：endpoint 必须返回非空 Spectrum）"));
            container.read(state::spectrumListProvider.notifier())->updateSpectrumById(id, updated);
        });
    } catch (...) {
        const auto error = std::current_exception();
        // The dialog stays open after a failure with its text intact, and confirm() then clears
        // running_, so the user can try again. With the dialog gone, the failure ends without a
        // toast.
        if (self)
            publish::showWarningToast(self, QStringLiteral("保存失败"),
                                      isStateError(error) ? QStringLiteral("题谱列表已变化，请关闭对话框后重新打开")
                                                          : QStringLiteral("请稍后重试"));
        co_return;
    }
    if (!self) co_return;
    ui::closeModalOf(self);
    // The dialog is closing, so the success toast goes on the page it was opened from, if that
    // still exists.
    if (page) publish::showPlainToast(page, QStringLiteral("修改成功"), QStringLiteral("题谱信息已更新"));
}

QCoro::Task<> SpectrumInfoDialog::makeCopy() {
    QPointer<SpectrumInfoDialog> self(this);
    auto& container = container_;
    const auto sourceId = spectrumId_;
    const QPointer<QWidget> page = page_;
    // These two flags tell the handler how far the work came. Created but not appended means the
    // server has a copy the list does not know; in the other cases the list needs no reload. They
    // sit outside the try so that the handler can read them.
    bool createdOnServer = false;
    bool appended = false;
    QString name;
    try {
        co_await runWithLoadingDialog(this, [&]() -> QCoro::Task<> {
            const auto dialog = container.read(state::editSpectrumDialogProvider(sourceId));
            if (!dialog.hasValue()) throw platform::StateError(QStringLiteral("题谱信息尚未就绪"));
            const auto form = dialog.value();
            // Kept outside the lambda, since the success toast names the copy by the text that was
            // sent, even if the field changes meanwhile.
            name = form.titleController->text();
            auto& client = *container.read(app::state::clientProvider);
            auto copy = co_await client.spectrum().copySpectrum(sourceId, name, descriptionJson(form));
            if (!copy)
                throw platform::StateError(QStringLiteral("copySpectrum returned null for sourceSpectrumId=") +
                                           QString::number(sourceId) +
                                           contractBreach("（服务端契约违例：endpoint 必须返回非空 EditSpectrum）"));
            createdOnServer = true;
            // Only the cover step depends on the dialog. If it was closed while the server was
            // copying, the copy is still appended below, without a picked cover.
            if (self) {
                // The picture was picked in the source's dialog; it goes to the copy.
                const auto cover = co_await uploadPendingCover(self, container, sourceId, copy->spectrum());
                const auto copyId = state::entryIdOf(copy);
                // With no cover or no entry id, the copy goes into the list as the server returned
                // it.
                if (cover && copyId) {
                    const auto spectrum = co_await client.cos().updateSpectrumThemeUrl(*copyId, *cover);
                    if (!spectrum)
                        throw platform::StateError(QStringLiteral("updateSpectrumThemeUrl returned null for copiedSpectrumId=") +
                                                   QString::number(*copyId) +
                                                   contractBreach("（服务端契约违例：endpoint 必须返回非空 Spectrum）"));
                    // The reply to copySpectrum predates the cover change, so the updated spectrum
                    // is put into the entry before it is appended.
                    copy = copy->copyWith({.spectrum = spectrum});
                }
            }
            container.read(state::spectrumListProvider.notifier())->appendSpectrum(copy);
            appended = true;
        });
    } catch (...) {
        const auto error = std::current_exception();
        // Done before the check on self, because the library needs the new copy even when the
        // dialog has gone. A failed cover step, for example, comes here after the copy was made.
        if (createdOnServer && !appended) reloadLibraryAfterCreate(container);
        if (self)
            publish::showWarningToast(self, QStringLiteral("制作失败"),
                                      isStateError(error) ? QStringLiteral("列表已变化，请关闭对话框后重试")
                                                          : QStringLiteral("请稍后重试"));
        co_return;
    }
    if (!self) co_return;
    ui::closeModalOf(self);
    if (page) publish::showPlainToast(page, QStringLiteral("制作成功"), QStringLiteral("已制作分身「") + name + u'」');
}

QCoro::Task<> showSpectrumInfoDialog(QWidget* page, platform::state::Container& container,
                                     SpectrumInfoDialog::Mode mode, std::int64_t spectrumId) {
    // The page is held weakly, so if it is deleted the dialog just skips its success toast. The
    // container is captured by reference and has to outlive the dialog.
    QPointer<QWidget> from(page);
    co_await app::dialogs::showAppDialog(
        [&container, mode, spectrumId, from] { return new SpectrumInfoDialog(container, mode, spectrumId, from); }, page);
}

}  // namespace library::pages
