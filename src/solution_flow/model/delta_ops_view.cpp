/*
 * Builds the per-op view of a stored text in two ways: from JSON already decoded, or by walking
 * the characters in place without building a tree. deltaOpsViewOfText tries the walk first and
 * decodes only when it gives none. Inside the scanner a false from any step travels up through the
 * nested lambdas to scan or payloadId, which then return none, so a half-filled view never reaches
 * the caller. Both ways sort decoded embeds through setEmbed, which keeps their views equal.
 */
#include "solution_flow/model/delta_ops_view.h"

#include "content/format/proposition_embeds.h"
#include "content/format/stored_json.h"

#include <utility>

namespace solution_flow::model {

namespace format = content::format;

namespace {

// Well inside the reader's caps (512 levels, 1,000 keys an object): a text
// near them is left to the reader, which knows exactly where they lie.
constexpr int kScanDepth = 64;
constexpr int kScanKeys = 900;
// Longer numbers, and any exponent, may leave the 64-bit range or come out
// non-finite; the reader decides those.
constexpr int kScanNumberLength = 18;

// A direct clue embed alone keeps only its payload text; any other embed
// keeps its value.
void setEmbed(DeltaOpView& view, const Json& insert) {
    view.insert = DeltaOpView::Insert::embed;
    // A non-object, or an object with more keys, takes end() and so falls to the whole-value
    // branch. {"proposition": "x"} gives the payload "x", while {"proposition": "x", "w": 1} is
    // kept entire in embed.
    const auto direct = insert.is_object() && insert.size() == 1 ? insert.find("proposition") : insert.end();
    if (direct != insert.end() && direct->is_string())
        view.directPayload = *format::textOf(*direct);
    else
        view.embed = insert;
}

DeltaOpView viewOfOp(const Json& op) {
    DeltaOpView view;
    if (!op.is_object()) {
        view.object = false;
        return view;
    }
    // The presence of the key counts, whatever its value, so a null retain still sets the flag.
    // The scanner sets it on the key too, before it reads the value.
    view.retainOrDelete = op.contains("retain") || op.contains("delete");
    const Json* insert = format::member(op, "insert");
    if (!insert) return view;
    if (insert->is_null()) {
        view.insert = DeltaOpView::Insert::null;
    } else if (insert->is_string()) {
        view.insert = DeltaOpView::Insert::text;
        view.blankText = format::textOf(*insert)->trimmed().isEmpty();
    } else {
        // Numbers, booleans and lists end up here as well as objects. The scanner refuses those
        // three as inserts, so they take this path through the decoder.
        setEmbed(view, *insert);
    }
    return view;
}

// A strict JSON scanner over the UTF-16 text: it accepts only what the
// stored-format decoder accepts, and gives up (no view) on anything rarer
// than the editor's own output, leaving that to the decoder.
class Scanner {
public:
    // Holds pointers into the text's buffer, not a copy, so the text must outlive the scanner.
    // Reading moves the one position forward, so a scanner serves a single scan or payloadId call.
    explicit Scanner(const QString& text) : at_(text.constData()), end_(text.constData() + text.size()) {}

    std::optional<DeltaOpsView> scan() {
        DeltaOpsView view;
        skipSpace();
        if (peek() == u'[') {
            view.hasOps = true;
            if (!ops(view.ops)) return std::nullopt;
        } else if (peek() == u'{') {
            if (!wrapper(view)) return std::nullopt;
        } else {
            return std::nullopt;
        }
        skipSpace();
        // Only white space may follow the value: "[] x" is refused here although the list itself
        // was read without trouble.
        if (at_ != end_) return std::nullopt;
        return view;
    }

    // The "id" member of a clue embed's payload object: none to leave the
    // payload to the decoder, else the id's text when it is a string, or no
    // text when it is anything else or missing.
    std::optional<std::optional<QString>> payloadId() {
        std::optional<QString> id;
        bool seen = false;
        skipSpace();
        if (peek() != u'{') return std::nullopt;  // a payload encoded twice, among others
        const bool read = object(1, [&](QStringView key) {
            if (key != QLatin1String("id")) return value(2);
            if (std::exchange(seen, true)) return false;
            if (peek() != u'"') return value(2);
            QString text;
            if (!string(text)) return false;
            id = std::move(text);
            return true;
        });
        skipSpace();
        if (!read || at_ != end_) return std::nullopt;
        // Building in place keeps the outer optional filled when the id is empty. {"a": 1} thus
        // returns "read, no id", which payloadPropositionId answers with none at once, while an
        // empty outer optional sends the payload to the decoder.
        return std::optional<std::optional<QString>>(std::in_place, std::move(id));
    }

private:
    // Gives U+0000 at the end, so callers can switch on the result without a bounds check of their
    // own. take tests the end separately, so it cannot step past it.
    [[nodiscard]] char16_t peek() const { return at_ == end_ ? u'\0' : at_->unicode(); }
    bool take(char16_t c) {
        if (peek() != c || at_ == end_) return false;
        ++at_;
        return true;
    }
    // Skips just the four blanks JSON allows between tokens. QChar::isSpace would also pass
    // others, such as the ideographic space, and accept texts that are no JSON.
    void skipSpace() {
        while (at_ != end_) {
            const char16_t c = at_->unicode();
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') return;
            ++at_;
        }
    }
    // Does not look at what follows the word. "nullx" still fails, because the caller next expects
    // a comma, a closing bracket or the end of the text.
    bool literal(const char16_t* word) {
        for (; *word; ++word)
            if (!take(*word)) return false;
        return true;
    }
    static int hexDigit(char16_t c) {
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (c >= u'a' && c <= u'f') return c - u'a' + 10;
        if (c >= u'A' && c <= u'F') return c - u'A' + 10;
        return -1;
    }
    // Reads exactly four digits, highest first. For 4E2D the unit grows 4, 78, 1250, 20013, which
    // is 0x4E2D; four digits cannot overflow 16 bits.
    bool hexUnit(char16_t& unit) {
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = at_ == end_ ? -1 : hexDigit(at_->unicode());
            if (digit < 0) return false;
            unit = static_cast<char16_t>(unit * 16 + digit);
            ++at_;
        }
        return true;
    }

    // A string, its value handed to `sink` in runs (raw stretches and single
    // escaped characters). Surrogates must pair, raw or escaped, as the
    // decoder's UTF-8 demands.
    template <class Sink>
    bool string(Sink&& sink) {
        if (!take(u'"')) return false;
        // Start of the raw stretch not yet handed to the sink. The text a\nb with its escape
        // reaches the sink as three runs: "a", the line break, "b".
        const QChar* runStart = at_;
        const auto flush = [&] {
            if (at_ != runStart) sink(QStringView(runStart, at_ - runStart));
        };
        while (at_ != end_) {
            const char16_t c = at_->unicode();
            if (c == u'"') {
                flush();
                ++at_;
                return true;
            }
            if (c < 0x20) return false;
            if (QChar::isLowSurrogate(c)) return false;
            // A raw pair is stepped over as one and stays inside the current run; a high half at
            // the end of the text or before any other unit fails.
            if (QChar::isHighSurrogate(c)) {
                if (at_ + 1 == end_ || !QChar::isLowSurrogate(at_[1].unicode())) return false;
                at_ += 2;
                continue;
            }
            if (c != u'\\') {
                ++at_;
                continue;
            }
            // The run is handed over before the backslash is passed, so the backslash stays out of
            // it. The next run starts only after the whole escape, or the escape's letters would
            // be delivered as text.
            flush();
            ++at_;
            if (!escape(sink)) return false;
            runStart = at_;
        }
        return false;
    }
    bool skipString() {
        return string([](QStringView) {});
    }
    bool string(QString& out) {
        return string([&](QStringView run) { out.append(run); });
    }
    // A key, as a view of the text itself unless it holds an escape, then of
    // `scratch`: keys are compared, and almost never escaped.
    bool key(QStringView& out, QString& scratch) {
        const QChar* const start = at_;
        if (!skipString()) return false;
        // The position is now just behind the closing quote, so both quotes are cut off: "ops"
        // spans five units from start and leaves a view of three.
        out = QStringView(start + 1, at_ - start - 2);
        if (!out.contains(u'\\')) return true;
        // Goes back to the opening quote and reads the key a second time, now decoding. The view
        // then points into scratch, so the caller must keep scratch alive and unchanged while it
        // uses the key.
        at_ = start;
        scratch.clear();
        if (!string(scratch)) return false;
        out = scratch;
        return true;
    }
    template <class Sink>
    bool escape(Sink& sink) {
        if (at_ == end_) return false;
        const char16_t c = at_->unicode();
        ++at_;
        char16_t unit = 0;
        switch (c) {
        case u'"': unit = u'"'; break;
        case u'\\': unit = u'\\'; break;
        case u'/': unit = u'/'; break;
        case u'b': unit = u'\b'; break;
        case u'f': unit = u'\f'; break;
        case u'n': unit = u'\n'; break;
        case u'r': unit = u'\r'; break;
        case u't': unit = u'\t'; break;
        case u'u': {
            if (!hexUnit(unit)) return false;
            if (QChar::isLowSurrogate(unit)) return false;
            if (QChar::isHighSurrogate(unit)) {
                // A high half written as an escape needs its low half as an escape right behind
                // it. Both go to the sink in one run, so no run ever ends between the halves.
                char16_t low = 0;
                if (!take(u'\\') || !take(u'u') || !hexUnit(low) || !QChar::isLowSurrogate(low)) return false;
                const QChar pair[2] = {QChar(unit), QChar(low)};
                sink(QStringView(pair, 2));
                return true;
            }
            break;
        }
        default: return false;
        }
        const QChar one(unit);
        sink(QStringView(&one, 1));
        return true;
    }
    bool digits() {
        const QChar* start = at_;
        while (at_ != end_ && at_->unicode() >= u'0' && at_->unicode() <= u'9') ++at_;
        return at_ != start;
    }
    bool number() {
        const QChar* start = at_;
        take(u'-');
        // JSON allows no leading zeros: 0 and 0.5 go on, 007 stops at its second digit.
        if (take(u'0')) {
            if (peek() >= u'0' && peek() <= u'9') return false;
        } else if (!digits()) {
            return false;
        }
        if (take(u'.') && !digits()) return false;
        if (peek() == u'e' || peek() == u'E') return false;
        // The length counts the sign and the point too, so -12.5 measures five. Eighteen digits
        // stay below 2^63, which has nineteen.
        return at_ - start <= kScanNumberLength;
    }
    // Checks the syntax of one value and keeps nothing of it. It must be called on the value's
    // first character, with blanks already skipped, and leaves the position just behind the value.
    bool value(int depth) {
        if (depth > kScanDepth) return false;
        switch (peek()) {
        case u'"': return skipString();
        case u'{': return object(depth, [&](QStringView) { return value(depth + 1); });
        case u'[': return array([&] { return value(depth + 1); });
        case u't': return literal(u"true");
        case u'f': return literal(u"false");
        case u'n': return literal(u"null");
        default: return number();
        }
    }
    // An object, each member's value read by `member` after its key.
    template <class Member>
    bool object(int depth, Member member) {
        // The callback is entered on the first character of the member's value and must consume
        // exactly that value. The key it receives is valid only during that call, as the scratch
        // buffer belongs to one turn of the loop.
        if (depth > kScanDepth || !take(u'{')) return false;
        skipSpace();
        if (take(u'}')) return true;
        // An object of exactly 900 keys returns from inside the loop; a comma after the 900th ends
        // the loop and gives up. A trailing comma fails as well, since the next turn demands a
        // key.
        for (int keys = 1; keys <= kScanKeys; ++keys) {
            QString scratch;
            QStringView key;
            if (!this->key(key, scratch)) return false;
            skipSpace();
            if (!take(u':')) return false;
            skipSpace();
            if (!member(key)) return false;
            skipSpace();
            if (take(u'}')) return true;
            if (!take(u',')) return false;
            skipSpace();
        }
        return false;
    }
    template <class Element>
    bool array(Element element) {
        if (!take(u'[')) return false;
        skipSpace();
        if (take(u']')) return true;
        while (true) {
            if (!element()) return false;
            skipSpace();
            if (take(u']')) return true;
            if (!take(u',')) return false;
            skipSpace();
        }
    }

    bool wrapper(DeltaOpsView& view) {
        bool seenOps = false;
        return object(1, [&](QStringView key) {
            if (key != QLatin1String("ops")) return value(2);
            // A repeated key keeps its last value in the decoder; rare enough
            // to leave to it.
            if (seenOps) return false;
            seenOps = true;
            // An "ops" that is no list is merely checked and leaves hasOps false, the same answer
            // deltaOpsViewOfJson gives for it.
            if (peek() != u'[') return value(2);
            view.hasOps = true;
            return ops(view.ops);
        });
    }
    bool ops(std::vector<DeltaOpView>& out) {
        return array([&] {
            // A list element that is no object stops the scan; only viewOfOp, after decoding,
            // records such an element with object set to false.
            if (peek() != u'{') return false;
            out.emplace_back();
            return op(out.back());
        });
    }
    bool op(DeltaOpView& view) {
        bool seenInsert = false;
        bool seenRetain = false;
        bool seenDelete = false;
        // True on the first call for a flag and false afterwards, so a repeated insert, retain or
        // delete ends the scan. Other keys may repeat, as the view holds nothing of them.
        const auto once = [](bool& seen) { return !std::exchange(seen, true); };
        return object(2, [&](QStringView key) {
            if (key == QLatin1String("insert")) return once(seenInsert) && insert(view);
            if (key == QLatin1String("retain")) {
                view.retainOrDelete = true;
                return once(seenRetain) && value(3);
            }
            if (key == QLatin1String("delete")) {
                view.retainOrDelete = true;
                return once(seenDelete) && value(3);
            }
            return value(3);
        });
    }
    bool insert(DeltaOpView& view) {
        switch (peek()) {
        case u'n':
            view.insert = DeltaOpView::Insert::null;
            return literal(u"null");
        case u'"':
            view.insert = DeltaOpView::Insert::text;
            // Starts blank and is cleared by the first character that is no space, so "" and "\n"
            // stay blank. Escapes arrive decoded: an escaped line break counts as the space it
            // stands for.
            view.blankText = true;
            return string([&](QStringView run) {
                for (const QChar c : run)
                    if (!c.isSpace()) view.blankText = false;
            });
        case u'{': return embed(view);
        default: return false;  // numbers, lists and booleans as inserts: the decoder's
        }
    }
    // The stored clue embed {"proposition": text} is taken as it stands;
    // any other embed is read by the decoder, alone, once checked here.
    bool embed(DeltaOpView& view) {
        const QChar* const start = at_;
        QString payload;
        take(u'{');
        skipSpace();
        QString scratch;
        QStringView key;
        if (this->key(key, scratch) && key == QLatin1String("proposition")) {
            skipSpace();
            if (take(u':')) {
                skipSpace();
                if (string(payload)) {
                    skipSpace();
                    // A brace directly behind the first value proves that the clue is the only
                    // member. The view is written only here, so an attempt that fails earlier
                    // leaves it untouched.
                    if (take(u'}')) {
                        view.insert = DeltaOpView::Insert::embed;
                        view.directPayload = std::move(payload);
                        return true;
                    }
                }
            }
        }
        // Returns to the opening brace, because the attempt above may have stopped anywhere. value
        // then checks the embed from its start and moves behind it, which marks the span the
        // decoder gets.
        at_ = start;
        if (!value(3)) return false;
        const auto decoded = format::tryDecodeStoredJson(QString(start, at_ - start));
        if (!decoded) return false;
        setEmbed(view, *decoded);
        return true;
    }

    const QChar* at_;
    const QChar* end_;
};

}  // namespace

DeltaOpsView deltaOpsViewOfJson(const Json& decoded) {
    DeltaOpsView view;
    const Json* ops = nullptr;
    if (decoded.is_array())
        ops = &decoded;
    else if (const Json* inner = format::member(decoded, "ops"); inner && inner->is_array())
        ops = inner;
    if (!ops) return view;
    view.hasOps = true;
    view.ops.reserve(ops->size());
    for (const auto& op : *ops) view.ops.push_back(viewOfOp(op));
    return view;
}

std::optional<DeltaOpsView> scanDeltaOpsView(const QString& text) { return Scanner(text).scan(); }

std::optional<QString> payloadPropositionId(const QString& payload) {
    // Three outcomes: an id text goes on to the UUID check, an object without a usable id answers
    // none, and a payload the scanner left alone is handed on whole as a JSON string.
    if (const auto scanned = Scanner(payload).payloadId()) {
        if (!*scanned) return std::nullopt;
        return format::uuidOrNone(Json(scanned->value().toStdString()));
    }
    return format::propositionIdOfEmbedValue(Json(payload.toStdString()));
}

DeltaOpsView deltaOpsViewOfText(const QString& text) {
    if (auto scanned = scanDeltaOpsView(text)) return std::move(*scanned);
    const auto decoded = format::tryDecodeStoredJson(text);
    return decoded ? deltaOpsViewOfJson(*decoded) : DeltaOpsView{};
}

}  // namespace solution_flow::model
