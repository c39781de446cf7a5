#pragma once

#include "spectrum_editor/session/cache/local_cache_entry.h"
#include "spectrum_editor/session/cache/mindmap_local_cache_store.h"
#include "spectrum_editor/session/conflict/mindmap_version_conflict.h"
#include "protocol/wire_enum.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace app::dialogs {
class PageContext;
}
namespace app::server {
class ServerClient;
}
namespace platform::state {
class Container;
}

namespace editor {

LORVAN_ENUM(MindmapVersionConflictChoice, keepLocal, overwriteCloud, keepBoth)

struct ArchivedCloudCopy {
    std::optional<std::int64_t> id;
    QString name;
};

// Carries out one of the three choices on the cache and the server.
class VersionConflictResolver {
public:
    explicit VersionConflictResolver(app::server::ServerClient& client) : client_(client) {}

    [[nodiscard]] QCoro::Task<EditSpectrumPtr> fetchCloudCopy(QString editorSessionId, std::int64_t spectrumId);
    // The local draft and its pending ids stay; the cache claims the cloud
    // version, with the cloud copy as baseline.
    [[nodiscard]] QCoro::Task<> rebaseOnCloud(LocalCacheEntry entry, EditSpectrumPtr cloudCopy,
                                              std::int64_t cloudVersion, std::int64_t spectrumId);
    [[nodiscard]] QCoro::Task<EditSpectrumPtr> keepLocal(QString editorSessionId, LocalCacheEntry entry,
                                                         std::int64_t cloudVersion, std::int64_t spectrumId);
    // The local work is discarded.
    [[nodiscard]] QCoro::Task<EditSpectrumPtr> overwriteWithCloud(QString editorSessionId, std::int64_t spectrumId);
    // A server copy of the cloud version named "<name> 升版前备份 <time>",
    // then the local work on the cloud version.
    [[nodiscard]] QCoro::Task<ArchivedCloudCopy> archiveCloudAndKeepLocal(QString editorSessionId,
                                                                        LocalCacheEntry entry,
                                                                        std::int64_t cloudVersion,
                                                                        std::int64_t spectrumId);

private:
    app::server::ServerClient& client_;
    MindmapLocalCacheStore cache_;
};

// The cache entry, or a StateError "local cache missing for spectrumId=".
[[nodiscard]] QCoro::Task<LocalCacheEntry> readCacheEntryOrThrow(std::int64_t spectrumId);

// The conflict dialog's choice: busy → resolver → clear and reload →
// invalidate the spectrum in edit → close → done. A failure toasts
// "处理失败：" and the error and leaves the dialog open. Busy is cleared in
// every case; a press while busy does nothing.
[[nodiscard]] QCoro::Task<> resolveVersionConflictChoice(MindmapVersionConflictChoice choice,
                                                         MindmapVersionConflict conflict,
                                                         std::shared_ptr<app::dialogs::PageContext> page,
                                                         std::function<void()> closeDialog,
                                                         std::function<void()> done,
                                                         platform::state::Container& container,
                                                         std::shared_ptr<bool> busy);

// Sets the conflict to none and reloads (force false).
[[nodiscard]] QCoro::Task<> clearConflictAndReload(platform::state::Container& container);

}  // namespace editor
