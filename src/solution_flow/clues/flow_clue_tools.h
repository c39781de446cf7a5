#pragma once

#include "platform/richtext/delta.h"
#include "solution_flow/model/flow_history_entries.h"
#include "solution_flow/model/proposition_refs.h"
#include "solution_flow/segments/stem_segment_editor.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

// The clue (线索) actions of the flow editor page, over what the page offers
// them: deleting a clue (after the delete dialog when something still cites
// it, recorded for undo), the quick title editor of a tapped clue card and
// the content dialog. Content edits are not recorded in the history.
namespace solution_flow::clues {

using model::FlowPtr;
using model::PropositionPtr;
using platform::richtext::Delta;

// The page as the clue actions see it. Every action checks isMounted after
// each await: a page closed meanwhile ends the action silently.
class FlowClueHost {
public:
    virtual ~FlowClueHost() = default;
    [[nodiscard]] virtual FlowPtr currentFlow() const = 0;
    [[nodiscard]] virtual bool isMounted() const = 0;
    // Where the dialogs open from.
    [[nodiscard]] virtual QWidget* dialogContext() const = 0;
    // Shows the flow and reports it to the page's owner.
    virtual void setFlow(FlowPtr flow) = 0;
    // Pushes an entry on the structure history.
    virtual void recordHistoryEntry(model::FlowHistoryEntry entry) = 0;
    // The clue takes the content and the text derived from it; the items
    // naming it and the condition texts follow; not recorded.
    virtual void updatePropositionContent(const protocol::Uuid& clueId, const Delta& content) = 0;
    // Moves the page to a reference: its segment field, or the clue whose
    // content holds it.
    virtual void locatePropositionRef(const model::PropositionRef& ref) = 0;
    virtual void reportError(std::exception_ptr error) = 0;
};
using FlowClueHostPtr = std::shared_ptr<FlowClueHost>;

// A copy of the clue whose text is the document's trimmed plain text and
// whose content is the document when it shows text (else none).
[[nodiscard]] PropositionPtr clueWithContentDocument(const PropositionPtr& clue, const Delta& document);

// The title editor "填写线索标题" from `context`; completes when it closes
// (the full editor, when asked for, opens after that).
QCoro::Task<> showPropositionTitleEditor(QWidget* context, PropositionPtr clue,
                                         std::function<QCoro::Task<>(Delta)> onSubmit,
                                         std::function<QCoro::Task<>(PropositionPtr)> onOpenFullEditor);
// The content dialog "编辑线索" on the clue's content; the edited document
// after "保存", none otherwise.
QCoro::Task<std::optional<Delta>> showPropositionEditDialog(QWidget* context, PropositionPtr clue);

// Deletes the clue, asking first through "删除线索" when anything beyond an
// introduction cites it; recorded for undo.
QCoro::Task<> deleteProposition(FlowClueHostPtr host, PropositionPtr clue);
// A tapped clue card's title editor: nothing for an id that is not a UUID or
// not in the ledger.
QCoro::Task<> openPropositionTitleEditor(FlowClueHostPtr host, QString clueId, QWidget* context);
// The content dialog; a saved document becomes the clue's content.
QCoro::Task<> editPropositionContent(FlowClueHostPtr host, PropositionPtr clue);

// What the flow editor page shows for the stem-analysis segment, every input
// supplied by the page.
using StemSegmentEditorInputs = segments::StemSegmentEditor::Inputs;

// The clue tools as the flow editor page reaches them. Until they are
// registered the page's stem pane shows the segment's card header only, its
// overlay offers no edit or delete, and a clue card in a field does nothing
// when tapped.
struct FlowClueTools {
    std::function<QWidget*(StemSegmentEditorInputs inputs)> buildStemSegmentEditor;
    std::function<QCoro::Task<>(FlowClueHostPtr host, PropositionPtr clue)> deleteProposition;
    std::function<QCoro::Task<>(FlowClueHostPtr host, QString clueId, QWidget* context)> openPropositionTitleEditor;
    std::function<QCoro::Task<>(FlowClueHostPtr host, PropositionPtr clue)> editPropositionContent;
};
void registerFlowClueTools(FlowClueTools tools);
[[nodiscard]] const FlowClueTools& flowClueTools();

}  // namespace solution_flow::clues
