/*
 * Runs the clue actions as coroutines over a FlowClueHost: each opens a dialog where one is
 * needed, waits for it to close, then applies the outcome through the host. Dialogs hand results
 * back through shared optionals or callbacks, and an empty optional means nothing was chosen.
 * Because the page may close or its flow change while a dialog is open, the actions check
 * isMounted again and use the clue's id, not an earlier flow, when they write. A single
 * process-wide slot holds the tool functions the page calls.
 */
#include "solution_flow/clues/flow_clue_tools.h"

#include "app/dialogs/show_app_dialog.h"
#include "solution_flow/clues/proposition_delete_dialog.h"
#include "solution_flow/clues/proposition_dialogs.h"
#include "solution_flow/model/flow_records.h"
#include "solution_flow/model/proposition_edits.h"
#include "solution_flow/model/proposition_removal.h"
#include "solution_flow/model/stored_delta.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace solution_flow::clues {

namespace {

// Null for a null flow as well as for an id the ledger lacks, so callers need one check.
PropositionPtr ledgerClue(const FlowPtr& flow, const protocol::Uuid& id) {
    if (!flow) return nullptr;
    for (const auto& clue : model::ledgerOf(*flow))
        if (clue->id() == id) return clue;
    return nullptr;
}

// Turns the parser's exception into an empty result, so a malformed id ends the action quietly.
std::optional<protocol::Uuid> parsedClueId(const QString& text) {
    try {
        return protocol::Uuid::parse(text);
    } catch (...) {
        return std::nullopt;
    }
}

int screenHeightOf(QWidget* context) {
    if (context && context->screen()) return context->screen()->availableGeometry().height();
    if (auto* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry().height();
    // Used when there is neither a context screen nor a primary one, so the dialog still gets a
    // positive height.
    return 800;
}

// Built on first use, so registration does not depend on the initialization order of other
// statics.
FlowClueTools& toolsSlot() {
    static FlowClueTools tools;
    return tools;
}

}  // namespace

// Replaces the whole set: a member left empty in the new one is empty afterwards, and calling an
// empty std::function throws. References from flowClueTools() stay valid and see the new set.
void registerFlowClueTools(FlowClueTools tools) { toolsSlot() = std::move(tools); }

const FlowClueTools& flowClueTools() { return toolsSlot(); }

PropositionPtr clueWithContentDocument(const PropositionPtr& clue, const Delta& document) {
    // Text and content both derive from this one value, so they cannot disagree. The clue must not
    // be null.
    const auto content = model::documentJsonIfNotBlank(document);
    return clue->copyWith({.text = model::trimmedPlainText(content), .contentDelta = model::replaceWith(content)});
}

QCoro::Task<> showPropositionTitleEditor(QWidget* context, PropositionPtr clue,
                                         std::function<QCoro::Task<>(Delta)> onSubmit,
                                         std::function<QCoro::Task<>(PropositionPtr)> onOpenFullEditor) {
    if (!context || !clue) co_return;
    co_await app::dialogs::showAppDialog(
        [clue, onSubmit = std::move(onSubmit), onOpenFullEditor = std::move(onOpenFullEditor)]() -> QWidget* {
            return new PropositionTitleEditor({clue, onSubmit, onOpenFullEditor});
        },
        context);
}

QCoro::Task<std::optional<Delta>> showPropositionEditDialog(QWidget* context, PropositionPtr clue) {
    if (!context || !clue) co_return std::nullopt;
    // Shared between the dialog, which fills it, and this coroutine, which reads it after the
    // close; it stays empty when nothing was saved.
    auto result = std::make_shared<std::optional<Delta>>();
    const auto initial = model::initialPropositionDocument(*clue);
    co_await app::dialogs::showAppDialog(
        [initial, result]() -> QWidget* { return new PropositionContentDialog(initial, result); }, context);
    co_return *result;
}

QCoro::Task<> deleteProposition(FlowClueHostPtr host, PropositionPtr clue) {
    if (!host || !clue || !host->isMounted()) co_return;
    const auto flow = host->currentFlow();
    // The host must have a flow while mounted, as it is dereferenced unchecked. With no such
    // references the deletion goes ahead without asking.
    const auto refs = model::propositionRefsBeyondLinks(*flow, clue->id());
    if (!refs.empty()) {
        auto answer = std::make_shared<std::optional<PropositionDeleteResult>>();
        QWidget* context = host->dialogContext();
        const int screenHeight = screenHeightOf(context);
        co_await app::dialogs::showAppDialog(
            [flow, clue, refs, answer, screenHeight]() -> QWidget* {
                return new PropositionDeleteDialog(flow, clue, refs, answer, screenHeight);
            },
            context);
        if (!host->isMounted() || !*answer) co_return;
        // A jump keeps the clue: the page moves to the chosen reference, if one was given, and
        // nothing is deleted.
        if ((*answer)->kind == PropositionDeleteResult::Kind::jump) {
            if ((*answer)->target) host->locatePropositionRef(*(*answer)->target);
            co_return;
        }
        if ((*answer)->kind != PropositionDeleteResult::Kind::deleteAll) co_return;
    }
    // The record is built from the flow as it is now: the clue may have gone
    // under the dialog (an undo by shortcut), which leaves the flow alone.
    const auto current = host->currentFlow();
    std::optional<model::PropositionDeletedEntry> entry;
    std::exception_ptr failure;
    try {
        entry = model::buildPropositionDeletedEntry(*current, clue->id());
    } catch (...) {
        failure = std::current_exception();
    }
    // Leaves before the history or the flow is touched, so a failed build records no undo step.
    // Past this point entry is set.
    if (failure) {
        host->reportError(failure);
        co_return;
    }
    // Entry and new flow both come from the same `current`, so the undo record describes exactly
    // the flow being replaced. Taking `flow` from before the dialog would discard edits made
    // meanwhile.
    host->recordHistoryEntry(model::FlowHistoryEntry(std::move(*entry)));
    host->setFlow(model::removePropositionFromFlow(current, clue->id()));
}

QCoro::Task<> openPropositionTitleEditor(FlowClueHostPtr host, QString clueId, QWidget* context) {
    if (!host || !host->isMounted()) co_return;
    const auto id = parsedClueId(clueId);
    if (!id) co_return;
    const auto clue = ledgerClue(host->currentFlow(), *id);
    if (!clue) co_return;
    const protocol::Uuid clueIdValue = *id;
    co_await showPropositionTitleEditor(
        context ? context : host->dialogContext(), clue,
        [host, clueIdValue](Delta content) -> QCoro::Task<> {
            // Writes by id, so the content lands on the clue as it is now, not on the copy the
            // editor was opened with.
            if (host->isMounted()) host->updatePropositionContent(clueIdValue, content);
            co_return;
        },
        [host](PropositionPtr updated) -> QCoro::Task<> {
            // A clue deleted meanwhile (an undo, say) opens nothing.
            if (!host->isMounted() || !ledgerClue(host->currentFlow(), updated->id())) co_return;
            // Passes on the editor's own clue instead of the ledger's, so the full dialog starts
            // from what the title editor handed over.
            co_await editPropositionContent(host, updated);
        });
}

QCoro::Task<> editPropositionContent(FlowClueHostPtr host, PropositionPtr clue) {
    if (!host || !clue || !host->isMounted()) co_return;
    const auto document = co_await showPropositionEditDialog(host->dialogContext(), clue);
    // No document means the dialog closed without saving; an emptied but saved one still goes
    // through.
    if (!document || !host->isMounted()) co_return;
    host->updatePropositionContent(clue->id(), *document);
}

}  // namespace solution_flow::clues
