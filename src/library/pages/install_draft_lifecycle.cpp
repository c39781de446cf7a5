/*
 * Fills the draft fields of the shared action table, then installs the AI drafts.
 */
#include "library/pages/install_draft_lifecycle.h"

#include "library/ai/install_ai_drafts.h"
#include "library/pages/add_spectrum_dialog.h"
#include "library/pages/draft_card_actions.h"
#include "library/pages/draft_card_handlers.h"
#include "platform/async/unawaited.h"

namespace library::pages {

void installDraftLifecycle() {
    namespace handlers = draft_card_handlers;
    // Starts from the registered table because registering replaces it whole; publish and
    // publishBlockReason, not set here, keep their present values.
    auto cards = draftCardActions();
    cards.add = [](platform::state::Container& container, QWidget* page) { openAddSpectrumDialog(container, page); };
    // This handler returns a task, while an Action returns nothing, so the wrapper starts it
    // detached. The handlers assigned directly below start their own tasks.
    cards.restoreStandardDemo = [](const DraftCardTarget& target) {
        platform::async::startDetached(handlers::restoreStandardDemo(target), QStringLiteral("DraftCardActions.restore"));
    };
    cards.editBasicInfo = handlers::editBasicInfo;
    cards.makeCopy = handlers::makeCopy;
    cards.exportBackup = handlers::exportBackup;
    cards.merge = handlers::merge;
    cards.copyId = [](const DraftCardTarget& target) {
        platform::async::startDetached(handlers::copyId(target), QStringLiteral("DraftCardActions.copyId"));
    };
    cards.deleteSpectrum = [](const DraftCardTarget& target) {
        platform::async::startDetached(handlers::deleteSpectrum(target), QStringLiteral("DraftCardActions.deleteSpectrum"));
    };
    registerDraftCardActions(std::move(cards));
    library::ai::installAiDrafts();
}

}  // namespace library::pages
