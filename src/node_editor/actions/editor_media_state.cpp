/*
 * Keeps the uploads and index entries of inserted media, tied together by embed UUID. They arrive
 * in pairs through add, referencedBy picks the pairs that a flow still embeds, and addMediaBatch
 * passes such a batch to callbacks. Selecting changes nothing here, so the same media are returned
 * again until their ids are marked as handed on or removed.
 */
#include "node_editor/actions/editor_media_state.h"

#include "content/records/media_embed_keys.h"

namespace node_editor::actions {

using namespace protocol::models;

void EditorMediaState::add(content::media::PendingMediaUpload upload, Ptr<CosIndex> entry) {
    uploads_.push_back(std::move(upload));
    indexEntries_.push_back(std::move(entry));
}

ReferencedMedia EditorMediaState::referencedBy(const SolutionFlow& flow) const {
    // Nothing inserted, nothing to find: a persist of a large flow skips
    // reading every delta of it.
    if (uploads_.empty() && indexEntries_.empty()) return {};
    const QSet<QString> keys = content::records::customEmbedKeysOfFlow(flow);
    ReferencedMedia referenced;
    QSet<QString> ids;
    for (const auto& upload : uploads_) {
        // With uploads a, b and c, a flow that embeds a and b, and b already handed on, only a is
        // chosen.
        if (!keys.contains(upload.embedUuid) || handedOn_.contains(upload.embedUuid)) continue;
        referenced.uploads.push_back(upload);
        ids.insert(upload.embedUuid);
    }
    // Entries are matched against the chosen ids, not the flow's keys, so an entry is left out
    // whenever its upload was.
    for (const auto& entry : indexEntries_)
        if (ids.contains(entry->stringUuidKey())) referenced.indexEntries.push_back(entry);
    return referenced;
}

void EditorMediaState::markHandedOn(const QStringList& embedIds) {
    for (const auto& id : embedIds)
        if (const QString trimmed = id.trimmed(); !trimmed.isEmpty()) handedOn_.insert(trimmed);
}

void EditorMediaState::removeEmbed(const QString& embedUuid) {
    // Both lists are cleared of the id, so no entry stays behind without its upload.
    std::erase_if(uploads_, [&](const auto& upload) { return upload.embedUuid == embedUuid; });
    std::erase_if(indexEntries_, [&](const auto& entry) { return entry->stringUuidKey() == embedUuid; });
}

void EditorMediaState::clearInserted() {
    uploads_.clear();
    indexEntries_.clear();
}

void EditorMediaState::clearAll() {
    clearInserted();
    handedOn_.clear();
}

void addMediaBatch(const std::function<void(const CosIndexList&)>& onMediaIndex, const ReferencedMedia& batch,
                   const std::function<void(const content::media::PendingMediaUpload&)>& addUpload) {
    for (const auto& upload : batch.uploads) addUpload(upload);
    if (!batch.indexEntries.empty()) onMediaIndex(batch.indexEntries);
}

}  // namespace node_editor::actions
