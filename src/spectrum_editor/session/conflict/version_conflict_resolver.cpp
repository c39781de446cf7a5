/*
 * Settles a conflict between the cached draft and the server's version. The dialog's choice picks
 * a resolver method, which fetches the cloud copy and then rewrites the cache entry; after that
 * the conflict is cleared and the editor reloaded. The fetch comes before the cache write in each
 * path, so a failed fetch leaves the cached draft as it was. Errors travel as exceptions up to
 * resolveVersionConflictChoice, which turns them into a toast.
 */
#include "spectrum_editor/session/conflict/version_conflict_resolver.h"

#include "app/dialogs/page_context.h"
#include "app/state/client_provider.h"
#include "platform/async/clock.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/helpers/backup_timestamp.h"
#include "spectrum_editor/session/loading/edit_mindmap_init_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/server/session_calls.h"

namespace editor {

QCoro::Task<EditSpectrumPtr> VersionConflictResolver::fetchCloudCopy(QString editorSessionId, std::int64_t spectrumId) {
    auto copy = co_await calls::findEditSpectrumNodes(client_, spectrumId, editorSessionId);
    // A null reply must stop here: the callers write this copy to the cache as the baseline and
    // read its fields.
    if (!copy)
        throw platform::StateError(
            QStringLiteral("findEditSpectrumNodes returned null for spectrumId=%1").arg(spectrumId));
    co_return copy;
}

// Returns the same pointer when there is no spectrum to stamp or the version already matches;
// otherwise a copy is made, because records are immutable. A draft on version 5 with cloud version
// 7 comes back as a copy on 7, its other fields unchanged.
EditSpectrumPtr draftOnVersion(const EditSpectrumPtr& draft, std::int64_t version) {
    if (!draft->spectrum() || draft->spectrum()->spectrumVersion() == version) return draft;
    return draft->copyWith({.spectrum = draft->spectrum()->copyWith({.spectrumVersion = version})});
}

QCoro::Task<> VersionConflictResolver::rebaseOnCloud(LocalCacheEntry entry, EditSpectrumPtr cloudCopy,
                                                     std::int64_t cloudVersion, std::int64_t spectrumId) {
    // The draft now stands on the cloud version, its own spectrum's version
    // included: the sync sends that one, and the old one would be refused as
    // stale after every reload.
    co_await cache_.write(draftOnVersion(entry.editSpectrum, cloudVersion), cloudCopy, spectrumId, cloudVersion,
                          entry.pendingNodeIds);
}

QCoro::Task<EditSpectrumPtr> VersionConflictResolver::keepLocal(QString editorSessionId, LocalCacheEntry entry,
                                                                std::int64_t cloudVersion, std::int64_t spectrumId) {
    auto cloud = co_await fetchCloudCopy(editorSessionId, spectrumId);
    co_await rebaseOnCloud(entry, cloud, cloudVersion, spectrumId);
    // rebaseOnCloud took its own copy of the entry, so the draft is still intact here and is
    // stamped again to match what was cached.
    co_return draftOnVersion(entry.editSpectrum, cloudVersion);
}

QCoro::Task<EditSpectrumPtr> VersionConflictResolver::overwriteWithCloud(QString editorSessionId,
                                                                         std::int64_t spectrumId) {
    auto cloud = co_await fetchCloudCopy(editorSessionId, spectrumId);
    const auto version = cloud->spectrum() ? cloud->spectrum()->spectrumVersion() : std::nullopt;
    // The cloud copy serves as both draft and baseline, and the pending ids are empty, so no local
    // change remains to be sent. The version stays unset when the copy has no spectrum.
    co_await cache_.write(cloud, cloud, spectrumId, version, {});
    co_return cloud;
}

QCoro::Task<ArchivedCloudCopy> VersionConflictResolver::archiveCloudAndKeepLocal(QString editorSessionId,
                                                                               LocalCacheEntry entry,
                                                                               std::int64_t cloudVersion,
                                                                               std::int64_t spectrumId) {
    (void)co_await calls::getEditSpectrumVersion(client_, spectrumId);
    auto cloud = co_await fetchCloudCopy(editorSessionId, spectrumId);
    const auto& draftSpectrum = entry.editSpectrum->spectrum();
    // A missing spectrum and a blank name both end up as an empty string, which selects the
    // default title below.
    const QString trimmed = draftSpectrum ? draftSpectrum->spectrumName().trimmed() : QString();
    const QString name = (trimmed.isEmpty() ? QStringLiteral("题谱") : trimmed) + QStringLiteral(" 升版前备份 ") +
                         backupTimestamp(platform::async::clock().currentDateTime());
    // The server copy is made before the cache is rebased: if the call throws, the cache still
    // holds the old draft and versions, and the choice can be made again.
    const auto copy = co_await calls::copySpectrum(client_, spectrumId, name,
                                                   draftSpectrum ? draftSpectrum->description() : QString());
    co_await rebaseOnCloud(entry, cloud, cloudVersion, spectrumId);
    std::optional<std::int64_t> id;
    // The reply's own spectrumId wins, then the id of the spectrum inside it. With neither, the id
    // stays empty and the toast shows the name alone.
    if (copy) id = copy->spectrumId() ? copy->spectrumId() : copy->spectrum() ? copy->spectrum()->id() : std::nullopt;
    co_return ArchivedCloudCopy{id, name};
}

QCoro::Task<LocalCacheEntry> readCacheEntryOrThrow(std::int64_t spectrumId) {
    auto entry = co_await MindmapLocalCacheStore().read(spectrumId);
    if (!entry) throw platform::StateError(QStringLiteral("local cache missing for spectrumId=%1").arg(spectrumId));
    co_return std::move(*entry);
}

QCoro::Task<> clearConflictAndReload(platform::state::Container& container) {
    // Cleared before the load, because the load is what reports conflicts: clearing afterwards
    // would wipe one it had just found.
    container.read(mindmapVersionConflictProvider.notifier())->set(std::nullopt);
    (void)co_await container.read(editMindmapInitProvider.notifier())->load(false);
}

QCoro::Task<> resolveVersionConflictChoice(MindmapVersionConflictChoice choice, MindmapVersionConflict conflict,
                                           std::shared_ptr<app::dialogs::PageContext> page,
                                           std::function<void()> closeDialog, std::function<void()> done,
                                           platform::state::Container& container, std::shared_ptr<bool> busy) {
    // The flag is shared between calls, and no co_await lies between this test and setting it, so
    // a second press on the same thread cannot slip in while the first is suspended.
    if (*busy) co_return;
    *busy = true;
    // The page may be hidden while a co_await is suspended, so this is asked again before each use
    // instead of being stored once.
    const auto shown = [&] { return page && page->isShown(); };
    std::optional<QString> failure;
    try {
        VersionConflictResolver resolver(*container.read(app::state::clientProvider));
        std::optional<ArchivedCloudCopy> archived;
        switch (choice) {
        case MindmapVersionConflictChoice::keepLocal: {
            // The entry is read when the choice is carried out, so it holds the draft as cached
            // now; the conflict record carries no draft. Overwriting needs no entry and so works
            // without one.
            auto entry = co_await readCacheEntryOrThrow(conflict.spectrumId);
            (void)co_await resolver.keepLocal(conflict.editorSessionId, std::move(entry), conflict.cloudVersion,
                                              conflict.spectrumId);
            break;
        }
        case MindmapVersionConflictChoice::overwriteCloud:
            (void)co_await resolver.overwriteWithCloud(conflict.editorSessionId, conflict.spectrumId);
            break;
        case MindmapVersionConflictChoice::keepBoth: {
            auto entry = co_await readCacheEntryOrThrow(conflict.spectrumId);
            archived = co_await resolver.archiveCloudAndKeepLocal(conflict.editorSessionId, std::move(entry),
                                                                 conflict.cloudVersion, conflict.spectrumId);
            break;
        }
        }
        // Reached once the cache has been rewritten. A throw in the switch skips it, so the
        // conflict stays set and the dialog open.
        co_await clearConflictAndReload(container);
        if (archived && shown()) {
            QString text = QStringLiteral("已归档云端副本：") + archived->name;
            if (archived->id) text += QStringLiteral("（id=%1）").arg(*archived->id);
            page->toast(text);
        }
        container.invalidate(editMindmapProvider);
        if (shown() && closeDialog) closeDialog();
        // Unlike the toast and the close, this runs even when the page is no longer shown.
        if (done) done();
    } catch (const platform::Failure& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure && shown()) page->toast(QStringLiteral("处理失败：") + *failure);
    *busy = false;
}

}  // namespace editor
