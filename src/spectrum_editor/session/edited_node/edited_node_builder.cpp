/*
 * Turns the open editor's drafts into the node record that holds the edits. buildEditedNode
 * normalises the title, then either builds the intro page's node or walks the problems, taking
 * each from its loaded draft or else from its stored content. Along the way it adds up the open
 * to-dos of the texts and of the matching solution flows. The problem contents are gathered in
 * entry order, and buildEditedProblemNode pairs them with the entries by index. Input records are
 * not changed; results are patched copies.
 */
#include "spectrum_editor/session/edited_node/edited_node_builder.h"

#include "content/format/canonical_delta.h"
#include "content/format/scope_references.h"
#include "content/format/stored_json.h"
#include "content/records/stored_body_text.h"
#include "platform/core/failure.h"
#include "spectrum_editor/session/cloning/flow_scope_index.h"
#include "spectrum_editor/session/cloning/problem_slot_identity.h"
#include "spectrum_editor/session/cloning/solution_flow_merge.h"
#include "spectrum_editor/session/edited_node/author_todo_count.h"
#include "spectrum_editor/session/helpers/content_id_candidates.h"
#include "spectrum_editor/session/node_sessions/node_edit_session.h"

namespace editor {

namespace {

namespace format = content::format;
using platform::json::Json;
using models::SolutionFlowScopeKind;

QString canonicalOps(const Json& ops) {
    return format::canonicalDeltaJsonOfOps(ops, format::MissingTemplateId::keepNull);
}

// None is passed as an explicit Replace holding nullopt, not left out of the patch.
models::Replace<Uuid> replaceWith(const std::optional<Uuid>& id) {
    return id ? models::Replace<Uuid>(*id) : models::Replace<Uuid>(std::nullopt);
}

int flowTodosOf(const FlowPtr& flow) { return flow ? countFlowSegmentTodos(*flow) : 0; }

// The id a loaded content's media belong to: its own id, else the id its
// temporary id was saved under.
std::optional<QString> problemIdOf(const models::ProblemContent& content, const ProblemIdMapping& mapping) {
    if (content.id()) return content.id()->toString();
    if (content.tempId() && !content.tempId()->trimmed().isEmpty())
        if (const auto saved = lookupByTrimmedKey(mapping, *content.tempId())) return saved->toString();
    return std::nullopt;
}

NodePtr buildIntroNode(const NodeEditorDraftSource& source, const NodePtr& node, const QString& title,
                       const EditedNodeContext& context) {
    int todos = 0;
    // The problems are set to an empty list on purpose, so an intro node carries none whatever the
    // loaded node held.
    models::ServerNode::Patch patch{.title = title, .problems = std::vector<ProblemPtr>{}};
    if (const auto intro = source.introDraft()) {
        patch.introBody = content::records::storedBodyText(intro->document, intro->media, node->id().toString(),
                                                           intro->loadedText);
        patch.introBodyCosIndexes = intro->media;
        todos = countOpenAuthorTodos(intro->document.toJson());
    } else {
        // Without an intro draft the patch leaves the body and its media out, and the to-dos are
        // counted from the stored text.
        todos = countOpenAuthorTodosInStored(node->introBody());
    }
    // Only a section looks up a flow by its own node id; other kinds count the intro text alone.
    if (node->kind() == models::ServerNodeKind::section)
        todos += flowTodosOf(findFlowByScope(context.flows, SolutionFlowScopeKind::section, node->id().toString()));
    patch.todoCount = todos;
    return node->copyWith(patch);
}

}  // namespace

// Makes the title a single line that ends in exactly one newline op. The text "A\nB\n" first
// becomes "A B " and then "A B". Inserts that are not text stay as they are, and an empty title
// still yields the closing newline.
QString normalizedTitleJson(const platform::richtext::Delta& title) {
    Json ops = Json::array();
    for (const auto& op : title.toJson()) {
        const Json* insert = op.is_object() ? format::member(op, "insert") : nullptr;
        if (!insert) continue;
        if (!insert->is_string()) {
            ops.push_back(op);
            continue;
        }
        QString text = format::textOf(*insert).value_or(QString());
        text.remove(QLatin1Char('\r'));
        const bool hadBreak = text.contains(QLatin1Char('\n'));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        // Trailing space is cut only from a piece that had a line break. A piece "A " without one
        // keeps its space, which may separate it from the next op's text.
        if (hadBreak) {
            qsizetype end = text.size();
            while (end > 0 && text.at(end - 1).isSpace()) --end;
            text.truncate(end);
        }
        // A piece holding nothing but line breaks is empty by now and is dropped.
        if (text.isEmpty()) continue;
        // Copying the op keeps its other members, such as attributes, and only the text is
        // replaced.
        Json piece = op;
        piece["insert"] = text.toStdString();
        ops.push_back(std::move(piece));
    }
    ops.push_back(Json{{"insert", "\n"}});
    return canonicalOps(ops);
}

std::vector<FlowPtr> flowsForEditedNode(const std::vector<FlowPtr>& spectrumFlows, const NodeEditSeed* seed) {
    if (!seed || seed->solutionFlows.empty()) return spectrumFlows;
    return mergeSolutionFlows(spectrumFlows, seed->solutionFlows);
}

FlowPtr findSolutionFlowForProblemContent(const std::vector<FlowPtr>& flows, const ProblemIdMapping& mapping,
                                          const QString& contentId) {
    // With no mapping a direct search is enough. Otherwise an index is built for this single call,
    // so a caller with many problems should build one FlowScopeIndex and use the overload that
    // takes it.
    if (mapping.empty()) return findFlowByScope(flows, SolutionFlowScopeKind::problem, contentId);
    return findSolutionFlowForProblemContent(FlowScopeIndex(flows), mapping, contentId);
}

NodePtr buildEditedProblemNode(const NodePtr& node, const std::vector<ProblemPtr>& entries,
                               const std::vector<ContentPtr>& contents, const QString& titleJson, int todoCount) {
    // entries[i] and contents[i] must describe the same problem. Only the counts can be checked
    // here; the order is up to the caller.
    if (contents.size() != entries.size())
        throw platform::StateError(QStringLiteral("Problem content counts do not match problem data"));
    std::vector<ProblemPtr> problems;
    problems.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        problems.push_back(entries[i]->copyWith({.content = contents[i],
                                                 .contentId = replaceWith(contents[i]->id()),
                                                 .previousContentId = replaceWith(entries[i]->previousContentId()),
                                                 .needUpdate = true}));
    // needUpdate has been set on every problem, whether or not its text changed.
    return node->copyWith({.title = titleJson, .todoCount = todoCount, .problems = std::move(problems)});
}

NodePtr buildEditedNode(const NodeEditorDraftSource& source, const EditedNodeContext& context) {
    const NodePtr node = source.contentNode();
    if (!node) throw platform::StateError(QStringLiteral("The node's content is not loaded"));
    const QString title = normalizedTitleJson(source.titleDocument());
    if (source.isIntroPage()) return buildIntroNode(source, node, title, context);

    const auto entries = source.problemEntries();
    // Every problem's flow is looked up in the one list.
    std::optional<FlowScopeIndex> flows;
    int todos = 0;
    std::vector<ContentPtr> contents;
    contents.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        ContentPtr content;
        // A draft counts only once its content is loaded. Until then the stored content is used,
        // so an editor that is still loading can't blank the problem.
        if (auto draft = source.problemDraft(i); draft && draft->content) {
            const auto& loaded = *draft->content;
            const auto ops = draft->contentDocument.toJson();
            todos += countOpenAuthorTodos(ops);
            // The loaded record is the base of the copy, so fields other than the body and the
            // answer carry over from it.
            content = loaded.copyWith(
                {.content = content::records::storedBodyText(draft->contentDocument, loaded.cosIndexes(),
                                                             problemIdOf(loaded, context.mapping), loaded.content()),
                 .answer = canonicalOps(draft->answerDocument.toJson())});
        } else {
            // With neither a loaded draft nor stored content the build fails as a whole instead of
            // producing a node with a hole in it.
            const auto& stored = entry->content();
            if (!stored)
                throw platform::StateError(QStringLiteral("A problem has neither its content nor a loaded editor"));
            todos += countOpenAuthorTodosInStored(stored->content());
            content = stored->copyWith({.content = format::normalizeDeltaJsonText(stored->content()),
                                        .answer = format::canonicalDeltaJson(stored->answer())});
        }
        // A problem without a content id adds no flow to-dos. Otherwise they join those of its
        // body: 2 open in the text and 1 in the flow add 3.
        if (const auto contentId = ProblemSlotIdentity::contentIdOf(*entry)) {
            // The index is built at the first problem that needs it and reused for the rest.
            if (!flows) flows.emplace(context.flows);
            todos += flowTodosOf(findSolutionFlowForProblemContent(*flows, context.mapping, *contentId));
        }
        // Each entry adds exactly one content or throws, which keeps the two lists aligned by
        // index.
        contents.push_back(std::move(content));
    }
    return buildEditedProblemNode(node, entries, contents, title, todos);
}

}  // namespace editor
