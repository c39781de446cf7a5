/*
 * Declares the rich-content implementation of StoredFormat, the object edit-model code reaches
 * through storedFormat(). The class has no data members and every operation is const, so one
 * shared instance can serve all callers, which see it only as a const StoredFormat. Registration
 * has to come before the first storedFormat() call, because that accessor throws while nothing is
 * installed.
 */
#pragma once

#include "spectrum_editor/session/services/stored_format.h"

namespace editor {

// The stored-format helpers of the rich-content format, behind the edit
// model's interface. Start-up registers one (registerStoredFormat).
class ContentStoredFormat final : public StoredFormat {
public:
    [[nodiscard]] bool isDeltaJsonText(const QString& text) const override;
    // An empty optional means the text is not such a list, so callers must test the result before
    // using the Json.
    [[nodiscard]] std::optional<Json> parseDeltaOpList(const QString& text) const override;
    [[nodiscard]] std::optional<Json> deltaOpsOfJson(const QString& text) const override;
    [[nodiscard]] QString normalizeTitle(const QString& text) const override;
    [[nodiscard]] std::optional<QString> normalizeDeltaJsonField(const std::optional<QString>& text) const override;
    [[nodiscard]] QString canonicalizeDeltaField(const std::optional<QString>& text) const override;
    [[nodiscard]] std::vector<CosIndexPtr> copyCosIndexList(
        const std::optional<std::vector<CosIndexPtr>>& media) const override;
    [[nodiscard]] QString rewriteMediaEmbedsInDeltaJson(const QString& text, const std::vector<CosIndexPtr>& media,
                                                        const QString& ownerId) const override;
    [[nodiscard]] QString remapMediaOwnerInDeltaJson(const QString& text, const std::vector<CosIndexPtr>& media,
                                                     const QString& ownerId) const override;
    [[nodiscard]] QString emptyDeltaJson() const override;
};

// Registers ContentStoredFormat as the edit model's stored format.
void installContentStoredFormat();

}  // namespace editor
