/*
 * Computes the change that turns one document into another, working on a flattened copy of each.
 * Delta::diff flattens both documents with one shared set of embed numbers, elementRuns compares
 * them first by token and then by element, and the resulting runs are replayed over the original
 * ops. The runs count elements while the ops count UTF-16 units, so the replay converts each run
 * through the stored widths. Attributes play no part in the matching; they are compared only where
 * the content was found equal.
 */
#include "platform/richtext/delta.h"

#include "platform/core/failure.h"
#include "platform/richtext/attribute_map.h"
#include "platform/richtext/json_equivalence.h"
#include "platform/richtext/op_iterator.h"
#include "platform/text/anchored_diff.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::richtext {

namespace {

using platform::text::EditKind;
using platform::text::EditRun;

// Code points and lone UTF-16 units stay below this; embeds are numbered
// above it, so that a surrogate pair is one element and is never split.
constexpr char32_t kFirstEmbed = 0x200000;

// A document as a sequence of elements (code points, embeds) with the UTF-16
// width of each, and cut into tokens: one per line (through its "\n") and
// one per embed.
struct Flattened {
    std::u32string elements;
    std::vector<std::uint8_t> widths;
    // Strictly increasing after the leading 0, so no token is empty. The text "ab\n", an embed and
    // the text "c" give 0, 3, 4, 5: three tokens. An empty document gives just 0 and has no
    // tokens.
    std::vector<std::size_t> tokenStarts;  // element index of each token, plus the end
};

// Numbers embeds by value up to key order. A change composed onto a
// document shares the embeds it left alone, so most are found by address.
class EmbedNumbers {
public:
    // Equal embeds get the number of the first one seen, and a new value takes the next free
    // number. The argument is built before the insertion, so the first embed gets 0x200000 and the
    // second distinct one 0x200001. Both maps hold pointers, so the embeds must stay in place
    // while the numbering is in use.
    char32_t numberOf(const Json& embed) {
        if (const auto known = byAddress_.find(&embed); known != byAddress_.end()) return known->second;
        const auto [it, added] = numbers_.try_emplace(&embed, kFirstEmbed + char32_t(numbers_.size()));
        byAddress_.emplace(&embed, it->second);
        return it->second;
    }

private:
    // Serves as both hash and equality of the map, so values that jsonEquivalent accepts must also
    // have the same jsonHash, or equal embeds would get different numbers.
    struct ByValue {
        std::size_t operator()(const Json* value) const { return jsonHash(*value); }
        bool operator()(const Json* a, const Json* b) const { return jsonEquivalent(*a, *b); }
    };
    std::unordered_map<const Json*, char32_t, ByValue, ByValue> numbers_;
    std::unordered_map<const Json*, char32_t> byAddress_;
};

Flattened flatten(const Delta& document, EmbedNumbers& embeds) {
    Flattened flat;
    const auto length = std::size_t(document.length());
    flat.elements.reserve(length);
    flat.widths.reserve(length);
    flat.tokenStarts.push_back(0);
    // Does nothing when no element was added since the last cut, so an embed right after a "\n",
    // or two embeds in a row, produce no empty token between them.
    auto endToken = [&] {
        if (flat.tokenStarts.back() != flat.elements.size()) flat.tokenStarts.push_back(flat.elements.size());
    };
    for (const auto& op : document.ops()) {
        if (op.isEmbed()) {
            endToken();
            flat.elements.push_back(embeds.numberOf(op.embed()));
            flat.widths.push_back(1);
            endToken();
            continue;
        }
        const QString& text = op.text();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar unit = text.at(i);
            // A pair becomes one element of width 2; a surrogate without its partner in the same
            // op's text falls through and stays an element of width 1.
            if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                flat.elements.push_back(QChar::surrogateToUcs4(unit, text.at(i + 1)));
                flat.widths.push_back(2);
                ++i;
            } else {
                flat.elements.push_back(unit.unicode());
                flat.widths.push_back(1);
                if (unit == QLatin1Char('\n')) endToken();
            }
        }
    }
    // Closes a last line that has no "\n", and supplies the end entry that the readers of
    // tokenStarts rely on.
    endToken();
    return flat;
}

// Tokens numbered by content; the keys view the flattened elements, which
// outlive the numbering.
std::vector<std::int64_t> tokenIds(const Flattened& flat,
                                   std::unordered_map<std::u32string_view, std::int64_t>& ids) {
    std::vector<std::int64_t> tokens;
    tokens.reserve(flat.tokenStarts.size());
    const std::u32string_view elements(flat.elements);
    for (std::size_t t = 0; t + 1 < flat.tokenStarts.size(); ++t) {
        const std::size_t from = flat.tokenStarts[t];
        const auto key = elements.substr(from, flat.tokenStarts[t + 1] - from);
        // The map is shared by both documents, so a line found in each gets the same id and
        // comparing ids replaces comparing text.
        const auto [it, added] = ids.try_emplace(key, std::int64_t(ids.size()));
        tokens.push_back(it->second);
    }
    return tokens;
}

// Runs over elements: lines are matched first, then each stretch of changed
// lines is compared element by element.
std::vector<EditRun> elementRuns(const Flattened& a, const Flattened& b) {
    std::unordered_map<std::u32string_view, std::int64_t> ids;
    ids.reserve(a.tokenStarts.size() + b.tokenStarts.size());
    const auto tokensA = tokenIds(a, ids);
    const auto tokensB = tokenIds(b, ids);
    const auto tokenRuns = platform::text::anchoredDiff(tokensA, tokensB);

    std::vector<EditRun> runs;
    auto append = [&](EditKind kind, std::ptrdiff_t length) {
        platform::text::detail::appendRun(runs, kind, length);
    };
    std::size_t ta = 0;
    std::size_t tb = 0;
    std::size_t changedFromA = 0;
    std::size_t changedFromB = 0;
    bool inChange = false;
    // Compares the collected change element by element. The token ranges are half-open, from
    // changedFromA to ta and from changedFromB to tb; the end entry in tokenStarts keeps the
    // lookup valid when ta or tb is one past the last token.
    auto flushChange = [&] {
        if (!inChange) return;
        inChange = false;
        const std::size_t fromA = a.tokenStarts[changedFromA];
        const std::size_t fromB = b.tokenStarts[changedFromB];
        const std::size_t toA = a.tokenStarts[ta];
        const std::size_t toB = b.tokenStarts[tb];
        const char32_t* partA = a.elements.data() + fromA;
        const char32_t* partB = b.elements.data() + fromB;
        const auto inner = platform::text::myersDiff(
            partA, std::ptrdiff_t(toA - fromA), partB, std::ptrdiff_t(toB - fromB), {},
            [](char32_t x, char32_t y) { return x == y; });
        for (const auto& run : inner) append(run.kind, run.length);
    };
    // Neighbouring remove and insert runs are gathered into one change. For "foo\nbar\n" against
    // "foo\nbaz\n" the first line is an equal run of 4 elements, and then "bar\n" is compared with
    // "baz\n", so only "r" and "z" end up changed.
    for (const auto& run : tokenRuns) {
        if (run.kind == EditKind::equal) {
            // Must come before ta and tb advance, because flushChange reads them as the end of the
            // change.
            flushChange();
            const std::size_t fromA = a.tokenStarts[ta];
            ta += std::size_t(run.length);
            tb += std::size_t(run.length);
            append(EditKind::equal, std::ptrdiff_t(a.tokenStarts[ta] - fromA));
            continue;
        }
        if (!inChange) {
            inChange = true;
            changedFromA = ta;
            changedFromB = tb;
        }
        if (run.kind == EditKind::remove) ta += std::size_t(run.length);
        else tb += std::size_t(run.length);
    }
    // A change that reaches the end of the documents has no equal run after it to flush it.
    flushChange();
    return runs;
}

}  // namespace

Delta Delta::diff(const Delta& other) const {
    if (!isDocument() || !other.isDocument())
        throw platform::ArgumentError(QStringLiteral("diff needs two documents (inserts only)"));
    // One instance for both documents: embed numbers are comparable only within the same
    // numbering.
    EmbedNumbers embeds;
    const Flattened a = flatten(*this, embeds);
    const Flattened b = flatten(other, embeds);

    OpIterator thisIter(ops_);
    OpIterator otherIter(other.ops_);
    Delta result;
    std::size_t elementA = 0;
    std::size_t elementB = 0;
    // Converts a count of elements to UTF-16 units and moves the element cursor past them. A
    // single element of width 2 yields 2 units.
    auto unitsOf = [](const Flattened& flat, std::size_t& element, std::ptrdiff_t count) {
        qint64 units = 0;
        for (std::ptrdiff_t i = 0; i < count; ++i) units += flat.widths[element++];
        return units;
    };
    for (const auto& run : elementRuns(a, b)) {
        switch (run.kind) {
        case EditKind::insert: {
            qint64 length = unitsOf(b, elementB, run.length);
            // An inserted run may cross several ops of the other document, so it is taken piece by
            // piece and each piece keeps its own attributes.
            while (length > 0) {
                Op piece = otherIter.next(length);
                length -= piece.length();
                result.push(std::move(piece));
            }
            break;
        }
        case EditKind::remove: {
            const qint64 length = unitsOf(a, elementA, run.length);
            thisIter.skip(length);
            result.remove(length);
            break;
        }
        case EditKind::equal: {
            qint64 length = unitsOf(a, elementA, run.length);
            // Equal elements have equal widths, so the length measured in the first document holds
            // for the second and its cursor can simply jump ahead.
            elementB += std::size_t(run.length);
            while (length > 0) {
                // The step ends at the nearest op boundary on either side, so each piece has one
                // set of attributes. With 5 units left in one op, 3 in the other and 8 in the run,
                // the step is 3.
                const qint64 step = std::min({thisIter.peekLength(), otherIter.peekLength(), length});
                const Op thisOp = thisIter.next(step);
                Op otherOp = otherIter.next(step);
                // Embeds sharing the same stored value are recognised by pointer before the
                // costlier comparison by value.
                const bool sameContent =
                    thisOp.isText() == otherOp.isText() &&
                    (thisOp.isText() ? thisOp.text() == otherOp.text()
                                     : thisOp.embed_ == otherOp.embed_ || jsonEquivalent(thisOp.embed(), otherOp.embed()));
                if (sameContent) {
                    // Attributes that share storage need no comparison; otherwise the retain
                    // carries the difference between the two sets.
                    if (thisOp.attributes_ == otherOp.attributes_) result.retain(step);
                    else result.retain(step, attributes::diff(thisOp.attributes(), otherOp.attributes()));
                } else {
                    result.push(std::move(otherOp));
                    result.remove(step);
                }
                length -= step;
            }
            break;
        }
        }
    }
    return result.chop();
}

}  // namespace platform::richtext
