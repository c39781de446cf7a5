#pragma once

#include "solution_flow/model/flow_records.h"

#include <QHash>
#include <QString>

#include <memory>
#include <memory_resource>
#include <optional>
#include <unordered_map>
#include <vector>

// The stored texts one call reads, each decoded once. A check walks the same
// texts in several passes (references, labels, requirements) and over the
// collapsed and the input flow, which share their records; keying by the
// text's buffer finds them again without comparing or re-parsing. What the
// passes ask of a text is worked out when it is first read (scanned in
// place where it can be, see delta_ops_view.h), so a large flow never holds
// all of its texts decoded. The cache holds a copy of every text it saw, so no buffer can be
// freed and reused while it lives. It lives for one call; never keep one
// across edits.
//
// What was worked out for a text also outlives the call, per thread, for the
// texts read lately: a keystroke changes one field, and the checks that run
// after it read every other text of the flow again. Each kept entry holds
// its text, so its buffer is never reused for another; an edited text is a
// new buffer and a new entry.
namespace solution_flow::model {

class DeltaTextCache {
public:
    // The clue ids of the text's clue embeds, in op order, repeats kept;
    // embeds whose id is no UUID are left out.
    [[nodiscard]] const std::vector<Uuid>& propositionIds(const std::optional<QString>& text);
    // deltaJsonToPlainText of the text, trimmed, is not empty (a text that
    // is no list of insert ops is its own plain text).
    [[nodiscard]] bool hasPlainText(const std::optional<QString>& text);
    // isBlankDeltaJson of the text.
    [[nodiscard]] bool isBlank(const std::optional<QString>& text);
    // nonBlankCanonicalDeltaJson of the text is there: read as a document,
    // it shows text.
    [[nodiscard]] bool showsText(const std::optional<QString>& text);

private:
    // What the passes ask of one text that is not blank once trimmed.
    struct Summary {
        bool hasOps = false;        // a list, or an object whose "ops" is one
        bool insertOpList = false;  // every op an object with "insert"
        bool document = false;      // and none also holding a retain or a delete
        bool blankOps = false;      // isBlankDeltaOps
        bool opsShowText = false;   // an embed, or text beyond blanks
        std::vector<Uuid> ids;
    };
    struct Entry {
        QString text;
        bool blank = false;                // empty once trimmed
        std::optional<bool> mayHoldClue;   // mayHoldJsonKey "proposition"
        std::optional<Summary> summary;    // once read
    };
    [[nodiscard]] Entry& entryOf(const QString& text);
    // The entry this thread keeps for the text's buffer, made when none.
    [[nodiscard]] static std::shared_ptr<Entry> keptEntryOf(const QString& text);
    [[nodiscard]] const Summary& summaryOf(Entry& entry);
    [[nodiscard]] std::optional<Uuid> idOfPayload(const Json& payload);
    [[nodiscard]] std::optional<Uuid> idOfPayloadText(const QString& payload);

    // The entries come from one arena freed with the cache: a check reads
    // hundreds of texts and frees them all at its end, which the general
    // heap serves far slower once it holds a large spectrum.
    std::pmr::monotonic_buffer_resource arena_;
    std::pmr::unordered_map<const QChar*, std::shared_ptr<Entry>> entries_{&arena_};
    // Every embed of one clue carries the same payload text: its id is read
    // once.
    QHash<QString, std::optional<Uuid>> payloadIds_;
};

}  // namespace solution_flow::model
