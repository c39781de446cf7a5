#pragma once

#include "content/format/media_references.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// How read-only content turns stored media references into addresses:
// storage references through the previews the content came with,
// "/api/media/" paths against the media base address, and, where nothing
// may leave the view (copying), managed references emptied.
namespace learning::views {

struct ReadonlyMediaOptions {
    std::vector<content::format::MediaIndexEntry> previewEntries;
    bool hideStorageUrls = false;
};

struct MediaUrlResolver {
    // The address to show or play.
    std::function<QString(const QString& reference)> resolve;
    // The same, but a "/api/media/" path or web address stays as stored (trimmed).
    std::function<QString(const QString& reference)> resolveSource;
    // The image address to load, for http(s) and "/api/media/" only.
    std::function<std::optional<QString>(const QString& reference)> imageAddress;
};

// A base address, when given, is written to the media base first (the
// address is process-wide, last writer wins).
[[nodiscard]] MediaUrlResolver createMediaUrlResolver(std::vector<content::format::MediaIndexEntry> previewEntries,
                                                      std::optional<QString> baseUrl = std::nullopt,
                                                      bool hideStorageUrls = false);

// Writes both media base holders: the players' and the stored format's.
void setReaderMediaBaseUrl(const QString& address);

}  // namespace learning::views
