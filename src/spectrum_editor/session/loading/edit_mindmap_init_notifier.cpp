/*
 * Loads the spectrum for an editing session, as a draft with a local cache and an edit lock or as
 * an errata session, and makes it the provider's value. build reads the route inputs, starts the
 * lock for a draft and loads through loadAs, which load also uses for reloads. Each loadAs takes a
 * new generation number, and a reload publishes its result only while its number is the latest and
 * the route is unchanged. Lock heartbeats and version conflicts go to providers of their own.
 */
#include "spectrum_editor/session/loading/edit_mindmap_init_notifier.h"

#include "app/state/client_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/microtask.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"

#include <QDebug>
#include "spectrum_editor/session/conflict/mindmap_version_conflict.h"
#include "spectrum_editor/session/helpers/draft_load.h"
#include "spectrum_editor/session/loading/errata_session.h"
#include "spectrum_editor/session/lock/edit_lock_session.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/session/server/session_calls.h"

namespace editor {

const platform::state::AsyncNotifierProvider<EditMindmapInitNotifier> editMindmapInitProvider{
    QStringLiteral("editMindmapInitProvider"),
    {platform::state::Lifetime::autoDispose, platform::state::Retry::never}};

EditMindmapInitNotifier::EditMindmapInitNotifier() = default;
// The dispose callback registered in build also disposes the lock, so dispose() can run twice on
// one session.
EditMindmapInitNotifier::~EditMindmapInitNotifier() {
    if (lock_) lock_->dispose();
}

std::optional<LoadedEditSpectrum> EditMindmapInitNotifier::current() const {
    const auto value = state();
    if (const auto* loaded = value.valueOrNull()) return *loaded;
    return std::nullopt;
}

QCoro::Task<LoadedEditSpectrum> EditMindmapInitNotifier::build() {
    // Held for the whole coroutine, since members are still used after its waits.
    auto self = selfGuard();
    // The route inputs are watched, so a change to one of them calls for a new build; the client
    // is only read.
    mode_ = ref().watch(routeMindmapEditorModeProvider);
    spectrumId_ = ref().watch(routeSpectrumIdProvider);
    productId_ = ref().watch(routeSpectrumProductIdProvider);
    editorSessionId_ = ref().watch(editorSessionIdProvider);
    client_ = ref().read(app::state::clientProvider);
    if (mode_ == app::MindmapEditorMode::editable && spectrumId_) {
        // The notifier owns the lock session, which holds these callbacks. A strong pointer in
        // them would close a circle and keep both alive for good.
        const std::weak_ptr<NotifierBase> weak = weak_from_this();
        lock_ = std::make_unique<EditLockSession>(
            *client_, *spectrumId_, editorSessionId_,
            [weak](MindmapLockHeartbeatState state) {
                if (const auto alive = weak.lock()) static_cast<EditMindmapInitNotifier&>(*alive).publishHeartbeat(state);
            },
            [weak] {
                const auto alive = weak.lock();
                return alive && alive->isMounted();
            });
        // Started before the load, so that the lock session is already running while the load
        // waits for the server.
        lock_->start();
    }
    ref().onDispose([weak = weak_from_this()] {
        if (const auto alive = weak.lock()) {
            auto& self = static_cast<EditMindmapInitNotifier&>(*alive);
            if (self.lock_) self.lock_->dispose();
        }
    });
    if (mode_ == app::MindmapEditorMode::errata) {
        // An errata holds no lock. A build may not change another provider,
        // so the idle state goes out once this build has begun.
        platform::async::scheduleMicrotask([weak = weak_from_this()] {
            if (const auto alive = weak.lock())
                static_cast<EditMindmapInitNotifier&>(*alive).publishHeartbeat(MindmapLockHeartbeatState::idle);
        });
    }
    // The value returned from here becomes the state, so a load begun by build does not set it
    // itself.
    co_return co_await loadAs(false, true);
}

QCoro::Task<LoadedEditSpectrum> EditMindmapInitNotifier::load(bool force) { return loadAs(force, false); }

QCoro::Task<LoadedEditSpectrum> EditMindmapInitNotifier::loadAs(bool force, bool fromBuild) {
    // Raised before any wait, so an older load can tell that it has been overtaken. If build holds
    // 1 and a reload takes 2, the build finds 1 no longer equal to generation_ when it resumes.
    const auto generation = ++generation_;
    if (mode_ == app::MindmapEditorMode::errata) co_return co_await loadErrata(productId_, generation, fromBuild);
    // Session and spectrum id are handed over by value: a new build may change the members while
    // this load waits, and the load must finish with the ids it began with.
    co_return co_await loadDraft(editorSessionId_, force, generation, spectrumId_, fromBuild);
}

// Touches the lock, then decides between the cached draft and a fetch, unless force goes straight
// to the fetch. A missing spectrum id throws before any request is made.
QCoro::Task<LoadedEditSpectrum> EditMindmapInitNotifier::loadDraft(QString editorSessionId, bool force,
                                                                   std::uint64_t generation,
                                                                   std::optional<std::int64_t> spectrumId,
                                                                   bool fromBuild) {
    auto self = selfGuard();
    if (!spectrumId)
        throw platform::StateError(QStringLiteral("routeSpectrumIdProvider is null - route parameter not set"));
    const std::int64_t id = *spectrumId;
    (void)co_await calls::touchEditSpectrumLock(*client_, id, editorSessionId);

    LoadedEditSpectrum result;
    // Stays true unless a cached draft is chosen below, so a forced load and both fetch outcomes
    // meet at the same fetch.
    bool fetch = true;
    if (!force) {
        const auto entry = co_await cache_.read(id);
        // The read runs off the UI thread; a screen closed (or a program
        // quitting) meanwhile may have taken the server client with it.
        if (!isMounted()) throw platform::async::CancelledError(QStringLiteral("the editing session closed"));
        const auto cloudVersion = co_await calls::getEditSpectrumVersion(*client_, id);
        // Without a cache entry its version is empty and both flags are false, so the decision
        // never reads through a missing entry. The two cached outcomes below use the entry
        // directly and count on the decision choosing them only when there is one.
        const auto outcome = decideDraftLoad({.entryPresent = entry.has_value(),
                                              .entryVersion = entry ? entry->spectrumVersion : std::nullopt,
                                              .cloudVersion = cloudVersion,
                                              .hintPresent = entry && cachedDraftFlowHint(*entry->editSpectrum),
                                              .entryHasUnsyncedChanges = entry && cacheHasUnsyncedChanges(*entry)});
        switch (outcome) {
        case DraftLoadOutcome::useCachedDraft:
            result = entry->loaded();
            fetch = false;
            break;
        case DraftLoadOutcome::raiseConflictThenUseCachedDraft:
            // The conflict is announced only while mounted, as it goes through ref(). The cached
            // draft is the result either way, so local work stays in the editor.
            if (isMounted()) raiseConflict(*entry, id, cloudVersion, editorSessionId);
            result = entry->loaded();
            fetch = false;
            break;
        case DraftLoadOutcome::fetchReplacingUnsyncedWork:
            try {
                // Has to come before the fetch, whose cache write is stored under the same id. If
                // keeping the copy fails, that is logged and the fetch goes on.
                co_await cache_.keepReplacedCopy(id);
            } catch (const std::exception& error) {
                qDebug().noquote() << QStringLiteral("[mindmap-cache] could not keep the replaced file: ") +
                                          QString::fromUtf8(error.what());
            }
            break;
        case DraftLoadOutcome::fetch: break;
        }
    }
    if (fetch) result = co_await fetchAndCache(id, editorSessionId);
    // An overtaken reload still returns its result to its caller; it just does not become the
    // state.
    if (!fromBuild && maySetDraft(generation, id, editorSessionId)) setData(result);
    // If the reload has put its value in place, that one is returned; if there is no value yet,
    // the build's own result serves.
    if (fromBuild && generation != generation_) {
        // A reload started while the build waited; its result is the value.
        co_return current().value_or(result);
    }
    co_return result;
}

// A null record throws before the cache is touched, so a failed fetch leaves the cached draft as
// it was. The version stays empty when the record carries no spectrum.
QCoro::Task<LoadedEditSpectrum> EditMindmapInitNotifier::fetchAndCache(std::int64_t spectrumId,
                                                                       const QString& editorSessionId) {
    const auto fetched = co_await calls::findEditSpectrumNodes(*client_, spectrumId, editorSessionId);
    if (!fetched)
        throw platform::StateError(
            QStringLiteral("findEditSpectrumNodes returned null for spectrumId=%1").arg(spectrumId));
    const auto version = fetched->spectrum() ? fetched->spectrum()->spectrumVersion() : std::nullopt;
    try {
        co_await cache_.write(fetched, fetched, spectrumId, version, {});
    } catch (const std::exception& error) {
        // The fetched record serves all the same.
        qDebug().noquote() << QStringLiteral("[mindmap-cache] write after fetch failed spectrumId=%1: %2")
                                  .arg(spectrumId)
                                  .arg(QString::fromUtf8(error.what()));
    }
    co_return LoadedEditSpectrum{fetched, nullptr, {}};
}

// An errata uses neither the draft cache nor the version check, so each load creates its session
// through the server call.
QCoro::Task<LoadedEditSpectrum> EditMindmapInitNotifier::loadErrata(std::optional<std::int64_t> productId,
                                                                    std::uint64_t generation, bool fromBuild) {
    auto self = selfGuard();
    if (!productId)
        throw platform::StateError(
            QStringLiteral("routeSpectrumProductIdProvider is null - errata route parameter not set"));
    const LoadedEditSpectrum result{co_await createErrataSession(*client_, *productId), nullptr, {}};
    // The mounted check comes first because the reads after it need ref(). If the route moves from
    // product 7 to 8 during the wait, the result for 7 is returned but not published.
    if (!fromBuild && isMounted() && generation == generation_ &&
        ref().read(routeMindmapEditorModeProvider) == app::MindmapEditorMode::errata &&
        ref().read(routeSpectrumProductIdProvider) == productId)
        setData(result);
    co_return result;
}

// The generation rules out loads overtaken by a newer one. The route comparison catches a change
// of mode, spectrum or session for which no new load has begun yet.
bool EditMindmapInitNotifier::maySetDraft(std::uint64_t generation, std::int64_t spectrumId,
                                          const QString& editorSessionId) const {
    if (!isMounted() || generation != generation_) return false;
    return ref().read(routeMindmapEditorModeProvider) == app::MindmapEditorMode::editable &&
           ref().read(routeSpectrumIdProvider) == spectrumId && ref().read(editorSessionIdProvider) == editorSessionId;
}

// The lock session and the microtask can call this late, so a state that arrives after unmounting
// is dropped.
void EditMindmapInitNotifier::publishHeartbeat(MindmapLockHeartbeatState state) const {
    if (!isMounted()) return;
    ref().read(mindmapLockHeartbeatProvider.notifier())->set(state);
}

// The entry must hold an edit record, which is read without a check. The default title is for a
// record without a spectrum; otherwise the trimmed name is used, so "  A " is shown as "A".
void EditMindmapInitNotifier::raiseConflict(const LocalCacheEntry& entry, std::int64_t spectrumId,
                                            std::int64_t cloudVersion, const QString& editorSessionId) const {
    const auto& spectrum = entry.editSpectrum->spectrum();
    const QString name = spectrum ? spectrum->spectrumName().trimmed() : QString();
    ref().read(mindmapVersionConflictProvider.notifier())
        ->set(MindmapVersionConflict{.spectrumId = spectrumId,
                                     .localVersion = entry.spectrumVersion,
                                     .cloudVersion = cloudVersion,
                                     .editorSessionId = editorSessionId,
                                     .title = spectrum ? name : QStringLiteral("题谱")});
}

// Needs a finished load: while there is no value or no record it throws instead of returning an
// empty id.
protocol::Uuid readEditSpectrumOwnerId(platform::state::Container& container) {
    const auto value = container.read(editMindmapInitProvider);
    const auto* loaded = value.valueOrNull();
    if (!loaded || !loaded->record) throw platform::StateError(QStringLiteral("editMindmapInitProvider has no value"));
    return loaded->record->ownerId();
}

}  // namespace editor
