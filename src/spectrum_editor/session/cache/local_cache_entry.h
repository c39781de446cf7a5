#pragma once

#include "spectrum_editor/session/common/records.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace editor {

// The spectrum in edit as the loader hands it on: the record, and what the
// local cache restored with it (the remote baseline, the pending node ids).
// A record fetched from the server carries neither. Held as one value so
// that a copy of the record can never lose them.
struct LoadedEditSpectrum {
    EditSpectrumPtr record;
    EditSpectrumPtr remoteBaseline;
    std::vector<Uuid> pendingNodeIds;

    // The same record object with the same attached values.
    friend bool operator==(const LoadedEditSpectrum& a, const LoadedEditSpectrum& b) {
        return a.record == b.record && a.remoteBaseline == b.remoteBaseline && a.pendingNodeIds == b.pendingNodeIds;
    }
};

// One cache file as read.
struct LocalCacheEntry {
    std::optional<std::int64_t> spectrumVersion;
    EditSpectrumPtr editSpectrum;
    // None when the file had no baseline, or one that did not decode.
    EditSpectrumPtr remoteBaseline;
    // Lower-cased on read (a UUID's own form).
    std::vector<Uuid> pendingNodeIds;

    [[nodiscard]] LoadedEditSpectrum loaded() const { return {editSpectrum, remoteBaseline, pendingNodeIds}; }
};

// True when both records write the same JSON text.
[[nodiscard]] bool sameContent(const models::EditSpectrum& a, const models::EditSpectrum& b);

// Pending ids; else, with a baseline, whether the draft differs from it.
[[nodiscard]] bool cacheHasUnsyncedChanges(const LocalCacheEntry& entry);

}  // namespace editor
