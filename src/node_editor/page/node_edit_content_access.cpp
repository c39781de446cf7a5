/*
 * Reads the content of a node page as it stands in its editors, for comparing and for saving. The
 * constructor settles which problem list and which content moves apply; the methods then take the
 * title, the intro and the problem drafts from the live editors on each call. Building the edited
 * node passes this object to the builder as its draft source and adds the flows and the problem id
 * mapping.
 */
#include "node_editor/page/node_edit_content_access.h"

#include "app/state/problem_id_mapping.h"
#include "node_editor/page/node_body_editor.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

namespace node_editor {

// The problem list and the moves are taken once, here. An instance kept while tabs are added or
// removed goes on with the old list.
NodeEditContentAccess::NodeEditContentAccess(Inputs inputs) : in_(std::move(inputs)), content_(in_.content) {
    // The provider's value follows the body's problem list (tabs added,
    // removed or renamed); the page's own content serves while it loads.
    if (in_.container && in_.args) {
        const EditContentKey key{in_.args};
        // Checked first so that only a provider already in use is read. While it has no value, the
        // page's own content stays.
        if (in_.container->exists(editContentProvider(key))) {
            const auto value = in_.container->read(editContentProvider(key));
            if (const auto* loaded = value.valueOrNull()) content_ = *loaded;
        }
    }
    // Looked up by id in the current mindmap state, since the page's copy of the node may be
    // older. Without a state or a matching node the moves stay empty.
    if (in_.container && content_.node)
        if (const auto state = in_.container->read(editor::editMindmapProvider.notifier())->currentState())
            if (const auto node = state->findNode(content_.node->id())) moves_ = editor::SyncedContentMoves::of(*node);
}

std::vector<ProblemPtr> NodeEditContentAccess::problemEntries() const {
    if (moves_.empty()) return content_.problems;
    std::vector<ProblemPtr> entries;
    entries.reserve(content_.problems.size());
    // Order and count are kept, so an index into this list names the same problem in
    // problemDraft().
    for (const auto& problem : content_.problems) entries.push_back(moves_.follow(problem));
    return entries;
}

platform::richtext::Delta NodeEditContentAccess::titleDocument() const {
    // A lone newline is how a Delta document expresses empty text.
    return in_.title ? in_.title->document() : platform::richtext::Delta().insert(QStringLiteral("\n"));
}

std::optional<editor::NodeEditorDraftSource::IntroDraft> NodeEditContentAccess::introDraft() const {
    return in_.body ? in_.body->introDraft() : std::nullopt;
}

std::optional<editor::NodeEditorDraftSource::ProblemDraft> NodeEditContentAccess::problemDraft(std::size_t index) const {
    if (index >= content_.problems.size() || !in_.container) return std::nullopt;
    // The key comes from the problem as the page lists it, before any move is followed; only the
    // content returned below follows the moves.
    const ProblemEditorKey key{in_.args, problemKeyOf(content_.problems[index])};
    // Reported before the existence check, so the owner learns of the key even when no editor
    // state exists for it.
    if (in_.onProblemKeyUsed) in_.onProblemKeyUsed(key);
    if (!in_.container->exists(problemEditorProvider(key))) return std::nullopt;
    const auto value = in_.container->read(problemEditorProvider(key));
    const auto* state = value.valueOrNull();
    // No draft rather than half of one: the problem and both controllers have to be there.
    if (!state || !state->problem || !state->contentController || !state->answerController) return std::nullopt;
    return ProblemDraft{.content = moves_.follow(state->problem->content()),
                        .contentDocument = state->contentController->document(),
                        .answerDocument = state->answerController->document()};
}

QString NodeEditContentAccess::titleJson() const { return editor::normalizedTitleJson(titleDocument()); }

NodePtr NodeEditContentAccess::buildEditedNode(const editor::NodeEditSeed* seed) const {
    editor::EditedNodeContext context;
    if (in_.container) {
        // With a mindmap state, its flows and the seed together decide the node's flows; without
        // one, the seed's flows are used as they are. Without a container, flows and mapping keep
        // their defaults. The seed may be null.
        if (const auto state = in_.container->read(editor::editMindmapProvider.notifier())->currentState())
            context.flows = editor::flowsForEditedNode(state->snapshot().solutionFlows().vector(), seed);
        else if (seed)
            context.flows = seed->solutionFlows;
        context.mapping = editor::ProblemIdMapping(in_.container->read(app::state::problemIdMappingProvider));
    }
    return editor::buildEditedNode(*this, context);
}

}  // namespace node_editor
