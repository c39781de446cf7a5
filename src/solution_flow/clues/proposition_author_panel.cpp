/*
 * Translates the overlay's inputs into those of a PropositionPicker. The flow, ledger, step labels
 * and edit or delete handlers go into a shared editing context; focus, tracing and creation go
 * into the picker's own inputs. Handlers the overlay lacks are left unset.
 */
#include "solution_flow/clues/proposition_author_panel.h"

#include "content/format/plain_text.h"
#include "solution_flow/clues/proposition_picker_view.h"
#include "solution_flow/model/stored_delta.h"
#include "solution_flow/model/solution_steps.h"

namespace solution_flow::clues {

QWidget* buildPropositionAuthorPanel(const OverlayAuthorPanelContext& context) {
    // A context without inputs gives no widget, so the caller must accept null.
    if (!context.inputs) return nullptr;
    const auto& inputs = *context.inputs;
    auto editing = std::make_shared<PropositionEditingContext>();
    editing->flow = inputs.flow;
    editing->propositions = inputs.ledger;
    if (inputs.flow)
        for (const auto& [id, label] : model::solutionStepLabels(inputs.flow))
            editing->stepLabelsBySegmentId.insert(id.toString(), label);
    editing->onInsertExisting = [](const ClueRecord&) {};
    if (inputs.onEditClue) editing->onEdit = inputs.onEditClue;
    if (inputs.onDeleteClue) {
        editing->onDelete = inputs.onDeleteClue;
        const auto ledger = inputs.ledger;
        // Deletion is offered for clues whose id is in the ledger as copied when the panel was
        // built; a null clue is refused.
        editing->canDelete = [ledger](const ClueRecord& clue) {
            return clue && std::any_of(ledger.begin(), ledger.end(),
                                       [&](const ClueRecord& entry) { return entry->id() == clue->id(); });
        };
    }
    // The highlighted clue is the focused one, else the panel's selection.
    std::optional<protocol::Uuid> focused = context.focusedClueId;
    // The controller holds its id as text, so ids are compared as strings without regard to case.
    // If no ledger entry matches, the focus given by the context stays.
    if (inputs.controller && inputs.controller->highlightedId())
        for (const auto& clue : inputs.ledger)
            if (clue->id().toString().compare(*inputs.controller->highlightedId(), Qt::CaseInsensitive) == 0)
                focused = clue->id();
    // Copied out because taps come after this function returns, when the `context` reference may
    // no longer be valid.
    const auto trace = context.onTrace;
    PropositionPickerInputs picker{.context = editing,
                                   .layout = PropositionPickerLayout::dialog,
                                   .insertEnabled = false,
                                   .onTrace = [trace](const ClueRecord& clue) {
                                       if (trace && clue) trace(clue->id());
                                   },
                                   .traceOnTap = true,
                                   .focusedPropositionId = focused,
                                   .canCreate = bool(inputs.onCreateClue)};
    if (const auto create = inputs.onCreateClue)
        picker.onCreate = [create](const platform::richtext::Delta& document) {
            // The overlay creates from the title as typed: the document's
            // text with its formulas as their markers is that title again.
            const auto json = model::documentJsonIfNotBlank(document);
            // A blank document yields no JSON, so submitting an empty field creates nothing.
            if (json) create(content::format::deltaJsonToPlainText(*json).trimmed());
        };
    return new PropositionPicker(std::move(picker));
}

}  // namespace solution_flow::clues
