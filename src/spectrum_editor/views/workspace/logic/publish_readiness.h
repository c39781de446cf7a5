#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace editor {
class EditMindmapState;
}

// Why the spectrum in edit cannot be published or its errata submitted now.
namespace workspace {

// The first reason that applies, or none when publishing may go ahead.
// `state` is none while the spectrum loads.
[[nodiscard]] std::optional<QString> publishBlockReason(const editor::EditMindmapState* state, bool rollbackView,
                                                        bool anySessionHasPendingDraft);

struct ErrataButtonInputs {
    std::optional<std::int64_t> spectrumId;
    // From the errata route.
    std::optional<std::int64_t> spectrumProductId;
    bool syncing = false;
    int historyLength = 1;
    bool hasUnsavedChanges = false;
    bool hasPendingNodeDrafts = false;
};

struct ErrataButtonState {
    // Why the errata cannot be submitted; none when it can.
    std::optional<QString> readiness;
    bool enabled = false;
    // Drawn as the primary button, else outlined.
    bool primary = false;
    // The small text under the button.
    QString caption;
};

[[nodiscard]] ErrataButtonState errataButtonState(const ErrataButtonInputs& inputs);

}  // namespace workspace
