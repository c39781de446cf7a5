/*
 * Works on plain lists of draft entries: finds an entry by id, turns an index or a stored
 * selection into a position, and rebuilds the list after a reorder. Nothing here keeps state or
 * changes its input, so the notifiers can work on a snapshot and publish the result when they are
 * ready. It also recognises the server's conflict answer and words the error for an unknown id.
 */
#include "library/state/spectrum_list_functions.h"

#include "protocol/error_record_failure.h"
#include "protocol/models/errors_invites.h"

#include <QStringList>

#include <algorithm>
#include <map>

namespace library::state {

std::optional<std::int64_t> entryIdOf(const SpectrumEntry& entry) {
    if (!entry) return std::nullopt;
    if (entry->spectrumId()) return entry->spectrumId();
    return entry->spectrum() ? entry->spectrum()->id() : std::nullopt;
}

std::vector<models::Ptr<models::AuthorSpectrumIndexItem>> sortAuthorSpectrumIndex(
    const std::vector<models::Ptr<models::AuthorSpectrumIndexItem>>& items) {
    std::vector<models::Ptr<models::AuthorSpectrumIndexItem>> drafts;
    for (const auto& item : items)
        if (item && item->isPublished() == false) drafts.push_back(item);
    std::stable_sort(drafts.begin(), drafts.end(), [](const auto& a, const auto& b) {
        return a->displayOrder().value_or(0) < b->displayOrder().value_or(0);
    });
    return drafts;
}

// A length below 1 gives 0, which is no valid position, so callers test for an empty list before
// indexing. With length 3, -2 gives 0 and 7 gives 2.
int clampIndex(int index, int length) { return length < 1 ? 0 : std::clamp(index, 0, length - 1); }

// The first match wins. A nullopt id would match the first entry that has no id, which is why the
// callers test that an id is set before asking.
int indexOfSpectrumId(const std::vector<SpectrumEntry>& list, std::optional<std::int64_t> id) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (entryIdOf(list[i]) == id) return int(i);
    return -1;
}

std::optional<std::int64_t> spectrumIdAt(const std::vector<SpectrumEntry>& list, int index) {
    if (list.empty()) return std::nullopt;
    return entryIdOf(list[std::size_t(clampIndex(index, int(list.size())))]);
}

// The id goes before the index, so the selection follows a draft that moved. With ids 7, 8, 9 and
// a selection of (8, 0) the result is 1; without 8 in the list the index counts, giving 0.
int resolveSelectedSpectrumIndex(const std::vector<SpectrumEntry>& list, const SpectrumSelectionState& selection) {
    if (list.empty()) return 0;
    if (selection.selectedSpectrumId) {
        if (const int found = indexOfSpectrumId(list, selection.selectedSpectrumId); found >= 0) return found;
    }
    return clampIndex(selection.index, int(list.size()));
}

models::Ptr<models::Spectrum> findSpectrumInList(const std::vector<SpectrumEntry>& list, std::int64_t id) {
    for (const auto& entry : list)
        if (entry && entry->spectrum() && entry->spectrum()->id() == id) return entry->spectrum();
    return nullptr;
}

std::vector<SpectrumEntry> applyServerOrder(const std::vector<SpectrumEntry>& current,
                                            const std::vector<std::int64_t>& order) {
    std::map<std::int64_t, SpectrumEntry> byId;
    // Entries without an id cannot be named by the server's order and so drop out; of two entries
    // with one id the later is kept.
    for (const auto& entry : current)
        if (const auto id = entryIdOf(entry)) byId[*id] = entry;
    std::vector<SpectrumEntry> next;
    for (const auto id : order) {
        const auto found = byId.find(id);
        if (found == byId.end()) continue;
        // The position counts the entries kept so far, so a skipped id leaves no gap: entries 1,
        // 2, 3 and the order 3, 9, 1 give 3 at 0 and 1 at 1.
        auto copy = found->second->copyWith({.displayOrder = std::int64_t(next.size())});
        next.push_back(std::move(copy));
    }
    return next;
}

// The error type alone is not enough: the message is compared word for word, so the constant must
// stay equal to the server's text, or a conflict is reported as a plain failure.
bool isDraftOrderConflict(const std::exception_ptr& error) {
    const auto server = protocol::errorRecordOf<models::ServerException>(error);
    return server && server->errorType() == models::ErrorType::InvalidOperationError &&
           server->message() == QString::fromUtf8(kDraftOrderConflictMessage);
}

QString unknownSpectrumIdMessage(std::int64_t id, const std::vector<SpectrumEntry>& list) {
    QStringList ids;
    int withoutId = 0;
    for (const auto& entry : list) {
        if (const auto entryId = entryIdOf(entry)) {
            ids << QString::number(*entryId);
        } else {
            ++withoutId;
        }
    }
    QString shown;
    // Long lists are cut to the first and last ten ids: 30 ids show ten, then "10 more", then ten.
    if (ids.size() <= 25) {
        shown = u'[' + ids.join(QStringLiteral(", ")) + u']';
    } else {
        shown = u'[' + ids.mid(0, 10).join(QStringLiteral(", ")) + QStringLiteral(", ... ") +
                QString::number(ids.size() - 20) + QStringLiteral(" more, ") +
                ids.mid(ids.size() - 10).join(QStringLiteral(", ")) + u']';
    }
    return QStringLiteral("updateSpectrumById: spectrumId %1 not in current list (可能 list 已 stale / 并发删除 / 入参 id 错); "
                          "current ids = %2 (total %3, null id count = %4)")
        .arg(id)
        .arg(shown)
        .arg(list.size())
        .arg(withoutId);
}

}  // namespace library::state
