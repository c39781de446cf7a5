/*
 * Checks a spectrum and publishes it from a modal dialog. The constructor builds the frame and
 * buttons once and starts loading the edit spectrum; rebuild() then replaces the scrolled content
 * and sets the buttons from the load state, the publishing flag and the editor's block reason.
 * handlePublish() tests the conditions afresh, waits for the load through a shared completion, and
 * looks at nodes and open markers before it calls the server. The publishing flag lives in the
 * container, so setting it reaches rebuild() through the watcher. Code that resumes after a wait
 * tests a QPointer before it touches the dialog again.
 */
#include "library/publish/publish_spectrum_dialog.h"

#include "app/dialogs/report_error.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/server/server_client.h"
#include "app/shared_views/help_topic_card.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "content/format/plain_text.h"
#include "library/publish/mindmap_open_lock_checker.h"
#include "library/publish/moderation_dialogs.h"
#include "library/publish/moderation_issue_rows.h"
#include "library/publish/open_spectrum_for_edit.h"
#include "library/publish/publish_toasts.h"
#include "app/state/problem_id_mapping.h"
#include "library/pages/publish_fee_notes_panel.h"
#include "library/pages/spectrum_summary_row.h"
#include "library/state/commerce_invalidations.h"
#include "library/state/library_calls.h"
#include "library/state/spectrum_list_state.h"
#include "platform/async/completion.h"
#include "platform/async/unawaited.h"
#include "platform/router/page_host.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/alert.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_spinner.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/toaster.h"
#include "protocol/models/publishing.h"
#include "node_editor/validation/node_validation.h"
#include "platform/core/failure.h"
#include "spectrum_editor/session/children/child_lookups.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/rollback_provider.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/views/library/publish_summary_views.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_node_sync.h"
#include "spectrum_editor/views/workspace/logic/publish_readiness.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace library::publish {
namespace {

namespace ui = platform::ui;
using platform::state::Container;
using spectrum_editor::views::library::IncompleteNodeEntry;

// Two wordings of one condition: the first serves as block reason and alert text, the second is
// the toast of handlePublish().
constexpr auto kMissingIdAlert = "题谱标识缺失，暂不可发布";
constexpr auto kMissingIdAction = "题谱标识缺失，暂时无法发布";

// The editor's state when the editor shows this very spectrum.
const editor::EditMindmapState* editorStateOf(Container& container, std::int64_t spectrumId,
                                               platform::state::AsyncValue<editor::EditMindmapState>& holder) {
    // Without an editor provider in the container there is no editor that could block, so its
    // value is not read at all.
    if (!container.exists(editor::editMindmapProvider)) return nullptr;
    // The value goes into the caller's holder because the returned pointer is taken from it; the
    // holder must outlive every use of that pointer.
    holder = container.read(editor::editMindmapProvider);
    const auto* state = holder.valueOrNull();
    if (!state) return nullptr;
    const auto stateId = state->spectrum() ? state->spectrum()->id() : std::nullopt;
    // An id in the editor's state decides alone: state id 7 against spectrumId 9 gives null, even
    // if the route names 9.
    if (stateId) return *stateId == spectrumId ? state : nullptr;
    // Only a state without an id is matched by the route's spectrum id.
    const bool routeShowsIt = container.exists(editor::routeSpectrumIdProvider) &&
                              container.read(editor::routeSpectrumIdProvider) == spectrumId;
    return routeShowsIt ? state : nullptr;
}

// A container without a rollback provider counts as not in rollback mode. The caller has already
// matched the state to the spectrum; nothing here compares ids.
std::optional<QString> blockReasonOfEditor(Container& container, const editor::EditMindmapState& state) {
    const bool rollback =
        container.exists(editor::rollbackProvider) && container.read(editor::rollbackProvider).isRollbackMode;
    const bool pendingDrafts = !container.read(workspace::pendingDraftNodeIdsProvider()).empty();
    return workspace::publishBlockReason(&state, rollback, pendingDrafts);
}

// The cast picks one QString::number overload, whatever type std::size_t is on the platform.
QString countText(std::size_t count) { return QString::number(static_cast<qulonglong>(count)); }

// Sums the problem lists node by node without removing duplicates: lists of 3, 0 and 2 give 5, and
// a problem held by two nodes counts twice.
std::size_t problemCount(const std::vector<models::Ptr<models::ServerNode>>& nodes) {
    std::size_t count = 0;
    for (const auto& node : nodes) count += node->problems().size();
    return count;
}

}  // namespace

const platform::state::NotifierProvider<PublishDialogLoadingNotifier> publishDialogLoadingProvider{
    QStringLiteral("publishDialogLoadingProvider"), app::state::catalogueOptions("publishDialogLoadingProvider")};

// Reads the editor once without watching it, which suits a check at the moment of a click;
// rebuild() does the same matching with watch() to follow later changes. The holder is a local
// here, so the state pointer stays valid until the reason is worked out.
std::optional<QString> publishDialogBlockReason(Container& container, std::optional<std::int64_t> spectrumId) {
    if (!spectrumId) return QString::fromUtf8(kMissingIdAlert);
    platform::state::AsyncValue<editor::EditMindmapState> holder;
    const auto* state = editorStateOf(container, *spectrumId, holder);
    if (!state) return std::nullopt;
    return blockReasonOfEditor(container, *state);
}

// Called after a success and also after a moderation refusal. The products hook may be unset, and
// then only the other three lists are invalidated.
void refreshAfterPublish(Container& container) {
    container.invalidate(state::authorSpectrumIndexProvider);
    container.invalidate(state::productionSpectrumsProvider);
    // The analytics' list of products, which commerce registers.
    if (const auto& dataProducts = state::commerceInvalidations().authorDataProducts) dataProducts(container);
    container.invalidate(state::spectrumListProvider);
}

// A missing issue list and an empty one are treated alike: the result's own error message is used,
// or the fixed text when it has none. A single issue gives its message unchanged. With three
// issues the first message is followed by （共 3 处异常）, so the toast stays short and still tells the
// total.
QString dirtyDataToastText(const models::PublishResult& result) {
    const auto issues = result.dirtyDataIssues().value_or(std::vector<models::Ptr<models::SpectrumDirtyDataIssue>>{});
    if (issues.empty())
        return result.errorMessage().value_or(QStringLiteral("题谱存在结构或引用异常，请修复后再发布"));
    if (issues.size() == 1) return issues.front()->message();
    return issues.front()->message() + QStringLiteral("（共 ") + QString::number(static_cast<qulonglong>(issues.size())) +
           QStringLiteral(" 处异常）");
}

std::vector<IncompleteNodeEntry> incompleteNodesOf(Container& container, const models::EditSpectrum& editSpectrum,
                                                   const std::vector<models::Ptr<models::ServerNode>>& visible) {
    // Stays empty when the build throws a StateError, and each node is then validated with no
    // child ids given. Other exceptions leave the function.
    std::optional<editor::MindMapIndex> index;
    try {
        // The root order is left empty because the index serves here only to look up the children
        // of a node.
        index = editor::MindMapIndex::build({.nodes = visible, .rootOrder = std::vector<editor::Uuid>{}});
    } catch (const platform::StateError&) {
        // A child id naming no node: the nodes' own child lists stand in.
    }
    const editor::ProblemIdMapping mapping(container.read(app::state::problemIdMappingProvider));
    const auto& spectrum = editSpectrum.spectrum();
    // A missing spectrum and missing flows both become an empty list. The list must be a named
    // local: the lookups and the inputs of validateNode() below take its address.
    const auto flows = spectrum ? spectrum->solutionFlows().value_or(std::vector<editor::FlowPtr>{})
                                : std::vector<editor::FlowPtr>{};
    // Built once and shared by all nodes of the loop. It is given addresses inside editSpectrum as
    // well, so editSpectrum must stay alive and unchanged until the loop ends.
    const node_editor::NodeValidationIndex lookups(&flows, &editSpectrum.violationMarkers(),
                                                   &editSpectrum.problemContentNodeRef());
    std::vector<IncompleteNodeEntry> incomplete;
    for (const auto& node : visible) {
        const auto result = node_editor::validateNode(
            *node, {.childIds = index ? std::optional(editor::childNodeIdsInDraft(*index, *node, container)) : std::nullopt,
                    .contentRefs = &editSpectrum.problemContentNodeRef(),
                    .mapping = &mapping,
                    .flows = &flows,
                    .markers = &editSpectrum.violationMarkers(),
                    .index = &lookups});
        // Issues without a warning among them do not list a node, but one warning brings in the
        // node's other messages too.
        if (!node_editor::hasWarning(result)) continue;
        const auto prefixes = node_editor::problemTitlePrefixesOf(*node);
        QStringList messages;
        for (const auto& issue : result) messages << node_editor::shownIssueMessage(issue, prefixes);
        // The title is stored as delta JSON, whose text normally ends in a newline; trimmed()
        // removes it along with other outer blanks.
        incomplete.push_back({.title = content::format::deltaJsonToPlainText(node->title()).trimmed(),
                              .messages = std::move(messages)});
    }
    return incomplete;
}

// The order of construction matters: rebuild() uses the scroll area, both buttons, the spinner and
// the fee notes, and loadEditSpectrum() ends with a refresh of the watcher. All of these must
// exist before the load starts.
PublishSpectrumDialog::PublishSpectrumDialog(Container& container, Options options, QWidget* parent)
    : ui::Dialog({}, {}, parent),
      container_(container),
      options_(std::move(options)),
      loaded_(std::make_shared<platform::async::Completion>()) {
    setObjectName(QStringLiteral("publish-spectrum-dialog"));
    setMaxWidth(560);
    // The title row carries the help card beside the title, above the body
    // that scrolls.
    auto* frame = new QWidget;
    auto* frameColumn = new QVBoxLayout(frame);
    frameColumn->setContentsMargins(0, 0, 0, 0);
    frameColumn->setSpacing(16);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(4);
    auto* title = new ui::Label(QStringLiteral("发布题谱"), ui::TextRole::titleMedium, ui::ColorRole::popoverForeground);
    title->setObjectName(QStringLiteral("publish-dialog-title"));
    titleRow->addWidget(title);
    titleRow->addWidget(new app::shared_views::HelpTopicCard(
                            {.key = QStringLiteral("publish-help"),
                             .title = QStringLiteral("发布题谱做什么？"),
                             .body = QStringLiteral("发布会把当前题谱提交审核并上架，审核通过后读者可以订阅学习。\n"
                                                    "发布前请确认内容已同步云端，且题谱结构完整可用。\n"
                                                    "可在此预览封面与节点概况再确认。"),
                             .topicKey = QStringLiteral("mindmap.publish"),
                             .iconSize = 16,
                             .label = QStringLiteral("查看说明")}),
                        0, Qt::AlignVCenter);
    titleRow->addStretch();
    frameColumn->addLayout(titleRow);
    scroll_ = new ui::ScrollArea;
    scroll_->setObjectName(QStringLiteral("publish-dialog-body"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The same limit of 520 stands in fitBody(), which raises the minimum height up to it; the two
    // must change together.
    scroll_->setMaximumHeight(520);
    frameColumn->addWidget(scroll_);
    setBody(frame);
    cancel_ = new ui::Button(QStringLiteral("取消"), ui::ButtonVariant::outline);
    cancel_->setObjectName(QStringLiteral("publish_cancel_button"));
    connect(cancel_, &QAbstractButton::clicked, this, [this] { ui::closeModalOf(this); });
    addAction(cancel_);
    confirm_ = new ui::Button(QStringLiteral("确认发布"));
    confirm_->setObjectName(QStringLiteral("publish_confirm_button"));
    // The width of its label, kept while the spinner stands in for it.
    confirm_->setMinimumWidth(confirm_->sizeHint().width());
    // A child of the button outside any layout, hence the fixed size here and the move() in
    // rebuild().
    confirmSpinner_ = new ui::ProgressSpinner(ui::SpinnerSize::small, confirm_);
    confirmSpinner_->setFixedSize(16, 16);
    confirmSpinner_->hide();
    connect(confirm_, &QAbstractButton::clicked, this,
            [this] { platform::async::startDetached(handlePublish(), QStringLiteral("PublishSpectrumDialog.handlePublish")); });
    addAction(confirm_);
    // Belongs to the dialog at first; rebuild() moves it into the content. Opening or closing a
    // note changes the height of the content without a rebuild, so the signal has to refit the
    // body itself.
    feeNotes_ = new pages::PublishFeeNotesPanel(this);
    connect(feeNotes_, &pages::PublishFeeNotesPanel::heightChanged, this, [this] { fitBody(); });
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] { rebuild(); });
    // Without an id there is nothing to load. The state goes straight to done, so that no checking
    // row is shown, and the completion is closed, so that a wait on it would end.
    if (spectrumId()) {
        platform::async::startDetached(loadEditSpectrum(), QStringLiteral("PublishSpectrumDialog.loadEditSpectrum"));
    } else {
        load_ = Load::done;
        loaded_->complete();
    }
    // The first build is started by hand: the providers are watched from inside rebuild(), so
    // before it has run no change could trigger one.
    watcher_->refresh();
}

PublishSpectrumDialog::~PublishSpectrumDialog() = default;

// None stands for both a missing spectrum and a spectrum without an id.
std::optional<std::int64_t> PublishSpectrumDialog::spectrumId() const {
    return options_.spectrum ? options_.spectrum->id() : std::nullopt;
}

bool PublishSpectrumDialog::isPublishing() const { return container_.read(publishDialogLoadingProvider); }

void PublishSpectrumDialog::setPublishing(bool publishing) {
    container_.read(publishDialogLoadingProvider.notifier())->set(publishing);
}

// Needs a spectrum id, which the constructor checks before starting it; the id is dereferenced
// here without a test.
QCoro::Task<> PublishSpectrumDialog::loadEditSpectrum() {
    QPointer<PublishSpectrumDialog> self(this);
    auto completion = loaded_;
    const auto id = *spectrumId();
    auto& client = *container_.read(app::state::clientProvider);
    try {
        auto record = co_await calls::findEditSpectrumForList(client, id);
        if (!self) co_return;
        // A null record also counts as done; publishVisibleNodes() then falls back to the nodes of
        // the spectrum in the options.
        editSpectrum_ = std::move(record);
        load_ = Load::done;
    } catch (...) {
        if (!self) co_return;
        load_ = Load::failed;
        // Rethrows the exception in flight to sort it by type: a std::exception gives its own
        // text, anything else the fixed one.
        try {
            throw;
        } catch (const std::exception& error) {
            loadError_ = QString::fromUtf8(error.what());
        } catch (...) {
            loadError_ = QStringLiteral("未知错误");
        }
    }
    // Reached after success and failure alike, with load_ already set, so a publish waiting for
    // the load resumes in both cases and sees the outcome.
    completion->complete();
    watcher_->refresh();
}

// Until an edit spectrum has arrived, and after a failed load, these are the nodes of the spectrum
// in the options. The result can therefore change once the load ends.
std::vector<models::Ptr<models::ServerNode>> PublishSpectrumDialog::publishVisibleNodes() const {
    if (!editSpectrum_ || !editSpectrum_->spectrum())
        return options_.spectrum ? options_.spectrum->nodes() : std::vector<models::Ptr<models::ServerNode>>{};
    return visibleNodesOf(*editSpectrum_);
}

// A null incomplete_ means not computed yet, while an empty list is a valid result. Call it only
// once the load is done: an earlier call would store an empty list, and nothing resets it
// afterwards.
const std::vector<IncompleteNodeEntry>& PublishSpectrumDialog::incompleteNodes() {
    if (incomplete_) return *incomplete_;
    incomplete_ = std::make_unique<std::vector<IncompleteNodeEntry>>(
        editSpectrum_ ? incompleteNodesOf(container_, *editSpectrum_, publishVisibleNodes())
                      : std::vector<IncompleteNodeEntry>{});
    return *incomplete_;
}

void PublishSpectrumDialog::rebuild() {
    // Watched rather than read, so that setPublishing() leads to a new build with the buttons in
    // their new state.
    const bool publishing = watcher_->watch(publishDialogLoadingProvider);
    const auto id = spectrumId();
    // The block reason follows the editor live while it shows this spectrum.
    std::optional<QString> blocked;
    if (!id) {
        blocked = QString::fromUtf8(kMissingIdAlert);
    } else if (container_.exists(editor::editMindmapProvider)) {
        const auto value = watcher_->watch(editor::editMindmapProvider);
        const auto* state = value.valueOrNull();
        const auto stateId = state && state->spectrum() ? state->spectrum()->id() : std::nullopt;
        // The same match as in editorStateOf(): the state's own id decides, and the route's id
        // only when the state has none.
        if (state && (stateId ? *stateId == *id
                              : container_.exists(editor::routeSpectrumIdProvider) &&
                                    container_.read(editor::routeSpectrumIdProvider) == id)) {
            // The value is dropped on purpose: blockReasonOfEditor() reads it again, and this call
            // only makes a change of rollback mode trigger a rebuild.
            if (container_.exists(editor::rollbackProvider)) (void)watcher_->watch(editor::rollbackProvider);
            blocked = blockReasonOfEditor(container_, *state);
        }
    }

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (blocked) {
        auto* alert = new ui::Alert(QStringLiteral("暂不可发布"), *blocked);
        alert->setObjectName(QStringLiteral("publish-block-alert"));
        alert->setIcon(ui::icons::errorOutline);
        column->addWidget(alert);
        column->addSpacing(12);
    }
    if (options_.spectrum) {
        column->addWidget(new pages::SpectrumSummaryRow(container_, options_.spectrum));
        column->addSpacing(12);
    }
    switch (load_) {
    case Load::waiting: {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("publish-structure-checking"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* spinner = new ui::ProgressSpinner(ui::SpinnerSize::small);
        spinner->setFixedSize(14, 14);
        line->addWidget(spinner);
        line->addSpacing(8);
        line->addWidget(new ui::Label(QStringLiteral("正在校验题谱结构..."), ui::TextRole::bodySmall,
                                      ui::ColorRole::mutedForeground));
        line->addStretch();
        column->addWidget(row);
        column->addSpacing(12);
        break;
    }
    case Load::failed: {
        auto* alert = new ui::Alert(QStringLiteral("题谱数据加载失败"), loadError_, ui::AlertVariant::destructive);
        alert->setObjectName(QStringLiteral("publish-load-failed"));
        alert->setIcon(ui::icons::errorOutline);
        column->addWidget(alert);
        column->addSpacing(12);
        break;
    }
    case Load::done:
        // The one place that asks for the incomplete nodes, and only in the done state, as their
        // cache requires. The notice informs; it does not disable the confirm button.
        if (const auto& incomplete = incompleteNodes(); !incomplete.empty()) {
            column->addWidget(new spectrum_editor::views::library::IncompleteNodesNotice(incomplete));
            column->addSpacing(12);
        }
        break;
    }
    // The dash remains when no source has a count, as after a failed load of a spectrum with no
    // nodes.
    QString nodes = QStringLiteral("—");
    QString problems = QStringLiteral("—");
    if (load_ == Load::done) {
        const auto visible = publishVisibleNodes();
        nodes = countText(visible.size());
        problems = countText(problemCount(visible));
    } else if (options_.spectrum && !options_.spectrum->nodes().empty()) {
        nodes = countText(options_.spectrum->nodes().size());
        problems = countText(problemCount(options_.spectrum->nodes()));
    } else if (load_ == Load::waiting) {
        nodes = problems = QStringLiteral("加载中...");
    }
    column->addWidget(new spectrum_editor::views::library::PublishSummaryCard(nodes, problems));
    column->addSpacing(12);
    column->addWidget(feeNotes_);  // moved out of the content it replaces
    column->addStretch();
    // Setting a new widget deletes the old content and its children. feeNotes_ must have joined
    // the new column by now, or it would be destroyed with the old one.
    scroll_->setWidget(content);
    fitBody();

    cancel_->setEnabled(!publishing);
    // A load still waiting does not disable the button, since handlePublish() waits for it; a
    // failed load does.
    confirm_->setEnabled(!publishing && !blocked && load_ != Load::failed);
    confirm_->setText(publishing ? QString() : QStringLiteral("确认发布"));
    confirmSpinner_->setColor(confirm_->colors().text);
    confirmSpinner_->setVisible(publishing);
    // Centres the 16 pixel spinner by hand: a button of 88 by 36 puts it at 36, 10.
    confirmSpinner_->move((confirm_->width() - 16) / 2, (confirm_->height() - 16) / 2);
}

void PublishSpectrumDialog::fitBody() {
    // There is no content before the first rebuild.
    if (auto* content = scroll_->widget()) {
        content->adjustSize();
        // A height hint of 300 gives a minimum of 304, and one of 700 is cut to 520, beyond which
        // the body scrolls.
        scroll_->setMinimumHeight(std::min(520, content->sizeHint().height() + 4));
        // The frame around the body tells the dialog's own layout at once,
        // which measures the dialog for its route below.
        scroll_->parentWidget()->updateGeometry();
    }
    // Runs after the new minimum height is set, because the modal's parent measures the dialog
    // anew in this call.
    relayoutModalOf(this);
}

void PublishSpectrumDialog::openEditorForMarkerIssues() {
    // The router given by the caller comes first; when none was given or it has been destroyed,
    // the one found from this dialog is used.
    platform::router::Router* router = options_.router ? options_.router.data() : platform::router::PageHost::routerOf(this);
    if (!router) {
        showWarningToast(this, QString::fromUtf8(kCannotOpenTitle), QString::fromUtf8(kCannotOpenText));
        return;
    }
    // Started detached because the callback that leads here cannot wait. The id is dereferenced
    // untested: handlePublish(), which sets up that callback, has already returned if there is
    // none.
    platform::async::startDetached(
        openEditorFromPublishDialog(this, container_.read(mindmapOpenLockCheckerProvider), router, *spectrumId()),
        QStringLiteral("PublishSpectrumDialog.openEditorForMarkerIssues"));
}

QCoro::Task<> PublishSpectrumDialog::handlePublish() {
    // The current value, not the one of the last build: two clicks before
    // a rebuild send one publish.
    if (isPublishing()) co_return;
    // Tested apart from the block reason below, which also covers a missing id but with the
    // alert's wording.
    const auto id = spectrumId();
    if (!id) {
        showWarningToast(this, QString::fromUtf8(kMissingIdAction));
        co_return;
    }
    if (const auto blocked = publishDialogBlockReason(container_, id)) {
        showWarningToast(this, *blocked);
        co_return;
    }
    // Set before the first wait, so a second click arriving during it finds the flag and returns.
    setPublishing(true);
    // The dialog can be destroyed during a wait. These locals live in the coroutine: self tells
    // whether the dialog still exists, and the copied pointer keeps the completion alive.
    QPointer<PublishSpectrumDialog> self(this);
    auto& container = container_;
    auto completion = loaded_;
    try {
        co_await completion->wait();
        if (!self) co_return;
        // Counted after the wait, when the loaded nodes are used if there are any; earlier the
        // count would come from the spectrum in the options.
        if (publishVisibleNodes().empty()) {
            setPublishing(false);
            showWarningToast(this, QStringLiteral("题谱至少需要包含一个节点才能发布"));
            co_return;
        }
        if (editSpectrum_) {
            const auto& markers = editSpectrum_->violationMarkers();
            // A marker holds back the publish unless its field is tags or its status is
            // maybeFixed. One marker on another field with any other status is enough.
            const bool open = std::any_of(markers.begin(), markers.end(), [](const auto& marker) {
                return marker->field() != QStringLiteral("tags") && marker->status() != QStringLiteral("maybeFixed");
            });
            if (open) {
                // Cleared before the issue dialog opens, so that this dialog is usable again and
                // not left spinning while the other one is shown.
                setPublishing(false);
                if (const auto state = editStateForMarkers(editSpectrum_, options_.spectrum))
                    co_await showModerationViolationsDialog(this, buildMarkerIssueList(*state), container,
                                                            [self] {
                                                                if (self) self->openEditorForMarkerIssues();
                                                            });
                co_return;
            }
        }
        auto& client = *container.read(app::state::clientProvider);
        const auto result = co_await client.spectrumProduct().publishProduct(*id);
        if (!self) co_return;
        // Cleared once for all outcomes below, so a refusal leaves the dialog open and ready for
        // another attempt.
        setPublishing(false);
        if (!result->success()) {
            const auto code = result->errorCode();
            if (code == models::PublishErrorCode::contentModerationRejected) {
                // A moderation refusal refreshes the lists like a success; the other refusals only
                // show a toast.
                refreshAfterPublish(container);
                co_await showPublishModerationRejectedDialog(this, container, options_.router, result, id);
            } else if (code == models::PublishErrorCode::invalidSpectrumData) {
                showWarningToast(this, dirtyDataToastText(*result));
            } else {
                showWarningToast(this, result->errorMessage().value_or(QStringLiteral("发布失败")));
            }
            co_return;
        }
        refreshAfterPublish(container);
        // Runs while the dialog is still open and after the lists were invalidated, so the
        // callback meets them already marked for reloading.
        if (options_.onPublished) options_.onPublished();
        // The toast belongs to the page under the dialog, which stays.
        QPointer<ui::Toaster> toaster(ui::Toaster::of(this));
        // The toaster is looked up first because the search starts at this dialog. After the close
        // only the local pointer is used, as the dialog may be gone.
        ui::closeModalOf(this);
        if (toaster) toaster->show({.title = QStringLiteral("题谱发布成功")});
    } catch (...) {
        // Catches whatever was thrown since the flag was set. With the dialog gone there is
        // nothing to reset; otherwise the flag is cleared first, or the confirm button would stay
        // disabled.
        if (!self) co_return;
        setPublishing(false);
        app::dialogs::reportError(std::current_exception(), QStringLiteral("PublishSpectrumDialog.handlePublish"),
                                  app::dialogs::ErrorDisplayMode::toast, self.data());
    }
}

QCoro::Task<> showPublishSpectrumDialog(QWidget* context, Container& container, PublishSpectrumDialog::Options options) {
    // The factory keeps its own options and copies them into the dialog, but holds the container
    // by reference, so the container must outlive the dialog.
    co_await app::dialogs::showAppDialog(
        [&container, options = std::move(options)]() -> QWidget* { return new PublishSpectrumDialog(container, options); },
        context);
}

}  // namespace library::publish
