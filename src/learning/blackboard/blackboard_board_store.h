#pragma once

#include "learning/blackboard/blackboard_stroke.h"

#include <QHash>
#include <QString>

#include <optional>

namespace learning {

class BlackboardController;

// The outer and inner ink of every board the teacher has left, while the
// page is open.
class BlackboardBoardStore {
public:
    // Saves the shown board and shows `key`'s (an empty board when it has
    // none or `key` is none). The same key again does nothing.
    void switchBoard(BlackboardController& controller, const std::optional<QString>& key);
    // Forgets every board and clears the controller.
    void reset(BlackboardController& controller);

    [[nodiscard]] const std::optional<QString>& currentBoardKey() const { return currentBoardKey_; }
    [[nodiscard]] qsizetype boardCount() const { return boards_.size(); }

private:
    QHash<QString, BlackboardSnapshot> boards_;
    std::optional<QString> currentBoardKey_;
};

}  // namespace learning
