#pragma once

#include "app/router/mindmap_editor_mode.h"
#include "platform/state/async_notifier.h"
#include "spectrum_editor/session/cache/local_cache_entry.h"
#include "spectrum_editor/session/cache/mindmap_local_cache_store.h"
#include "spectrum_editor/session/lock/mindmap_lock_heartbeat.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace app::server {
class ServerClient;
}
namespace platform::state {
class Container;
}

namespace editor {

class EditLockSession;

// The load of the spectrum in edit: under the edit lock, from the local
// cache when it belongs to the version the server holds, else from the
// server (written to the cache); an errata route loads the published
// product instead, with no lock and no cache.
//
// Loads may overlap. Each is numbered; only the newest one publishes, and
// only while the route's mode, id and editor session are still the ones it
// loaded for. Every caller gets its own load's result or error.
class EditMindmapInitNotifier : public platform::state::AsyncNotifier<LoadedEditSpectrum> {
public:
    EditMindmapInitNotifier();
    ~EditMindmapInitNotifier() override;

    QCoro::Task<LoadedEditSpectrum> build() override;

    QCoro::Task<LoadedEditSpectrum> load(bool force = false);

    // The value now, or none while loading or failed.
    [[nodiscard]] std::optional<LoadedEditSpectrum> current() const;

private:
    QCoro::Task<LoadedEditSpectrum> loadAs(bool force, bool fromBuild);
    QCoro::Task<LoadedEditSpectrum> loadDraft(QString editorSessionId, bool force, std::uint64_t generation,
                                              std::optional<std::int64_t> spectrumId, bool fromBuild);
    QCoro::Task<LoadedEditSpectrum> loadErrata(std::optional<std::int64_t> productId, std::uint64_t generation,
                                               bool fromBuild);
    QCoro::Task<LoadedEditSpectrum> fetchAndCache(std::int64_t spectrumId, const QString& editorSessionId);
    [[nodiscard]] bool maySetDraft(std::uint64_t generation, std::int64_t spectrumId,
                                   const QString& editorSessionId) const;
    void publishHeartbeat(MindmapLockHeartbeatState state) const;
    void raiseConflict(const LocalCacheEntry& entry, std::int64_t spectrumId, std::int64_t cloudVersion,
                       const QString& editorSessionId) const;

    app::server::ServerClient* client_ = nullptr;
    app::MindmapEditorMode mode_ = app::MindmapEditorMode::editable;
    std::optional<std::int64_t> spectrumId_;
    std::optional<std::int64_t> productId_;
    QString editorSessionId_;
    std::uint64_t generation_ = 0;
    MindmapLocalCacheStore cache_;
    std::unique_ptr<EditLockSession> lock_;
};

extern const platform::state::AsyncNotifierProvider<EditMindmapInitNotifier> editMindmapInitProvider;

// The owner id of the spectrum the load holds; a StateError without one.
[[nodiscard]] protocol::Uuid readEditSpectrumOwnerId(platform::state::Container& container);

}  // namespace editor
