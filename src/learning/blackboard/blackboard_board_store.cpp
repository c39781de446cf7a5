/*
 * Swaps the controller's ink when the board key changes: the board being left is saved under its
 * key, then the new key's saved ink is restored or the board is cleared. Ink drawn while no key is
 * set is not saved.
 */
#include "learning/blackboard/blackboard_board_store.h"

#include "learning/blackboard/blackboard_controller.h"

namespace learning {

void BlackboardBoardStore::switchBoard(BlackboardController& controller, const std::optional<QString>& key) {
    if (key == currentBoardKey_) return;
    // Saving comes before the lookup, because inserting into the hash can invalidate an iterator
    // taken earlier.
    if (currentBoardKey_) boards_.insert(*currentBoardKey_, controller.snapshot());
    const auto saved = key ? boards_.constFind(*key) : boards_.cend();
    if (saved == boards_.cend()) {
        controller.clearBoard();
    } else {
        controller.restoreSnapshot(*saved);
    }
    currentBoardKey_ = key;
}

void BlackboardBoardStore::reset(BlackboardController& controller) {
    boards_.clear();
    currentBoardKey_.reset();
    controller.clearAll();
}

}  // namespace learning
