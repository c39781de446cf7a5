/*
 * Shows the dialog that publishes an errata of an already published spectrum, and runs the
 * publishing. rebuild() derives the whole view from the watched providers plus busy_, checking_
 * and currentVersion_, and leaves its verdict in shown_, which handlePublish() reads. Publishing
 * is allowed only while the version the session was opened on, kept in a provider, matches the
 * server's; reloadErrataSession() brings that version up to date. The handlers are detached
 * coroutines that can outlive the dialog, so after a wait they test a QPointer to it before
 * touching members.
 */
#include "library/publish/publish_errata_dialog.h"

#include "app/dialogs/page_context.h"
#include "app/dialogs/report_error.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "app/state/problem_id_mapping.h"
#include "content/media/deferred_media_uploader.h"
#include "content/media/pending_media_notifier.h"
#include "library/publish/moderation_dialogs.h"
#include "library/publish/moderation_status_dialog.h"
#include "library/publish/publish_toasts.h"
#include "library/state/commerce_invalidations.h"
#include "library/state/spectrum_list_state.h"
#include "platform/async/clock.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/theme_scope.h"
#include "platform/ui/toaster.h"
#include "protocol/models/publishing.h"
#include "spectrum_editor/session/loading/edit_mindmap_init_notifier.h"
#include "spectrum_editor/session/loading/product_mind_map_provider.h"
#include "spectrum_editor/session/node_sessions/draft_detection.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "spectrum_editor/views/workspace/workspace_header_views.h"

#include <QVBoxLayout>

#include <algorithm>

namespace library::publish {
namespace {

namespace ui = platform::ui;
using platform::state::Container;

// Used by rebuild() and again by handlePublish(), whose own check can find a newer version than
// the dialog knew of.
constexpr auto kStaleMessage = "题谱内容已更新，请刷新后重试";
constexpr auto kNotReadyMessage = "勘误基线版本未就绪，请刷新后重试";

// Returns a copy of the state, which callers can keep across a wait. None if the provider does not
// exist in the container or holds no value yet.
std::optional<editor::EditMindmapState> editorState(Container& container) {
    if (!container.exists(editor::editMindmapProvider)) return std::nullopt;
    const auto value = container.read(editor::editMindmapProvider);
    if (const auto* state = value.valueOrNull()) return *state;
    return std::nullopt;
}

QString versionText(std::optional<std::int64_t> version) {
    return version ? QString::number(*version) : QStringLiteral("未知");
}

// Adds up the nodes' lists: nodes with 2, 0 and 3 problems give 5. A problem listed under two
// nodes counts twice.
std::size_t problemCount(const editor::EditMindmapState& state) {
    std::size_t count = 0;
    for (const auto& node : state.snapshot().nodes()) count += node->problems().size();
    return count;
}

}  // namespace

// None if the product is not found, has no spectrum, or its spectrum carries no version. The
// dialog then falls back to the version of the loaded spectrum.
QCoro::Task<std::optional<std::int64_t>> loadCurrentPublishedVersion(app::server::ServerClient& client,
                                                                    std::int64_t spectrumProductId) {
    const auto product = co_await client.spectrumProduct().findProductSpectrumNodes(spectrumProductId);
    if (!product || !product->spectrum()) co_return std::nullopt;
    co_return product->spectrum()->spectrumVersion();
}

// Sets the baseline the dialog compares with the server's version. Setting none makes the dialog
// report that the baseline is not ready.
void setRoutePublishedSpectrumVersion(Container& container, std::optional<std::int64_t> version) {
    container.read(editor::routePublishedSpectrumVersionProvider.notifier())->set(version);
}

QCoro::Task<> reloadErrataSession(Container& container) {
    const auto loaded = co_await container.read(editor::editMindmapInitProvider.notifier())->load(true);
    // The container may have been disposed during the load, and the lines below still use it.
    if (container.isDisposed()) co_return;
    container.invalidate(editor::editMindmapProvider);
    const auto& spectrum = loaded.record ? loaded.record->spectrum() : nullptr;
    // The baseline comes from the record just loaded: after 7 was replaced by 8 on the server,
    // this moves it to 8 and the stale message can go. Without a record it becomes none.
    setRoutePublishedSpectrumVersion(container, spectrum ? spectrum->spectrumVersion() : std::nullopt);
}

// Needs a state whose spectrum is set, as it is dereferenced here; handlePublish() checks that
// first.
models::Ptr<models::Spectrum> buildErrataSpectrum(const editor::EditMindmapState& state) {
    const auto& snapshot = state.snapshot();
    std::vector<editor::NodePtr> nodes;
    nodes.reserve(snapshot.nodes().size());
    // Deep copies, so the request shares no node objects with the live editor session.
    for (const auto& node : snapshot.nodes()) nodes.push_back(node->deepCopy());
    // The same flows fill both problemPaths and solutionFlows of the result.
    const auto& flows = snapshot.solutionFlows().vector();
    return state.spectrum()->copyWith({.nodes = std::move(nodes),
                                       .rootNodeOrder = snapshot.rootNodeOrder().vector(),
                                       .problemPaths = flows,
                                       .solutionFlows = flows});
}

PublishErrataDialog::PublishErrataDialog(Container& container, Options options, QWidget* parent)
    : ui::Dialog(QStringLiteral("发布勘误"), {}, parent), container_(container), options_(std::move(options)) {
    setObjectName(QStringLiteral("publish-errata-dialog"));
    setMaxWidth(560);
    auto* scroll = new ui::ScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumHeight(520);
    body_ = scroll;
    setBody(scroll);
    cancel_ = new ui::Button(QStringLiteral("取消"), ui::ButtonVariant::outline);
    cancel_->setObjectName(QStringLiteral("errata_cancel_button"));
    connect(cancel_, &QAbstractButton::clicked, this, [this] { ui::closeModalOf(this); });
    addAction(cancel_);
    refresh_ = new ui::Button(QStringLiteral("刷新题谱"), ui::ButtonVariant::outline);
    refresh_->setObjectName(QStringLiteral("errata_refresh_button"));
    connect(refresh_, &QAbstractButton::clicked, this, [this] {
        platform::async::startDetached(handleRefreshSession(), QStringLiteral("PublishErrataDialog.handleRefreshSession"));
    });
    addAction(refresh_);
    confirm_ = new ui::Button(QStringLiteral("确认发布勘误"));
    confirm_->setObjectName(QStringLiteral("errata_confirm_button"));
    connect(confirm_, &QAbstractButton::clicked, this, [this] {
        platform::async::startDetached(handlePublish(), QStringLiteral("PublishErrataDialog.handlePublish"));
    });
    addAction(confirm_);
    // Comes after the buttons and the scroll area, since rebuild() writes to them. The refresh is
    // a separate step because rebuild() itself goes through watcher_, which must be assigned by
    // then.
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] { rebuild(); });
    watcher_->refresh();
    // Runs detached, so the dialog is already built while the server is asked for its version.
    platform::async::startDetached(loadCurrentVersion(), QStringLiteral("PublishErrataDialog.loadCurrentVersion"));
}

PublishErrataDialog::~PublishErrataDialog() = default;

// Asks the server for the published version once, when the dialog opens. Later updates of
// currentVersion_ come from the refresh and publish handlers.
QCoro::Task<> PublishErrataDialog::loadCurrentVersion() {
    QPointer<PublishErrataDialog> self(this);
    auto& client = *container_.read(app::state::clientProvider);
    try {
        const auto version = co_await loadCurrentPublishedVersion(client, options_.spectrumProductId);
        if (!self) co_return;
        currentVersion_ = version;
        checking_ = false;
    } catch (...) {
        // Not shown here: it goes on to the handler of uncaught errors.
        if (self) {
            // Cleared on failure as well, or the dialog would keep saying it is checking and the
            // confirm button would stay disabled. currentVersion_ is left as it was, so rebuild()
            // can use the loaded spectrum's version.
            checking_ = false;
            watcher_->refresh();
        }
        throw;
    }
    watcher_->refresh();
}

// Builds the content anew from the present state. Code that changes busy_, checking_ or
// currentVersion_ has to call watcher_->refresh() afterwards for the change to show.
void PublishErrataDialog::rebuild() {
    // The capabilities are watched next without using the value; handlePublish() reads isErrata
    // for itself.
    const auto routeVersion = watcher_->watch(editor::routePublishedSpectrumVersionProvider);
    (void)watcher_->watch(editor::editorCapabilitiesProvider);
    std::optional<editor::EditMindmapState> state;
    if (container_.exists(editor::editMindmapProvider)) {
        const auto value = watcher_->watch(editor::editMindmapProvider);
        if (const auto* loaded = value.valueOrNull()) state = *loaded;
    }
    // Reset first, so that no message from the previous build survives.
    shown_ = {};
    shown_.spectrum = state ? state->spectrum() : nullptr;
    const auto spectrumVersion = shown_.spectrum ? shown_.spectrum->spectrumVersion() : std::nullopt;
    // The server's answer wins over the loaded spectrum's version, which stands in while there is
    // no answer.
    const auto effectiveCurrent = currentVersion_ ? currentVersion_ : spectrumVersion;
    // Needs both versions: baseline 7 against current 8 is stale, 7 against 7 is not, and a
    // missing one is not judged here.
    if (routeVersion && effectiveCurrent && *routeVersion != *effectiveCurrent)
        shown_.stale = QString::fromUtf8(kStaleMessage);
    // Held back while the check runs. It requires a missing baseline and the stale message
    // requires a present one, so at most one of the two is set.
    if (!checking_ && !routeVersion) shown_.notReady = QString::fromUtf8(kNotReadyMessage);
    const auto block = shown_.stale ? shown_.stale : shown_.notReady;

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* intro = new ui::Label(
        shown_.spectrum ? QStringLiteral("将对已发布题谱发起一次内容级勘误发布，节点结构、顺序、题目槽位与 solutionFlow "
                                         "绑定必须保持不变。")
                        : QStringLiteral("正在准备当前勘误会话。"));
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addSpacing(12);
    if (shown_.spectrum) {
        const auto row = [&](const char* label, const QString& value) {
            column->addWidget(new workspace::ErrataInfoRow(QString::fromUtf8(label), value));
        };
        row("题谱", shown_.spectrum->spectrumName());
        row("节点数", QString::number(static_cast<qulonglong>(state->snapshot().nodes().size())));
        row("题目数", QString::number(static_cast<qulonglong>(problemCount(*state))));
        row("基线版本", versionText(routeVersion ? routeVersion : spectrumVersion));
        row("当前版本", checking_ ? QStringLiteral("检查中...") : versionText(effectiveCurrent));
        if (block) {
            column->addSpacing(8);
            auto* message = new ui::Label(*block, ui::TextRole::bodyMedium, ui::ColorRole::destructive);
            message->setObjectName(QStringLiteral("errata-block-message"));
            message->setWordWrap(true);
            column->addWidget(message);
        }
    }
    column->addStretch();
    auto* scroll = static_cast<ui::ScrollArea*>(body_);
    // QScrollArea owns its widget and deletes the previous one here, so the labels of the last
    // build go with it.
    scroll->setWidget(content);
    // Grows with the content up to the maximum set in the constructor: a hint of 300 gives 304, a
    // hint of 600 gives 520 and the rest scrolls.
    scroll->setMinimumHeight(std::min(520, content->sizeHint().height() + 4));

    cancel_->setEnabled(!busy_);
    // Offered only when a message blocks publishing, as reloading the session is the way out of
    // that.
    refresh_->setVisible(block.has_value());
    refresh_->setEnabled(!busy_);
    refresh_->setText(busy_ ? QStringLiteral("刷新中...") : QStringLiteral("刷新题谱"));
    confirm_->setText(busy_ ? QStringLiteral("发布中...") : QStringLiteral("确认发布勘误"));
    // Needs a loaded spectrum, no blocking message, a finished version check and no running
    // handler.
    confirm_->setEnabled(!busy_ && shown_.spectrum && !block && !checking_);
    relayoutModalOf(this);
}

// Refreshes the view at once, so the buttons follow the flag. Both handlers return early while it
// is set.
void PublishErrataDialog::setBusy(bool busy) {
    busy_ = busy;
    watcher_->refresh();
}

// Returns the first reason against publishing, or none. The state comes first because the later
// checks dereference it.
std::optional<QString> PublishErrataDialog::editorNotReady() const {
    const auto state = editorState(container_);
    if (!state || !state->spectrum() || !state->spectrum()->id()) return QStringLiteral("题谱尚未初始化，暂不可发布勘误");
    if (state->isSyncing() || container_.read(editor::mindmapSaveServiceProvider.notifier())->isSaving())
        return QStringLiteral("发布准备中，请稍候");
    if (editor::DraftDetectionMixin::anySessionHasPendingDraft(*container_.read(editor::editMindmapProvider.notifier()),
                                                               *state))
        return QStringLiteral("有待确认的节点草稿，请先确认后再发布勘误");
    if (state->hasUnsavedChanges()) return QStringLiteral("题谱有未保存修改，请先确认后再发布勘误");
    return std::nullopt;
}

// Reloads the session, then asks for the server's version, so that both sides of the comparison
// are new. If another version appears between the two requests, they differ and the stale message
// stays.
QCoro::Task<> PublishErrataDialog::handleRefreshSession() {
    if (busy_) co_return;
    // Set before the first wait, so a second click meets the guard above.
    setBusy(true);
    QPointer<PublishErrataDialog> self(this);
    // Taken out of the dialog now, because its members cannot be used once it is gone.
    auto& container = container_;
    const auto productId = options_.spectrumProductId;
    try {
        co_await reloadErrataSession(container);
        if (!self) co_return;
        const auto version = co_await loadCurrentPublishedVersion(*container.read(app::state::clientProvider), productId);
        if (!self) co_return;
        currentVersion_ = version;
        showPlainToast(this, QStringLiteral("已刷新为最新已发布版本"));
    } catch (...) {
        if (!self) co_return;
        app::dialogs::reportError(std::current_exception(), QStringLiteral("PublishErrataDialog.handleRefreshSession"),
                                  app::dialogs::ErrorDisplayMode::toast, self.data());
    }
    if (self) setBusy(false);
}

// Goes through drafts, readiness, media uploads and a fresh version check before it sends
// anything; a stop along the way leaves the dialog open and usable again.
QCoro::Task<> PublishErrataDialog::handlePublish() {
    if (busy_) co_return;
    // The errata flag first, with a plain toast; the rest as of the last build.
    if (!container_.read(editor::editorCapabilitiesProvider).isErrata) {
        showPlainToast(this, QStringLiteral("当前会话不支持发布勘误"));
        co_return;
    }
    if (!shown_.spectrum) {
        showWarningToast(this, QStringLiteral("题谱尚未加载完成，暂时无法发布勘误"));
        co_return;
    }
    if (const auto block = shown_.stale ? shown_.stale : shown_.notReady) {
        showWarningToast(this, *block);
        co_return;
    }
    setBusy(true);
    QPointer<PublishErrataDialog> self(this);
    // The dialog is closed before the follow-up dialogs open, so those hang on the widget that
    // opened it, if it still exists.
    QPointer<QWidget> caller(options_.caller);
    auto& container = container_;
    const auto productId = options_.spectrumProductId;
    const auto onDone = options_.onDone;
    // Ends the attempt with an optional warning and frees the buttons. Does nothing once the
    // dialog is gone, so it can also be called after closing.
    const auto stop = [&](std::optional<QString> message) {
        if (!self) return;
        if (message) showWarningToast(self, *message);
        setBusy(false);
    };
    try {
        const auto drafts = co_await container.read(editor::mindmapSaveServiceProvider.notifier())
                                ->collectPendingDrafts(std::make_shared<app::dialogs::WidgetPageContext>(this));
        if (!self) co_return;
        // Stops without a warning of its own when the collection reports blocked nodes.
        if (!drafts.blockedNodeIds.empty()) co_return stop(std::nullopt);
        // Checked after the collection, since it turns down a session that still has a pending
        // draft.
        if (auto reason = editorNotReady()) co_return stop(std::move(reason));

        // Uploads that can be placed go again, then every ready one is sent.
        auto media = container.read(content::media::pendingMediaProvider.notifier());
        media->requeueForErrata(container.read(app::state::problemIdMappingProvider));
        co_await container.read(content::media::deferredMediaUploaderProvider)->uploadReady();
        if (!self) co_return;
        // Read after the upload run: an upload still ready was not sent, and one marked failed did
        // not get through. Either stops the errata.
        const auto uploads = media->current().uploads;
        const bool failed = std::any_of(uploads.begin(), uploads.end(), [](const auto& upload) {
            return upload.status == content::media::PendingMediaStatus::failed;
        });
        if (!media->readyUploads().empty() || failed)
            co_return stop(QStringLiteral("媒体尚未上传完成，请检查网络或题目槽位后重试"));

        // Read again because the session can have changed while the uploads ran. This copy is what
        // gets published.
        const auto state = editorState(container);
        if (!state || !state->spectrum()) co_return stop(QStringLiteral("题谱状态异常，暂时无法发布勘误"));
        auto& client = *container.read(app::state::clientProvider);
        // Asked again right before sending, as the version shown in the dialog may be old by now.
        const auto answer = co_await loadCurrentPublishedVersion(client, productId);
        if (!self) co_return;
        const auto current = answer ? answer : state->spectrum()->spectrumVersion();
        const auto routeVersion = container.read(editor::routePublishedSpectrumVersionProvider);
        if (routeVersion && current && *routeVersion != *current) {
            // Stored so that the rebuild in stop() shows the same verdict: with baseline 7 and
            // answer 8 the message and the refresh button appear.
            currentVersion_ = answer;
            co_return stop(QString::fromUtf8(kStaleMessage));
        }

        // Kept in a local because the rejection dialog below is given the same spectrum that was
        // sent.
        const auto spectrum = buildErrataSpectrum(*state);
        const auto result = co_await client.spectrumProduct().publishErrata(
            models::PublishErrataRequest::create({.spectrumProductId = productId, .spectrum = spectrum}));
        if (!self) co_return;
        if (result->success()) {
            // Reloads first, so the session's baseline is the version just published before the
            // dependent lists are invalidated.
            co_await reloadErrataSession(container);
            if (!self) co_return;
            container.invalidate(editor::productMindMapProvider(productId));
            container.invalidate(state::productionSpectrumsProvider);
            container.invalidate(state::authorSpectrumIndexProvider);
            state::runCommerceInvalidations(container);
            if (!caller) co_return stop(std::nullopt);
            // Pending video jobs decide the toast's wording and whether the moderation status
            // dialog follows.
            const auto videos = result->pendingVideoJobIds().value_or(std::vector<QString>{});
            if (auto* toaster = ui::Toaster::of(caller))
                toaster->show({.title = videos.empty() ? QStringLiteral("勘误发布成功")
                                                       : QStringLiteral("勘误已提交，媒体审核中")});
            ui::closeModalOf(this);
            // The local copy is called, since options_ may be gone along with the dialog.
            if (onDone) onDone();
            // Gives the event loop a turn, so the closed dialog can go before the next one opens.
            co_await platform::async::sleepFor(std::chrono::milliseconds(0));
            if (caller && !videos.empty())
                co_await showModerationStatusDialog(caller, container, productId, true);
            co_return stop(std::nullopt);
        }
        // A content rejection gets its own dialog in place of this one; other errors are shown as
        // a warning with this dialog left open.
        if (result->errorCode() == models::PublishErrorCode::contentModerationRejected) {
            ui::closeModalOf(this);
            co_await platform::async::sleepFor(std::chrono::milliseconds(0));
            if (!caller) co_return;
            co_await showErrataModerationRejectedDialog(caller, container, result, spectrum, true);
            co_return;
        }
        co_return stop(result->errorMessage().value_or(QStringLiteral("发布勘误失败")));
    } catch (...) {
        // With the dialog gone there is no widget left to show the error on, so it ends here.
        if (!self) co_return;
        app::dialogs::reportError(std::current_exception(), QStringLiteral("PublishErrataDialog.handlePublish"),
                                  app::dialogs::ErrorDisplayMode::toast, self.data());
        setBusy(false);
    }
}

// Completes when the dialog is over. The container is captured by reference and must outlive both
// the dialog and a publish still running; the caller is held weakly and may go earlier.
QCoro::Task<> showPublishErrataDialog(QWidget* context, Container& container, std::int64_t spectrumProductId,
                                      std::function<void()> onDone) {
    QPointer<QWidget> caller(context);
    co_await app::dialogs::showAppDialog(
        [&container, spectrumProductId, caller, onDone = std::move(onDone)]() -> QWidget* {
            return new PublishErrataDialog(container, {.spectrumProductId = spectrumProductId, .caller = caller, .onDone = onDone});
        },
        context);
}

}  // namespace library::publish
