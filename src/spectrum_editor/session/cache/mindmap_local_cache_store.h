#pragma once

#include "spectrum_editor/session/cache/local_cache_entry.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace editor {

// The local spectrum cache: one file per spectrum, "spectrum_<id>.json" in
// "mindmap_local_cache" of the application support folder. Stateless; every
// read and write of one spectrum runs in one process-wide queue per
// spectrum id, so writers never overlap and a read sees the last write
// that was started before it. Writes replace the file atomically.
class MindmapLocalCacheStore {
public:
    // Created with its parents when missing.
    [[nodiscard]] static QString directory();
    [[nodiscard]] static QString fileFor(std::int64_t spectrumId);

    // The entry, or none: no file, or one that is not a valid entry. An
    // invalid file is set aside as "<name>.corrupt-<time>" first (logged
    // once), so that the fetch that follows never overwrites it.
    [[nodiscard]] QCoro::Task<std::optional<LocalCacheEntry>> read(std::int64_t spectrumId) const;

    // Throws the file system's error; the old file is then untouched.
    [[nodiscard]] QCoro::Task<> write(EditSpectrumPtr draft, EditSpectrumPtr remoteBaseline, std::int64_t spectrumId,
                                      std::optional<std::int64_t> spectrumVersion,
                                      std::vector<Uuid> pendingNodeIds = {}) const;

    // Keeps the current file, which holds unsynchronised work about to be
    // replaced by the server's copy, as "<name>.replaced-<yyyyMMdd_HHmmss>"
    // (never read again) and logs one line. Nothing without a file.
    [[nodiscard]] QCoro::Task<> keepReplacedCopy(std::int64_t spectrumId) const;

    // Ends once every queued read and write of the spectrum has ended.
    [[nodiscard]] QCoro::Task<> settled(std::int64_t spectrumId) const;
};

}  // namespace editor
