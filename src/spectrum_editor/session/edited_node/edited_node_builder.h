#pragma once

#include "platform/richtext/delta.h"
#include "spectrum_editor/session/common/problem_id_mapping.h"
#include "spectrum_editor/session/common/records.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace editor {

struct NodeEditSeed;

// What an open node editor page holds of its node, read when its session
// is committed or checked for a draft. The node editor pages implement it
// over their editor state; the build below stays free of widgets.
class NodeEditorDraftSource {
public:
    virtual ~NodeEditorDraftSource() = default;

    // The node under edit and its problem entries, as the page's content holds them.
    [[nodiscard]] virtual NodePtr contentNode() const = 0;
    [[nodiscard]] virtual std::vector<ProblemPtr> problemEntries() const = 0;
    // A section or directory page (an intro body, no problems).
    [[nodiscard]] virtual bool isIntroPage() const = 0;
    [[nodiscard]] virtual platform::richtext::Delta titleDocument() const = 0;

    // The intro editor's document, its media index and the body's text as
    // loaded. None without an intro editor: the stored body is kept.
    struct IntroDraft {
        platform::richtext::Delta document;
        std::vector<CosIndexPtr> media;
        std::optional<QString> loadedText;
    };
    [[nodiscard]] virtual std::optional<IntroDraft> introDraft() const = 0;

    // A problem's loaded editor: its content record (as loaded, with the
    // media index its inserts left) and the stem's and answer's documents.
    struct ProblemDraft {
        ContentPtr content;
        platform::richtext::Delta contentDocument;
        platform::richtext::Delta answerDocument;
    };
    // Announces entry `index`'s editor to the page (which keeps it) and
    // reads it: none while it is not loaded.
    [[nodiscard]] virtual std::optional<ProblemDraft> problemDraft(std::size_t index) const = 0;
};

// What the build reads beside the page: the flows the node's to-dos are
// counted in, and the saved ids of temporary content ids.
struct EditedNodeContext {
    std::vector<FlowPtr> flows;
    ProblemIdMapping mapping;
};

// The node a commit of the page writes: the title flattened to one line,
// each problem from its loaded editor (stem with pending media rewritten
// and flow references stripped, canonical answer) or from its stored entry,
// every problem marked for update, and the open to-dos of its texts and
// flows counted. Fails when a problem entry has neither an editor nor
// content.
[[nodiscard]] NodePtr buildEditedNode(const NodeEditorDraftSource& source, const EditedNodeContext& context);

// A problem node of the given entries and contents (one content per entry,
// else the state error "Problem content counts do not match problem data").
[[nodiscard]] NodePtr buildEditedProblemNode(const NodePtr& node, const std::vector<ProblemPtr>& entries,
                                             const std::vector<ContentPtr>& contents, const QString& titleJson,
                                             int todoCount);

// The title's stored text: its text inserts with "\r" dropped and line
// breaks turned into spaces (a piece that held one trimmed at its end),
// empty pieces dropped, embeds kept, then a final line break; canonical JSON.
[[nodiscard]] QString normalizedTitleJson(const platform::richtext::Delta& title);

// The spectrum's flows with the seed's merged in when it holds any.
[[nodiscard]] std::vector<FlowPtr> flowsForEditedNode(const std::vector<FlowPtr>& spectrumFlows,
                                                      const NodeEditSeed* seed);

// The problem flow of a content id: without a mapping the first flow of
// that scope key; with one, of every candidate id the flow with the most
// segments (the earlier candidate on a tie).
[[nodiscard]] FlowPtr findSolutionFlowForProblemContent(const std::vector<FlowPtr>& flows,
                                                        const ProblemIdMapping& mapping, const QString& contentId);

}  // namespace editor
