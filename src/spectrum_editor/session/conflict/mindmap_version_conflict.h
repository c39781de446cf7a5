#pragma once

#include "platform/state/notifier.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace editor {

// Unsynchronised work in the local cache based on another version than the
// one the server holds, found by the load.
struct MindmapVersionConflict {
    std::int64_t spectrumId = 0;
    std::optional<std::int64_t> localVersion;
    std::int64_t cloudVersion = 0;
    QString editorSessionId;
    // The cached draft's spectrum name, trimmed; "题谱" without a spectrum.
    QString title;

    friend bool operator==(const MindmapVersionConflict&, const MindmapVersionConflict&) = default;
};

class MindmapVersionConflictNotifier : public platform::state::Notifier<std::optional<MindmapVersionConflict>> {
public:
    std::optional<MindmapVersionConflict> build() override { return std::nullopt; }
    void set(std::optional<MindmapVersionConflict> conflict) { setState(std::move(conflict)); }
};

inline const platform::state::NotifierProvider<MindmapVersionConflictNotifier> mindmapVersionConflictProvider{
    QStringLiteral("mindmapVersionConflictProvider"), platform::state::kAutoDispose};

}  // namespace editor
