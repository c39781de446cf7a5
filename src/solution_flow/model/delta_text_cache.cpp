/*
 * Answers questions about stored texts, such as whether they are blank, show text or name clues,
 * from a summary worked out once per text. Each public method settles a missing or blank text
 * first, then finds the text's entry and reads its summary, which is filled on first use. Entries
 * are shared between the cache of one call and two maps per thread, so a summary made in one call
 * serves later calls on that thread.
 */
#include "solution_flow/model/delta_text_cache.h"

#include "content/format/proposition_embeds.h"
#include "content/format/stored_json.h"
#include "solution_flow/model/delta_ops_view.h"
#include "solution_flow/model/stored_delta.h"

#include <utility>

namespace solution_flow::model {

namespace format = content::format;

namespace {

// QString::trimmed().isEmpty() without the copy.
bool allSpace(QStringView text) {
    for (const QChar c : text)
        if (!c.isSpace()) return false;
    return true;
}

}  // namespace

std::shared_ptr<DeltaTextCache::Entry> DeltaTextCache::keptEntryOf(const QString& text) {
    // Two generations: an entry not read since the newer one filled up is
    // let go with the older, which bounds what a thread keeps.
    constexpr std::size_t kGeneration = 8192;
    using Kept = std::unordered_map<const QChar*, std::shared_ptr<Entry>>;
    // Being per thread, the maps and the entries in them are filled without a lock. A cache must
    // therefore stay on the thread that uses it.
    thread_local Kept newer;
    thread_local Kept older;
    if (const auto at = newer.find(text.constData()); at != newer.end()) return at->second;
    std::shared_ptr<Entry> entry;
    if (const auto at = older.find(text.constData()); at != older.end()) {
        // An entry found in the older map moves to the newer one and so survives the next
        // turnover.
        entry = std::move(at->second);
        older.erase(at);
    } else {
        entry = std::make_shared<Entry>();
        entry->text = text;
        entry->blank = allSpace(text);
    }
    // At 8192 entries the newer map replaces the older one, so a thread keeps at most 16384.
    // Entries dropped here live on while a running cache still shares them.
    if (newer.size() >= kGeneration) older = std::exchange(newer, Kept());
    newer.emplace(text.constData(), entry);
    return entry;
}

DeltaTextCache::Entry& DeltaTextCache::entryOf(const QString& text) {
    // One lookup both finds and reserves the place; a new place holds a null pointer until the
    // next line fills it.
    auto [at, inserted] = entries_.try_emplace(text.constData());
    if (inserted) at->second = keptEntryOf(text);
    return *at->second;
}

const DeltaTextCache::Summary& DeltaTextCache::summaryOf(Entry& entry) {
    if (entry.summary) return *entry.summary;
    // Stored before the text is read, so a text without ops keeps a summary with every flag false
    // and is not read again.
    entry.summary = Summary{};
    Summary& summary = *entry.summary;
    const DeltaOpsView view = deltaOpsViewOfText(entry.text);
    if (!view.hasOps) return summary;
    summary.hasOps = true;
    // These two hold until an op disproves them. An empty list therefore counts as an insert list
    // and as blank, and shows no text.
    summary.insertOpList = true;
    summary.blankOps = true;
    bool retainOrDelete = false;
    for (const auto& op : view.ops) {
        if (!op.object) {
            summary.insertOpList = false;
            summary.blankOps = false;
            continue;
        }
        retainOrDelete = retainOrDelete || op.retainOrDelete;
        switch (op.insert) {
        case DeltaOpView::Insert::absent: summary.insertOpList = false; break;
        // A null insert shows text yet leaves blankOps standing, so for [{"insert": null}] both
        // isBlank and hasPlainText are true.
        case DeltaOpView::Insert::null: summary.opsShowText = true; break;
        case DeltaOpView::Insert::text:
            // Line breaks are blanks too: text that shows nothing is blank.
            if (op.blankText) break;
            summary.opsShowText = true;
            summary.blankOps = false;
            break;
        case DeltaOpView::Insert::embed: {
            // Every embed shows a marker.
            summary.opsShowText = true;
            summary.blankOps = false;
            std::optional<Uuid> id;
            if (op.directPayload) {
                id = idOfPayloadText(*op.directPayload);
            } else if (const Json* direct = format::member(*op.embed, "proposition"); direct && direct->is_string()) {
                id = idOfPayload(*direct);
            } else if (const auto payload = format::propositionPayloadOfEmbed(*op.embed)) {
                id = idOfPayload(*payload);
            }
            if (id) summary.ids.push_back(*id);
            break;
        }
        }
    }
    // Delta::fromJson refuses an insert that also holds a retain or a
    // delete: such a list is no document.
    summary.document = summary.insertOpList && !retainOrDelete;
    return summary;
}

std::optional<Uuid> DeltaTextCache::idOfPayload(const Json& payload) {
    if (payload.is_string()) return idOfPayloadText(*format::textOf(payload));
    return parseUuidOrNone(format::propositionIdOfEmbedValue(payload).value_or(QString()));
}

std::optional<Uuid> DeltaTextCache::idOfPayloadText(const QString& payload) {
    const auto at = payloadIds_.constFind(payload);
    // A payload without an id is stored as none and found here too, so it is not parsed again.
    if (at != payloadIds_.constEnd()) return *at;
    const auto id = parseUuidOrNone(payloadPropositionId(payload).value_or(QString()));
    payloadIds_.insert(payload, id);
    return id;
}

const std::vector<Uuid>& DeltaTextCache::propositionIds(const std::optional<QString>& text) {
    // A shared empty list, so the method can return a reference on every path.
    static const std::vector<Uuid> none;
    if (!text) return none;
    Entry& entry = entryOf(*text);
    if (entry.blank) return none;
    // This key test runs before the summary is made: a text it rules out is not scanned for clues.
    // The answer stays in the entry for later calls.
    if (!entry.mayHoldClue) entry.mayHoldClue = mayHoldJsonKey(*text, QLatin1String("proposition"));
    if (!*entry.mayHoldClue) return none;
    return summaryOf(entry).ids;
}

bool DeltaTextCache::hasPlainText(const std::optional<QString>& text) {
    if (!text) return false;
    Entry& entry = entryOf(*text);
    if (entry.blank) return false;
    const Summary& summary = summaryOf(entry);
    if (!summary.hasOps || !summary.insertOpList) return true;  // its own plain text
    return summary.opsShowText;
}

bool DeltaTextCache::isBlank(const std::optional<QString>& text) {
    if (!text) return true;
    Entry& entry = entryOf(*text);
    if (entry.blank) return true;
    const Summary& summary = summaryOf(entry);
    return summary.hasOps && summary.blankOps;
}

bool DeltaTextCache::showsText(const std::optional<QString>& text) {
    if (!text) return false;
    Entry& entry = entryOf(*text);
    if (entry.blank) return false;
    const Summary& summary = summaryOf(entry);
    // Legacy plain text takes the one reader that turns it into a document.
    if (!summary.hasOps || !summary.insertOpList) return nonBlankCanonicalDeltaJson(text).has_value();
    // A list of inserts in which one op also retains or deletes is no document, so it shows
    // nothing here even when hasPlainText is true for it.
    return summary.document && summary.opsShowText;
}

}  // namespace solution_flow::model
