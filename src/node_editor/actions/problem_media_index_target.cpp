/*
 * Changes a problem's media index by taking a copy of the list, editing it and publishing the
 * whole list back through the target. Removing and merging do nothing on a target that is not
 * loaded, while adding throws. A separate function condenses a problem's pending uploads into a
 * comparable text.
 */
#include "node_editor/actions/problem_media_index_target.h"

#include "node_editor/actions/problem_media_urls.h"
#include "platform/core/failure.h"

#include <QStringList>

#include <algorithm>

namespace node_editor::actions {

std::map<QString, QString> ProblemMediaIndexTarget::mediaOwners() const {
    return cosReferenceOwners(contentDocument().value_or(QString()));
}

// Does not look for an entry with the same key; mergeCosIndexesOfProblem is the one that replaces.
void addMediaIndex(ProblemMediaIndexTarget& target, protocol::models::Ptr<protocol::models::CosIndex> entry) {
    if (!target.isLoaded())
        throw platform::StateError(QStringLiteral("A media reference was added to a problem that is not loaded."));
    auto index = target.mediaIndex();
    index.push_back(std::move(entry));
    target.publishMediaIndex(std::move(index));
}

void removeCosIndexesOfProblem(ProblemMediaIndexTarget& target, const QSet<QString>& keys) {
    if (!target.isLoaded() || keys.isEmpty()) return;
    const auto index = target.mediaIndex();
    CosIndexList kept;
    for (const auto& entry : index)
        if (!keys.contains(entry->stringUuidKey())) kept.push_back(entry);
    // Filtering can only shorten the list, so equal sizes mean no key matched and nothing needs
    // publishing.
    if (kept.size() < index.size()) target.publishMediaIndex(std::move(kept));
}

void mergeCosIndexesOfProblem(ProblemMediaIndexTarget& target, const CosIndexList& list) {
    if (!target.isLoaded() || list.empty()) return;
    auto merged = target.mediaIndex();
    for (const auto& entry : list) {
        // The search covers entries appended earlier in this loop, so for a key given twice the
        // last one wins: held [A] merged with [B1, B2] of one key gives [A, B2].
        const auto found = std::find_if(merged.begin(), merged.end(), [&](const auto& held) {
            return held->stringUuidKey() == entry->stringUuidKey();
        });
        if (found != merged.end())
            *found = entry;
        else
            merged.push_back(entry);
    }
    target.publishMediaIndex(std::move(merged));
}

QString pendingUploadSignature(const std::vector<content::media::PendingMediaUpload>& uploads,
                               const std::optional<protocol::Uuid>& contentId, const std::optional<QString>& tempId) {
    QStringList parts;
    for (const auto& upload : uploads) {
        // Without the leading test two empty optionals would compare equal, and an upload with no
        // content id would match a problem that has none.
        const bool byId = contentId && upload.problemContentId == contentId;
        const bool byTemp = tempId && upload.problemContentTempId == tempId;
        if (!byId && !byTemp) continue;
        parts << upload.embedUuid + u':' + content::media::pendingMediaStatusName(upload.status) + u':' +
                     (upload.problemContentId ? upload.problemContentId->toString() : QStringLiteral("null"));
    }
    // Sorting makes the signature independent of the order in which the uploads are listed.
    parts.sort();
    return parts.join(u'|');
}

}  // namespace node_editor::actions
