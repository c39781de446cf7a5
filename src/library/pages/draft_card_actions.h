#pragma once

#include "protocol/models/spectrum.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace platform::state {
class Container;
}

namespace library::pages {

// The draft the card's action row and menu act on.
struct DraftCardTarget {
    platform::state::Container& container;
    QWidget* page;  // the library page, for dialogs, toasts and routing
    std::optional<std::int64_t> entryId;
    protocol::models::Ptr<protocol::models::Spectrum> spectrum;
};

// The effects of a draft card's buttons and menu, registered by the parts of
// the program that own them: publishing registers publish and its block
// reason, the draft lifecycle the rest. An effect that nobody registered
// keeps its button or entry, disabled, with "该功能即将上线".
struct DraftCardActions {
    using Action = std::function<void(const DraftCardTarget&)>;

    Action publish;
    // Why the draft cannot be published now, or none.
    std::function<std::optional<QString>(platform::state::Container&, std::optional<std::int64_t> entryId)>
        publishBlockReason;
    Action restoreStandardDemo;
    Action editBasicInfo;
    Action makeCopy;
    Action exportBackup;
    Action merge;
    Action copyId;
    Action deleteSpectrum;
    // "新增题谱" of the bar and of the empty state.
    std::function<void(platform::state::Container&, QWidget* page)> add;
};

void registerDraftCardActions(DraftCardActions actions);
[[nodiscard]] const DraftCardActions& draftCardActions();

// The row beside a draft card's title: publish, restore the standard demo
// (only for a demo draft), and "更多操作" with the menu.
[[nodiscard]] QWidget* makeDraftCardActionRow(const DraftCardTarget& target, bool isDemoDraft);

}  // namespace library::pages
