#pragma once

#include "protocol/uuid.h"

#include <optional>
#include <vector>

namespace editor {

class EditMindmapState;

// What the spectrum in edit needs from the session code built around it:
// the staging library's current ids, and the selection upkeep after every
// history move and structure edit. The defaults stand for a session without
// either.
class EditMindmapHooks {
public:
    virtual ~EditMindmapHooks() = default;

    // The staging library's ids once the load has a value; none before
    // that, and the state's pastedNodeIds serve.
    [[nodiscard]] virtual std::optional<std::vector<protocol::Uuid>> currentPastedNodeIds() const {
        return std::nullopt;
    }
    // Clears the selection when its node is no longer visible in `state`.
    virtual void dropStaleSelection(const EditMindmapState& state) { (void)state; }
};

}  // namespace editor
