#pragma once

#include "spectrum_editor/session/cache/local_cache_entry.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace editor {

inline constexpr int kCacheSchemaVersion = 2;

struct CacheFileContent {
    EditSpectrumPtr draft;
    EditSpectrumPtr remoteBaseline;
    std::int64_t spectrumId = 0;
    std::optional<std::int64_t> spectrumVersion;
    std::vector<Uuid> pendingNodeIds;
    QDateTime savedAt;
};

// The file's text: keys "schemaVersion", "spectrumId", "spectrumVersion"
// (null without one), "savedAt" (local time, six fraction digits),
// "pendingNodeIds" (sorted), "editSpectrum", "remoteBaseline". A baseline
// that is the draft object itself is encoded once.
[[nodiscard]] QByteArray encodeCacheFile(const CacheFileContent& content);

// Why a file's text is not an entry, for the one log line of setting it aside.
struct CacheFileRejected {
    QString reason;
};

// The entry of a file read for `spectrumId`, or why it is none. Kinds are
// checked exactly: "schemaVersion" the integer 2, "spectrumId" the integer
// asked for, "spectrumVersion" an integer, null or absent (null reads as no
// version), "savedAt" any ISO 8601 local time, "editSpectrum" an object
// that decodes, "pendingNodeIds" absent, null or an array of UUID texts. A
// baseline that does not decode voids only the baseline.
[[nodiscard]] std::variant<LocalCacheEntry, CacheFileRejected> decodeCacheFile(const QByteArray& text,
                                                                              std::int64_t spectrumId);

// "savedAt": an ISO 8601 date and time, any number of fraction digits.
[[nodiscard]] std::optional<QDateTime> parseSavedAt(const QString& text);
[[nodiscard]] QString formatSavedAt(const QDateTime& localTime);

}  // namespace editor
