#pragma once

#include "protocol/models/editing_sync.h"
#include "protocol/models/publishing.h"
#include "protocol/models/spectrum.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

namespace library::state {

namespace models = protocol::models;
using SpectrumEntry = models::Ptr<models::EditSpectrum>;

// The author's drafts in library order; a new state always holds a new list.
struct SpectrumListState {
    std::vector<SpectrumEntry> spectra;
    friend bool operator==(const SpectrumListState&, const SpectrumListState&) = default;
};

// The author's published products.
struct ProductionSpectrumsState {
    std::vector<models::Ptr<models::SpectrumProduct>> spectrumProds;
    friend bool operator==(const ProductionSpectrumsState&, const ProductionSpectrumsState&) = default;
};

struct SpectrumSelectionState {
    std::optional<std::int64_t> selectedSpectrumId;
    int index = 0;
    friend bool operator==(const SpectrumSelectionState&, const SpectrumSelectionState&) = default;
};

enum class SpectrumListReorderStatus { success, conflict, failed };
struct SpectrumListReorderResult {
    SpectrumListReorderStatus status = SpectrumListReorderStatus::success;
    std::optional<QString> message;
};

// The published list's reorder answer, made by the published tab's save.
enum class PublishedSpectrumReorderStatus { success, conflict, failed };
struct PublishedSpectrumReorderResult {
    PublishedSpectrumReorderStatus status = PublishedSpectrumReorderStatus::success;
    std::optional<QString> message;
};

inline constexpr auto kDraftOrderConflictMessage = "草稿列表已更新，请重新调整顺序";

// The entry id: its spectrumId, else its spectrum's id.
[[nodiscard]] std::optional<std::int64_t> entryIdOf(const SpectrumEntry& entry);

// The drafts only (an item without isPublished is dropped), by displayOrder,
// absent counting as 0; equal orders keep the server's order.
[[nodiscard]] std::vector<models::Ptr<models::AuthorSpectrumIndexItem>> sortAuthorSpectrumIndex(
    const std::vector<models::Ptr<models::AuthorSpectrumIndexItem>>& items);

[[nodiscard]] int clampIndex(int index, int length);
[[nodiscard]] int indexOfSpectrumId(const std::vector<SpectrumEntry>& list, std::optional<std::int64_t> id);
[[nodiscard]] std::optional<std::int64_t> spectrumIdAt(const std::vector<SpectrumEntry>& list, int index);
[[nodiscard]] int resolveSelectedSpectrumIndex(const std::vector<SpectrumEntry>& list,
                                               const SpectrumSelectionState& selection);
// Matches the spectrum's own id, not the entry id.
[[nodiscard]] models::Ptr<models::Spectrum> findSpectrumInList(const std::vector<SpectrumEntry>& list, std::int64_t id);

// The current entries in the server's kept order, each with its new
// position as displayOrder; ids the server names without an entry are
// skipped, entries it leaves out are dropped.
[[nodiscard]] std::vector<SpectrumEntry> applyServerOrder(const std::vector<SpectrumEntry>& current,
                                                          const std::vector<std::int64_t>& order);

// The server's refusal of an order made on a stale list.
[[nodiscard]] bool isDraftOrderConflict(const std::exception_ptr& error);

// The message of updateSpectrumById for an id not in the list.
[[nodiscard]] QString unknownSpectrumIdMessage(std::int64_t id, const std::vector<SpectrumEntry>& list);

}  // namespace library::state
