#pragma once

#include "spectrum_editor/session/common/records.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace editor {

// The editor session id of a route: the route's id trimmed, or a new random
// UUID when it gives none or only blanks.
[[nodiscard]] QString resolveEditorSessionId(const std::optional<QString>& routeEditorSessionId);

// Why a cached draft's flows need the server's copy, or none: a problem flow
// (with segments) whose head is not its logical stem-analysis segment, or any
// such flow with more than one segment and no edges. The first reason found,
// in flow order.
[[nodiscard]] std::optional<QString> cachedDraftFlowHint(const models::EditSpectrum& draft);

// What the draft load does with the local cache.
enum class DraftLoadOutcome {
    fetch,
    useCachedDraft,
    // The cache holds unsynchronised work and the server copy replaces it: the
    // loader keeps a copy of the file it replaces.
    fetchReplacingUnsyncedWork,
    raiseConflictThenUseCachedDraft,
};

struct DraftLoadFacts {
    bool entryPresent = false;
    std::optional<std::int64_t> entryVersion;
    std::int64_t cloudVersion = 0;
    bool hintPresent = false;
    bool entryHasUnsyncedChanges = false;
};

// A missing entry version never equals the cloud version.
[[nodiscard]] DraftLoadOutcome decideDraftLoad(const DraftLoadFacts& facts);

}  // namespace editor
