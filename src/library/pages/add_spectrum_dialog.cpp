/*
 * Creates a spectrum draft on the server, adds it to the library list and opens it in the
 * structure editor. Both routes, the form's save and the demo fork, run as detached coroutines:
 * server call, list append, onCreated callback, then guarded navigation, whose granted callback
 * closes the add dialog. A dialog can be destroyed at a suspension, so they hold QPointers and
 * local copies and test them before touching widgets. A failure between the server call and the
 * append reloads the library, because the list then lacks a draft that exists.
 */
#include "library/pages/add_spectrum_dialog.h"

#include "app/dialogs/report_error.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/errors/to_app_error.h"
#include "app/server/server_client.h"
#include "app/shared_views/help_topic_card.h"
#include "app/shared_views/small_shared_views.h"
#include "app/state/client_provider.h"
#include "library/pages/blurred_page_barrier.h"
#include "library/pages/draft_failures.h"
#include "library/pages/loading_dialog.h"
#include "library/pages/pending_cover_upload.h"
#include "library/pages/spectrum_info_form.h"
#include "library/publish/mindmap_open_lock_checker.h"
#include "library/publish/open_spectrum_for_edit.h"
#include "library/publish/publish_toasts.h"
#include "library/state/edit_spectrum_dialog_state.h"
#include "library/state/spectrum_list_state.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "platform/json/json.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/router/page_host.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"
#include "spectrum_editor/views/library/list_state_views.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace library::pages {

namespace ui = platform::ui;
namespace models = protocol::models;

namespace {

const QString kHelpBody = QStringLiteral(
    "在这里为题谱取名、写简介并设置封面，这些元信息会展示在「我的题谱」列表和读者入口。\n"
    "保存后会进入树状编辑区，开始添加节点、编排内容。\n"
    "名称和封面可后续再改。\n"
    "也可点配置区右上角链接，从线性关系示范直接建一份可编辑草稿（使用示范默认名称与简介，不含示例标识）。");

// Being noreturn, it lets callers dereference the optional id right after their check.
[[noreturn]] void missingId() { throw platform::StateError(QStringLiteral("EditSpectrum.spectrumId is null")); }

// Adding the widgets to the row's layout makes the row their parent, so the caller hands over
// ownership of leading and trailing. The closing stretch keeps them packed to the left.
QWidget* titleRow(QWidget* leading, const QString& title, QWidget* trailing = nullptr) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(leading);
    layout->addSpacing(8);
    auto* label = new ui::Label(title, ui::TextRole::titleMedium);
    layout->addWidget(label);
    if (trailing) {
        layout->addSpacing(4);
        layout->addWidget(trailing);
    }
    layout->addStretch(1);
    return row;
}

}  // namespace

// Built once and returned by reference, so the C strings and tags stay valid for the whole run.
// The key goes to the server as it stands when a demo is forked, and it also ends the card's
// object name, so changing it changes both.
const std::vector<DemoSpectrumFixture>& demoSpectrumFixtures() {
    static const std::vector<DemoSpectrumFixture> fixtures{
        {"quadratic-discriminant-demo", "含参方程与判别式分类讨论",
         {QStringLiteral("两重分支"), QStringLiteral("降次与判别式"), QStringLiteral("精讲下钻")},
         "已知 (m-1)x²+2mx+(m+2)=0。求使方程有实数根的 m 的范围；若有等根，求出该根。", true},
        {"linear-relation-demo", "线性关系：从初值和变化率建立方程",
         {QStringLiteral("入门示范"), QStringLiteral("初值与变化率"), QStringLiteral("精讲补学")},
         "小车什么时候到达 17 米处？从初值、变化率建立方程求解。", false},
    };
    return fixtures;
}

// --- The add dialog ---

AddSpectrumDialog::AddSpectrumDialog(platform::state::Container& container, QWidget* page, OnSpectrumCreated onCreated,
                                     QWidget* parent)
    : ui::Dialog({}, {}, parent), container_(container), page_(page), onCreated_(std::move(onCreated)) {
    setObjectName(QStringLiteral("add_spectrum_dialog"));
    // Leaves 48 pixels beyond the widest scroll area, which is capped at 620 below.
    setMaxWidth(620 + 48);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(titleRow(new app::shared_views::AppBackButton, QStringLiteral("配置题谱"),
                               new app::shared_views::HelpTopicCard({.key = QStringLiteral("add_spectrum_help"),
                                                                     .title = QStringLiteral("配置题谱做什么？"),
                                                                     .body = kHelpBody,
                                                                     .topicKey = QStringLiteral("author.spectrum.create_dialog"),
                                                                     .iconSize = 16,
                                                                     .label = QStringLiteral("查看说明")})));
    auto* content = new QWidget;
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 8, 0);
    inner->setSpacing(8);
    // The stretch comes first, so the link that refreshEnabled() appends later sits at the right
    // edge.
    demoRow_ = new QWidget;
    auto* demoLayout = new QHBoxLayout(demoRow_);
    demoLayout->setContentsMargins(0, 0, 0, 0);
    demoLayout->addStretch(1);
    inner->addWidget(demoRow_);
    // There is no id yet, so the form gets an absent one; save() reads the dialog state under the
    // same absent key.
    inner->addWidget(new SpectrumInfoForm(container, {.spectrumId = std::nullopt, .scrollable = false}));
    auto* scroll = new ui::ScrollArea;
    scroll->setObjectName(QStringLiteral("add_spectrum_scroll"));
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setMaximumWidth(620);
    const auto* screen = QGuiApplication::primaryScreen();
    // Without a screen a height of 1000 is assumed, which gives 720 below. A height of 1080 gives
    // 777, which is cut to 760. Minimum and maximum get the same value, so the scroll area has a
    // fixed height.
    const int windowHeight = screen ? screen->availableGeometry().height() : 1000;
    // Narrow screens lower the minimum: a width of 600 gives 504, while from 616 upwards it stays
    // 520.
    scroll->setMinimumWidth(std::min(520, screen ? screen->availableGeometry().width() - 96 : 520));
    // The description editor shows under the cover where the screen allows.
    scroll->setMinimumHeight(std::min(static_cast<int>(windowHeight * 0.72), 760));
    scroll->setMaximumHeight(std::min(static_cast<int>(windowHeight * 0.72), 760));
    column->addWidget(scroll, 1);
    setBody(body);
    save_ = new ui::Button(QStringLiteral("保存"), ui::ButtonVariant::primary);
    save_->setObjectName(QStringLiteral("add_spectrum_save_button"));
    connect(save_, &QAbstractButton::clicked, this,
            [this] { platform::async::startDetached(save(), QStringLiteral("AddSpectrumDialog.save")); });
    addAction(save_);
    // Must come last: it uses save_ and demoRow_, and it creates the first demo link.
    refreshEnabled();
}

// Has to run after each change to a flag that busy() reads, as nothing else updates the two
// controls. The demo button takes its busy state in the constructor, so it is replaced rather than
// updated.
void AddSpectrumDialog::refreshEnabled() {
    save_->setEnabled(!busy());
    // Deletion is deferred because this can run inside the old button's own click:
    // openDemoPicker() starts at once and calls refreshEnabled() before its first suspension.
    if (demoLink_) demoLink_->deleteLater();
    demoLink_ = new spectrum_editor::views::library::CreateFromDemoButton(busy(), [this] {
        platform::async::startDetached(openDemoPicker(), QStringLiteral("AddSpectrumDialog.openDemoPicker"));
    });
    demoLink_->setObjectName(QStringLiteral("add_spectrum_demo_link"));
    demoRow_->layout()->addWidget(demoLink_);
}

// Runs in two stages. The first, under the loading dialog, creates the draft, attaches the cover
// and fills the list; the second opens the editor. Errors from either stage end in the catch
// block.
QCoro::Task<> AddSpectrumDialog::save() {
    // The disabled button is not enough of a guard, since the method is public and can be called
    // directly.
    if (busy()) co_return;
    QPointer<AddSpectrumDialog> self(this);
    saving_ = true;
    refreshEnabled();
    // Fetched before the first suspension, so that the later steps and the catch block need not
    // reach through the dialog for them.
    auto& container = container_;
    const QPointer<QWidget> page = page_;
    auto* router = page ? platform::router::PageHost::routerOf(page) : nullptr;
    state::SpectrumEntry created;
    bool createdOnServer = false;
    try {
        co_await runWithLoadingDialog(this, [&]() -> QCoro::Task<> {
            const auto dialog = container.read(state::editSpectrumDialogProvider(std::nullopt));
            if (!dialog.hasValue()) throw platform::StateError(QStringLiteral("题谱配置尚未就绪"));
            const auto& form = dialog.value();
            const QString description = QString::fromStdString(
                platform::json::encode(form.descriptionController->document().toJson()));
            auto& client = *container.read(app::state::clientProvider);
            auto result = co_await client.spectrum().addSpectrum(description, form.titleController->text(), std::nullopt);
            if (!result)
                throw platform::StateError(
                    QStringLiteral("addSpectrum returned null（服务端契约违例：endpoint 必须返回非空 EditSpectrum）"));
            // From here on the draft exists on the server, so a failure must no longer be treated
            // as if nothing had happened.
            createdOnServer = true;
            // The upload needs the dialog. If it has gone, the draft is still added to the list,
            // without a cover.
            if (self) {
                const auto cover = co_await uploadPendingCover(self, container, std::nullopt, result->spectrum());
                if (cover) {
                    const auto id = state::entryIdOf(result);
                    if (!id) missingId();
                    // The cover is a second request because it is stored under the id that
                    // addSpectrum has just produced.
                    const auto spectrum = co_await client.cos().updateSpectrumThemeUrl(*id, *cover);
                    if (!spectrum)
                        throw platform::StateError(
                            QStringLiteral("updateSpectrumThemeUrl returned null for spectrumId=") + QString::number(*id) +
                            QStringLiteral("（服务端契约违例：endpoint 必须返回非空 Spectrum）"));
                    // Puts the updated spectrum into the entry, so the list receives the version
                    // that has the cover.
                    result = result->copyWith({.spectrum = spectrum});
                }
            }
            container.read(state::spectrumListProvider.notifier())->appendSpectrum(result);
            // Set after the append, so a null value in the catch block means that the list has not
            // received the draft.
            created = result;
            if (onCreated_) onCreated_(result);
        });
        const auto id = state::entryIdOf(created);
        if (!id) missingId();
        if (page) {
            // The dialog closes in the granted callback and not after the await. An attempt that
            // ends without that callback leaves it open, and the code at the end enables it again.
            co_await publish::navigateToMindmapEditGuarded(
                page, container.read(publish::mindmapOpenLockCheckerProvider), *id,
                {.onGrantedBeforeRoute =
                     [self] {
                         if (self) ui::closeModalOf(self);
                     },
                 .router = router});
        }
    } catch (...) {
        // If updating the cover address fails, for example, createdOnServer is true and created is
        // null, so the library is reloaded to pick up the draft. If only the navigation fails, the
        // entry is already listed and the toast is enough.
        if (createdOnServer && !created) reloadLibraryAfterCreate(container);
        if (self) app::dialogs::reportError(std::current_exception(), QStringLiteral("AddSpectrumDialog.save"),
                                            app::dialogs::ErrorDisplayMode::toast, self.data());
    }
    // The rest writes members, which must not happen once the dialog has been destroyed.
    if (!self) co_return;
    saving_ = false;
    refreshEnabled();
}

// Keeps the add dialog busy for as long as the picker is open, so saving and a second picker are
// both shut out.
QCoro::Task<> AddSpectrumDialog::openDemoPicker() {
    if (busy()) co_return;
    QPointer<AddSpectrumDialog> self(this);
    demoPickerOpen_ = true;
    refreshEnabled();
    DemoSpectrumPickerDialog::Inputs inputs{
        .addDialog = this,
        .page = page_,
        .onCreated = onCreated_,
        .onBusyChanged =
            [self](bool busy) {
                if (!self) return;
                // Kept apart from demoPickerOpen_ because the fork outlasts the picker: the picker
                // closes before the navigation starts, and this flag holds the add dialog busy
                // until the navigation is over.
                self->demoForkBusy_ = busy;
                self->refreshEnabled();
            }};
    auto& container = container_;
    try {
        // Closing by Escape is turned off here because the picker handles that key itself and can
        // refuse it during a fork.
        co_await app::dialogs::showAppModal(
            [&container, inputs] { return new DemoSpectrumPickerDialog(container, inputs); }, this,
            {.barrierDismissible = false, .escapeCloses = false});
    } catch (...) {
        if (self) app::dialogs::reportError(std::current_exception(), QStringLiteral("AddSpectrumDialog.openDemoPicker"),
                                            app::dialogs::ErrorDisplayMode::toast, self.data());
    }
    if (!self) co_return;
    demoPickerOpen_ = false;
    refreshEnabled();
}

// --- The demo picker ---

DemoSpectrumPickerDialog::DemoSpectrumPickerDialog(platform::state::Container& container, Inputs inputs, QWidget* parent)
    : ui::Dialog({}, {}, parent), container_(container), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("demo_spectrum_picker_dialog"));
    setMaxWidth(520 + 48);
    // Lets the dialog itself take the keyboard focus, so that keyPressEvent() receives Escape.
    setFocusPolicy(Qt::StrongFocus);
    present();
}

// Rebuilds the whole body from busy_ and forkingFixtureKey_, so it must be called after either
// changes. Widgets from an earlier call must not be kept.
void DemoSpectrumPickerDialog::present() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QWidget* back = nullptr;
    if (busy_) {
        // Looks like the back button but has no click handler, so the picker cannot be left while
        // a fork runs.
        auto* idle = ui::Button::iconButton(QStringLiteral("arrow_back"), ui::ButtonVariant::ghost);
        idle->setObjectName(QStringLiteral("demo_picker_back_busy"));
        back = idle;
    } else {
        back = new app::shared_views::AppBackButton;
    }
    column->addWidget(titleRow(back, QStringLiteral("选择示范题谱")));
    // While "linear-relation-demo" is being forked, its card shows as loading and the other one is
    // disabled; when idle, neither applies.
    for (const auto& fixture : demoSpectrumFixtures()) {
        // Latin-1 is enough for the ASCII keys, while the Chinese titles and problem texts need
        // UTF-8.
        const QString key = QString::fromLatin1(fixture.key);
        auto* card = new spectrum_editor::views::library::DemoSpectrumFixtureCard(
            {.title = QString::fromUtf8(fixture.title),
             .tags = fixture.tags,
             .description = QString::fromUtf8(fixture.problemText),
             .recommended = fixture.recommended,
             .primary = fixture.recommended,
             .loading = busy_ && forkingFixtureKey_ == key,
             .disabled = busy_ && forkingFixtureKey_ != key,
             .action = [this, key] {
                 platform::async::startDetached(fork(key), QStringLiteral("DemoSpectrumPickerDialog.fork"));
             }});
        card->setObjectName(QStringLiteral("demo_fixture_card_") + key);
        card->setMaximumWidth(520);
        column->addWidget(card);
    }
    setBody(body);
}

void DemoSpectrumPickerDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (!busy_) ui::closeModalOf(this);
        // Accepted even when busy, so the key press goes no further and nothing else closes the
        // dialog in response.
        event->accept();
        return;
    }
    ui::Dialog::keyPressEvent(event);
}

// Takes the key by value: present() replaces the card whose action holds the original, and the
// coroutine needs its own copy across suspensions.
QCoro::Task<> DemoSpectrumPickerDialog::fork(QString fixtureKey) {
    if (busy_) co_return;
    QPointer<DemoSpectrumPickerDialog> self(this);
    busy_ = true;
    forkingFixtureKey_ = fixtureKey;
    present();
    // Copied out of inputs_ because the picker closes itself halfway through, while the
    // navigation, the error toast and the final busy signal still need them.
    const auto onBusyChanged = inputs_.onBusyChanged;
    const auto addDialog = inputs_.addDialog;
    const auto page = inputs_.page;
    const auto onCreated = inputs_.onCreated;
    // Paired with the call at the end; between the two the add dialog counts as busy.
    if (onBusyChanged) onBusyChanged(true);
    auto& container = container_;
    auto* router = page ? platform::router::PageHost::routerOf(page) : nullptr;
    bool createdOnServer = false;
    bool appended = false;
    try {
        auto& client = *container.read(app::state::clientProvider);
        const auto result = co_await client.spectrum().forkDemoSpectrumDraft(fixtureKey);
        if (!result)
            throw platform::StateError(
                QStringLiteral("forkDemoSpectrumDraft returned null（服务端契约违例：endpoint 必须返回非空 EditSpectrum）"));
        createdOnServer = true;
        container.read(state::spectrumListProvider.notifier())->appendSpectrum(result);
        // Marks the point after which a failure needs no reload, for instance when the id is
        // missing or the navigation throws.
        appended = true;
        if (onCreated) onCreated(result);
        const auto id = state::entryIdOf(result);
        if (!id) missingId();
        // The picker goes before the lock is requested, but the add dialog only once it is
        // granted. Without a grant the author is back at the add dialog.
        if (self) ui::closeModalOf(self);
        if (page) {
            co_await publish::navigateToMindmapEditGuarded(
                page, container.read(publish::mindmapOpenLockCheckerProvider), *id,
                {.onGrantedBeforeRoute =
                     [addDialog] {
                         if (addDialog) ui::closeModalOf(addDialog);
                     },
                 .router = router});
        }
    } catch (...) {
        if (createdOnServer && !appended) reloadLibraryAfterCreate(container);
        const auto error = app::errors::toAppError(std::current_exception());
        // The toast falls back to the add dialog when the picker has gone, and is dropped when
        // both have.
        QWidget* where = self ? static_cast<QWidget*>(self.data()) : addDialog.data();
        if (where) publish::showWarningToast(where, error->userMessage());
    }
    // Resets the picker for another try if it is still there, which is mainly the case after a
    // failed fork.
    if (self) {
        busy_ = false;
        forkingFixtureKey_.reset();
        present();
    }
    // Outside the check on self, because the add dialog must be released even when the picker no
    // longer exists. The catch block does not rethrow, so failures get here too.
    if (onBusyChanged) onBusyChanged(false);
}

namespace {

// Page and callback are taken by value because the coroutine outlives the call that starts it. The
// container is a reference and must live until the dialog is done.
QCoro::Task<> showOverBlurredPage(platform::state::Container& container, QPointer<QWidget> page,
                                  std::function<void(const state::SpectrumEntry&)> onCreated) {
    // The page as it stands, blurred behind the dialog.
    QPointer<BlurredPageBarrier> barrier = page ? new BlurredPageBarrier(page) : nullptr;
    auto* containerPtr = &container;
    try {
        (void)co_await app::dialogs::showAppDialog(
            [containerPtr, page, onCreated] { return new AddSpectrumDialog(*containerPtr, page, onCreated); }, page);
    } catch (...) {
        // Without this the blur would stay on the page after an error. The exception then travels
        // on to the detached starter.
        if (barrier) barrier->dismiss();
        throw;
    }
    if (barrier) barrier->dismiss();
}

}  // namespace

void openAddSpectrumDialog(platform::state::Container& container, QWidget* page) {
    auto* containerPtr = &container;
    // Runs right after the draft is appended and before the editor opens, so the selection is set
    // even if the navigation fails.
    auto onCreated = [containerPtr](const state::SpectrumEntry& entry) {
        containerPtr->read(state::spectrumSelectionProvider.notifier())->select(state::entryIdOf(entry));
    };
    platform::async::startDetached(showOverBlurredPage(container, page, std::move(onCreated)),
                                   QStringLiteral("openAddSpectrumDialog"));
}

}  // namespace library::pages
