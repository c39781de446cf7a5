/*
 * Opens the solution flow editor for a problem or a section and carries its outcome back to the
 * node. Each opening picks the node's draft, fills a launch with flows, media, pending uploads and
 * callbacks, and awaits the panel. While the panel is open the callbacks pass media on; after a
 * change that was not discarded, the media of the final flow follow and the node is marked
 * touched. Editors can be destroyed during an await, so they are held as QPointer and tested again
 * afterwards.
 */
#include "node_editor/body/flow_editor_entry.h"

#include "app/dialogs/page_context.h"
#include "app/dialogs/report_error.h"
#include "app/state/problem_id_mapping.h"
#include "content/media/pending_media_notifier.h"
#include "node_editor/body/body_embed_builders.h"
#include "node_editor/body/problem_content_editor.h"
#include "node_editor/body/problem_stem_media.h"
#include "node_editor/body/section_node_editor.h"
#include "node_editor/page/node_edit_leave.h"
#include "node_editor/problem/problem_editor_state.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "protocol/models/spectrum.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/node_sessions/node_session_providers.h"
#include "spectrum_editor/session/route/editor_session_providers.h"

#include <QHBoxLayout>

namespace node_editor::body {

namespace {

using actions::SolutionFlowEditorResult;
namespace models = protocol::models;

editor::ProblemIdMapping currentMapping(platform::state::Container& container) {
    return editor::ProblemIdMapping(container.read(app::state::problemIdMappingProvider));
}

// None means the mindmap state is not loaded. A loaded spectrum without flows gives an empty
// vector instead, so the two cases stay distinct for the panel source.
std::optional<std::vector<FlowPtr>> spectrumFlows(platform::state::Container& container) {
    const auto edit = container.read(editor::editMindmapProvider);
    const auto* state = edit.valueOrNull();
    if (!state) return std::nullopt;
    return state->snapshot().solutionFlows().vector();
}

// The open session's draft when the node has one, else the page's own.
std::pair<editor::NodeEditSessionPtr, std::shared_ptr<editor::NodeEditSeed>> draftOf(
    platform::state::Container& container, const NodeBodyEditorRequest& request, const protocol::Uuid& nodeId) {
    // The seed is shared, not copied: what is written to the draft is seen by the session or page
    // that holds the same seed. The new seed as last resort keeps the returned draft non-null, so
    // callers dereference it without a test.
    auto session = container.read(editor::sessionForNodeProvider(nodeId));
    auto draft = session && session->seed ? session->seed : request.seed;
    if (!draft) draft = std::make_shared<editor::NodeEditSeed>();
    return {std::move(session), std::move(draft)};
}

// The launch keeps this callback beyond the call, so it captures the container's address. It
// removes from the same pending store that addUploads fills.
void wireUploadStore(platform::state::Container& container, actions::SolutionFlowEditorLaunch& launch) {
    auto* store = &container;
    launch.removePendingUpload = [store](const QString& id) {
        store->read(content::media::pendingMediaProvider.notifier())->remove(id);
    };
}

void addUploads(platform::state::Container& container, const actions::ReferencedMedia& media) {
    auto notifier = container.read(content::media::pendingMediaProvider.notifier());
    for (const auto& upload : media.uploads) notifier->addUpload(upload);
}

// The problem's media index as its editor state holds it, and its changes.
struct ProblemMediaIndex {
    // Holds no index itself, only where to find it. The copies captured by the callbacks therefore
    // all read and change the one index in the provider. The container is not owned and must
    // outlive every copy.
    platform::state::Container* container;
    ProblemEditorKey key;

    // Returns a copy, because the value read from the container is local to this call and a
    // pointer into it would not last.
    [[nodiscard]] std::optional<ProblemEditorState> state() const {
        const auto value = container->read(problemEditorProvider(key));
        if (const auto* state = value.valueOrNull()) return *state;
        return std::nullopt;
    }
    // An empty list can mean that no state is loaded, that the problem has no content, or that the
    // index really is empty. A caller that has to tell the first case apart asks state()
    // beforehand, as the launch of the problem's editor does.
    [[nodiscard]] actions::CosIndexList read() const {
        const auto current = state();
        if (!current || !current->problem->content()) return {};
        return current->problem->content()->cosIndexes();
    }
    // The change is built from the inside out: content with the new index, problem with that
    // content, state with that problem. The state is read again here, so the copy starts from what
    // the provider holds now and not from what the editor was built with. Without a loaded state
    // or content the write is dropped.
    void write(actions::CosIndexList next) const {
        const auto current = state();
        if (!current || !current->problem->content()) return;
        const auto content = current->problem->content()->copyWith({.cosIndexes = std::move(next)});
        container->read(problemEditorProvider(key).notifier())
            ->setData(current->copyWith({.problem = current->problem->copyWith({.content = content})}));
    }
    // Entries replace those of their key in place; new keys go last.
    void merge(const actions::CosIndexList& entries) const {
        if (entries.empty()) return;
        auto next = read();
        // With a and b held, the entries b2 (the key of b) and c give a, b2, c. The search runs
        // over the growing list, so when two entries share a key the later one wins and no key is
        // added twice.
        for (const auto& entry : entries) {
            const auto same = std::find_if(next.begin(), next.end(), [&](const auto& held) {
                return held->stringUuidKey() == entry->stringUuidKey();
            });
            if (same != next.end())
                *same = entry;
            else
                next.push_back(entry);
        }
        write(std::move(next));
    }
    void remove(const QSet<QString>& keys) const {
        if (keys.isEmpty()) return;
        auto next = read();
        const auto before = next.size();
        std::erase_if(next, [&](const auto& entry) { return keys.contains(entry->stringUuidKey()); });
        // Only a real removal is written. With a and b held, the keys b and x shrink the list from
        // 2 to 1 and set the state; the key x alone leaves it at 2, and the provider is not set at
        // all.
        if (next.size() != before) write(std::move(next));
    }
};

}  // namespace

FlowEditorEntryButton::FlowEditorEntryButton(std::function<QCoro::Task<>()> open, QWidget* parent)
    : QWidget(parent), open_(std::move(open)) {
    setObjectName(QStringLiteral("flow-editor-entry"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* button = new platform::ui::Button(QStringLiteral("途衡"), platform::ui::ButtonVariant::outline, this);
    button->setObjectName(QStringLiteral("flow-editor-entry-button"));
    button->setSize(platform::ui::ButtonSize::small);
    button->setToolTip(QStringLiteral("编辑本题的途衡（解题流程）"));
    // The stretch takes the free width first, which pushes the button to the end of the row.
    row->addStretch();
    row->addWidget(button);
    connect(button, &platform::ui::Button::clicked, this, &FlowEditorEntryButton::press);
}

// The flag is shared with a running press, whose coroutine can outlast the button and must not
// read the button's members to find out.
FlowEditorEntryButton::~FlowEditorEntryButton() { *alive_ = false; }

void FlowEditorEntryButton::press() {
    // opening_ stays set until the awaited action has ended, so a double click opens one page. An
    // entry without an action ignores the press.
    if (opening_ || !open_) return;
    opening_ = true;
    // Captures nothing, since the lambda object dies when press returns; the parameters stay in
    // the coroutine's frame. open is a copy of open_, so the closure and the request it holds
    // survive even when the button is deleted during the run.
    auto run = [](std::function<QCoro::Task<>()> open, std::shared_ptr<bool> alive,
                  FlowEditorEntryButton* self) -> QCoro::Task<> {
        std::exception_ptr failure;
        try {
            co_await open();
        } catch (...) {
            // The failure is kept for after the handler, so that success and failure pass the same
            // alive test before self is touched. When the button is gone, nothing is reported.
            failure = std::current_exception();
        }
        if (!*alive) co_return;
        // A failed opening leaves the entry usable and says why.
        self->opening_ = false;
        if (failure) app::dialogs::reportError(failure, QStringLiteral("FlowEditorEntryButton"),
                                               app::dialogs::ErrorDisplayMode::toast, self);
    };
    platform::async::startDetached(run(open_, alive_, this), QStringLiteral("FlowEditorEntryButton"));
}

solution_flow::model::SolutionFlowPanelSource problemFlowPanelSource(const NodeBodyEditorRequest& request,
                                                                    const QString& scopeRefId) {
    auto& container = *request.container;
    // With an open session the draft is that session's own seed, so sessionFlows and fallbackFlows
    // carry the same flows. Without one, sessionFlows is none and the page's draft supplies the
    // fallback.
    const auto [session, draft] = draftOf(container, request, request.content.node->id());
    return {.scopeKind = models::SolutionFlowScopeKind::problem,
            .scopeRefId = scopeRefId,
            .sessionFlows = session ? std::optional(session->seed->solutionFlows) : std::nullopt,
            .fallbackFlows = draft->solutionFlows,
            .globalFlows = spectrumFlows(container),
            .contentIdMapping = currentMapping(container)};
}

// request is a reference that is still used after the awaits, so the caller must keep it alive
// until the task ends. The entry buttons do so through the closure that holds a copy. The order
// matters: sign the addresses, read the state, build the launch and the page, await the panel,
// then hand on the media.
QCoro::Task<SolutionFlowEditorResult> openProblemSolutionFlowEditor(const NodeBodyEditorRequest& request,
                                                                    QPointer<ProblemContentEditor> editor,
                                                                    std::optional<editor::SolutionFlowFocusRequest> focus) {
    if (!editor || !request.container || !request.content.node) co_return SolutionFlowEditorResult{};
    auto& container = *request.container;
    {
        // A picture an earlier opening handed on keeps no address once a sync
        // has sent it, and the stem signs only its own: the index's missing
        // and stale addresses are signed before the page builds over it.
        const auto sign = stemMediaSource(container, {request.args, problemKeyOf(editor->state().problem)},
                                          request.content.node->id(),
                                          request.args ? resolveEditSpectrumId(container, *request.args) : 0)
                              .signAddresses;
        // The callable is a local of this coroutine and so stays alive while the task it started
        // is suspended.
        co_await sign();
        // The editor may have been destroyed while the addresses were signed, so it is tested
        // again before its state is read.
        if (!editor) co_return SolutionFlowEditorResult{};
    }
    const auto state = editor->state();
    const auto& problem = state.problem;
    const auto& content = problem->content();
    // The content's id becomes the flow's scope ref and the media owner below, so a temporary id
    // alone is not enough to open the page.
    if (!content || !content->id()) {
        app::dialogs::WidgetPageContext(editor).toast(QStringLiteral("无法插入"),
                                                      QStringLiteral("当前题目缺少必要标识，请保存后重试"));
        co_return SolutionFlowEditorResult{};
    }
    const auto contentId = *content->id();
    const auto scopeRefId = contentId.toString();
    const auto nodeId = request.content.node->id();
    const auto [session, draft] = draftOf(container, request, nodeId);
    const auto mapping = currentMapping(container);
    const ProblemMediaIndex media{&container, {request.args, problemKeyOf(problem)}};

    actions::SolutionFlowEditorLaunch launch;
    launch.nodeId = nodeId;
    launch.scopeKind = models::SolutionFlowScopeKind::problem;
    launch.scopeRefId = scopeRefId;
    launch.source = problemFlowPanelSource(request, scopeRefId);
    launch.nodeDraft = draft;
    launch.mediaOwnerId = scopeRefId;
    launch.focusRequest = std::move(focus);
    // The index as the problem's state holds it now: the editor's own copy
    // is the one it was built with, before the stem signed its addresses and
    // before an earlier opening's media, sent by a sync since, were signed.
    launch.mediaIndex = media.state() ? media.read() : content->cosIndexes();
    launch.aliases = editor::ProblemContentAliases::of(*problem, mapping);
    // Uploads filed under the content's temporary id count as this problem's too. The test for a
    // set tempId matters: without it, a content that has none would match every upload that has
    // none either.
    const auto tempId = content->tempId();
    for (const auto& upload : container.read(content::media::pendingMediaProvider).uploads)
        if (upload.problemContentId == contentId || (tempId && upload.problemContentTempId == tempId))
            launch.pendingUploadIds.insert(upload.embedUuid);
    auto* store = &container;
    // The session is refreshed before the signal, so slots of changed run after it. The editor can
    // be gone by the time the page writes, hence the test.
    launch.onDraftWritten = [store, editor] {
        editor::refreshTopSessionIfAny(*store);
        if (editor) emit editor->changed();
    };
    // A problem's media go to two places, the uploads to the pending store and the entries to the
    // problem's index. The section's callback does only the first.
    launch.onMediaReferenced = [store, media](const actions::ReferencedMedia& referenced) {
        addUploads(*store, referenced);
        media.merge(referenced.indexEntries);
    };
    wireUploadStore(container, launch);
    launch.removeMediaIndexes = [media](const QSet<QString>& keys) { media.remove(keys); };
    // Reads the provider at every call, so it includes entries merged or removed since the
    // opening, while launch.mediaIndex stays as it was at the start.
    launch.currentMediaIndex = [media] { return media.read(); };
    // The fields' media stay in the opening's state until a persist or the
    // commit hands them on.
    auto fieldMedia = actions::RichTextFieldContext::forProblemContent(
        nodeId, contentId, tempId, request.args ? resolveEditSpectrumId(container, *request.args) : 0);
    launch.mediaState = fieldMedia.media;
    // launch is moved into the panel call, so the handle needed for the commit is taken
    // beforehand.
    const auto mediaState = launch.mediaState;

    // Has to be built before launch is moved away, since the embed builders take its media index.
    // The page and the launch share one media state through fieldMedia.
    actions::FlowEditorLaunch page{.context = editor.data(),
                                   .container = &container,
                                   .stemDeltaJson = content->content(),
                                   .nodeId = nodeId,
                                   .nodeDraft = draft,
                                   .embedBuilders = richBodyEmbedBuilders(container, launch.mediaIndex),
                                   .fieldMedia = std::move(fieldMedia)};
    const auto result = co_await actions::openSolutionFlowPanel(container, std::move(launch), std::move(page));
    // Nothing is handed on and the node is not marked when the page ended without a change, when
    // the changes were discarded, or when the editor was destroyed during the await.
    if (!result.changed || result.discarded || !editor) co_return result;
    // The commit: what the final flow refers to goes on to the problem.
    if (const auto flow = actions::draftFlowOfScope(*draft, mapping, models::SolutionFlowScopeKind::problem, scopeRefId)) {
        const auto referenced = mediaState->referencedBy(*flow);
        if (!referenced.isEmpty()) {
            addUploads(container, referenced);
            media.merge(referenced.indexEntries);
            QStringList ids;
            for (const auto& upload : referenced.uploads) ids.push_back(upload.embedUuid);
            // Marked only after the uploads are in the pending store, so no id counts as handed on
            // too early. Index entries have no part in this list.
            mediaState->markHandedOn(ids);
        }
    }
    // Runs even when the draft holds no flow for this scope, since a removed flow is a change as
    // well. The mark comes before the signal, so slots of changed find it already set.
    container.read(editor::editMindmapProvider.notifier())->markNodeContentTouched(nodeId);
    emit editor->changed();
    co_return result;
}

// Follows the problem's course with the node itself as the scope. There is no signing step, no id
// mapping and no aliases, and the media index is the node's intro index as it stood at the
// opening. The request must again outlive the task.
QCoro::Task<SolutionFlowEditorResult> openSectionSolutionFlowEditor(const NodeBodyEditorRequest& request,
                                                                    QPointer<SectionNodeEditor> editor) {
    if (!editor || !request.container || !request.content.node) co_return SolutionFlowEditorResult{};
    auto& container = *request.container;
    const auto& node = request.content.node;
    const auto nodeId = node->id();
    const auto ownId = nodeId.toString();
    const auto [session, draft] = draftOf(container, request, nodeId);
    const auto mediaIndex = node->introBodyCosIndexes().value_or(actions::CosIndexList{});

    actions::SolutionFlowEditorLaunch launch;
    launch.nodeId = nodeId;
    launch.scopeKind = models::SolutionFlowScopeKind::section;
    launch.scopeRefId = ownId;
    launch.source = {.scopeKind = launch.scopeKind,
                     .scopeRefId = ownId,
                     .sessionFlows = session ? std::optional(session->seed->solutionFlows) : std::nullopt,
                     .fallbackFlows = draft->solutionFlows,
                     .globalFlows = spectrumFlows(container)};
    launch.nodeDraft = draft;
    launch.mediaOwnerId = ownId;
    launch.mediaIndex = mediaIndex;
    // The node id alone is not enough: isSectionUpload keeps out uploads that carry this node's id
    // but are not filed as a section's.
    for (const auto& upload : container.read(content::media::pendingMediaProvider).uploads)
        if (upload.isSectionUpload() && upload.nodeId == nodeId) launch.pendingUploadIds.insert(upload.embedUuid);
    auto* store = &container;
    launch.onDraftWritten = [store, editor] {
        editor::refreshTopSessionIfAny(*store);
        if (editor) emit editor->contentChanged();
    };
    launch.onMediaReferenced = [store](const actions::ReferencedMedia& referenced) { addUploads(*store, referenced); };
    wireUploadStore(container, launch);
    // The lambda owns a copy of the index taken at the opening, so unlike the problem's it gives
    // the same entries at every call.
    launch.currentMediaIndex = [mediaIndex] { return mediaIndex; };

    auto fieldMedia = actions::RichTextFieldContext::forSectionBody(
        nodeId, request.args ? resolveEditSpectrumId(container, *request.args) : 0);
    launch.mediaState = fieldMedia.media;
    actions::FlowEditorLaunch page{.context = editor.data(),
                                   .container = &container,
                                   .nodeId = nodeId,
                                   .nodeDraft = draft,
                                   .embedBuilders = richBodyEmbedBuilders(container, mediaIndex),
                                   .fieldMedia = std::move(fieldMedia)};
    const auto mediaState = launch.mediaState;
    const auto result = co_await actions::openSolutionFlowPanel(container, std::move(launch), std::move(page));
    if (!result.changed || result.discarded || !editor) co_return result;
    // Comparing sizes tells whether the draft holds a flow of this section. With three flows of
    // which one is the section's, two lie outside and 2 differs from 3; equal sizes mean there is
    // none, and no media are handed on.
    const auto flows = actions::flowsOutsideScope(draft->solutionFlows, models::SolutionFlowScopeKind::section, ownId);
    if (flows.size() != draft->solutionFlows.size()) {
        const auto flow = draft->solutionFlows.back();
        if (const auto referenced = mediaState->referencedBy(*flow); !referenced.isEmpty()) {
            addUploads(container, referenced);
            QStringList ids;
            for (const auto& upload : referenced.uploads) ids.push_back(upload.embedUuid);
            mediaState->markHandedOn(ids);
        }
    }
    // Unlike the problem's path, no change callback: the draft writes
    // already told the editor.
    container.read(editor::editMindmapProvider.notifier())->markNodeContentTouched(nodeId);
    co_return result;
}

void placeFlowEditorEntry(QWidget& editor, FlowEditorEntryButton* entry) {
    // Only a box layout can insert at a position; any other layout takes the entry wherever
    // addWidget puts it. An editor without a layout leaves the entry unplaced.
    if (auto* column = qobject_cast<QBoxLayout*>(editor.layout()))
        column->insertWidget(0, entry);
    else if (editor.layout())
        editor.layout()->addWidget(entry);
}

FlowEditorEntryButton* problemFlowEditorEntry(const NodeBodyEditorRequest& request, ProblemContentEditor* editor) {
    // The closure stores the request by value, which keeps the reference given to the opening
    // valid across its awaits. The editor is held weakly, so a run that outlasts it ends early.
    QPointer<ProblemContentEditor> guarded(editor);
    return new FlowEditorEntryButton([request, guarded]() -> QCoro::Task<> {
        (void)co_await openProblemSolutionFlowEditor(request, guarded);
    }, editor);
}

// As in the problem's entry, the result is dropped: the opening itself has already notified the
// editor and marked the node.
FlowEditorEntryButton* sectionFlowEditorEntry(const NodeBodyEditorRequest& request, SectionNodeEditor* editor) {
    QPointer<SectionNodeEditor> guarded(editor);
    return new FlowEditorEntryButton([request, guarded]() -> QCoro::Task<> {
        (void)co_await openSectionSolutionFlowEditor(request, guarded);
    }, editor);
}

}  // namespace node_editor::body
