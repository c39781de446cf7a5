#pragma once

#include "platform/json/json.h"
#include "spectrum_editor/session/common/records.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The stored rich-text helpers the edit model uses: readers, the
// normalisers that change detection compares with, and the media rewrite.
// The rich-content format implements them; the program registers that
// implementation at start-up (editor_model_stored_format forwards to it).
namespace editor {

using platform::json::Json;

class StoredFormat {
public:
    virtual ~StoredFormat();

    // The trimmed text is JSON of a list of insert ops.
    [[nodiscard]] virtual bool isDeltaJsonText(const QString& text) const = 0;
    // The op list of a text that is JSON of a list of insert ops.
    [[nodiscard]] virtual std::optional<Json> parseDeltaOpList(const QString& text) const = 0;
    // The ops of either stored form: a list, or an object whose "ops" is one.
    [[nodiscard]] virtual std::optional<Json> deltaOpsOfJson(const QString& text) const = 0;
    // A stored title as one plain line.
    [[nodiscard]] virtual QString normalizeTitle(const QString& text) const = 0;
    // A stored Delta field in the form snapshots are compared in.
    [[nodiscard]] virtual std::optional<QString> normalizeDeltaJsonField(const std::optional<QString>& text) const = 0;
    // The deterministic canonical form of an answer, for comparison.
    [[nodiscard]] virtual QString canonicalizeDeltaField(const std::optional<QString>& text) const = 0;
    // A media index as a save payload carries it; empty when none.
    [[nodiscard]] virtual std::vector<CosIndexPtr> copyCosIndexList(
        const std::optional<std::vector<CosIndexPtr>>& media) const = 0;
    // Pending-media placeholders of stored rich text become "cos://" media
    // embeds of `ownerId`; the text keeps its stored form, and blank,
    // unreadable or unchanged text comes back as it was.
    [[nodiscard]] virtual QString rewriteMediaEmbedsInDeltaJson(const QString& text,
                                                                const std::vector<CosIndexPtr>& media,
                                                                const QString& ownerId) const = 0;
    // References of another content to keys of `media` name `ownerId`
    // instead; the text keeps its stored form, and unchanged or unreadable
    // text comes back as it was.
    [[nodiscard]] virtual QString remapMediaOwnerInDeltaJson(const QString& text,
                                                             const std::vector<CosIndexPtr>& media,
                                                             const QString& ownerId) const = 0;
    // [{"insert":"\n"}]
    [[nodiscard]] virtual QString emptyDeltaJson() const = 0;
};

// Installs the implementation (none uninstalls it) and gives back the one
// installed before.
std::shared_ptr<const StoredFormat> registerStoredFormat(std::shared_ptr<const StoredFormat> format);

// The installed implementation; a platform::StateError naming the service
// while none is installed.
[[nodiscard]] const StoredFormat& storedFormat();

}  // namespace editor
