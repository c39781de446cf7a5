#pragma once

#include "platform/richtext/op.h"

#include <QString>

#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace platform::richtext {

// A Delta: a document (inserts only) or a change to one (inserts, retains and
// deletes), as plain data. Offsets and lengths count UTF-16 units and one per
// embed, so a document ending in "\n" has the length of the QTextDocument
// that shows it (its characterCount()).
//
// The builder methods keep normal form: no empty op, neighbours of one kind
// with equal attributes merged (embeds never), an insert placed before a
// neighbouring delete, no empty attribute map. Every result of the algebra is
// in normal form. A Delta read from JSON keeps its ops exactly as stored.
class Delta {
public:
    // An op's index in ops() and the offset of its first position (the
    // length of the ops before it): a place a search may start from. An
    // index of ops().size() stands for the end; {} is the start.
    struct OpStart {
        std::size_t index;
        qint64 start;
    };

    Delta() = default;
    // The ops exactly as given, not normalised.
    explicit Delta(std::vector<Op> ops) : ops_(std::move(ops)) {}

    [[nodiscard]] const std::vector<Op>& ops() const { return ops_; }
    [[nodiscard]] bool isEmpty() const { return ops_.empty(); }

    Delta& insert(const QString& text, const Json& attributes = {});
    Delta& insertEmbed(const Json& embed, const Json& attributes = {});
    Delta& retain(qint64 count, const Json& attributes = {});
    Delta& remove(qint64 count);
    // Appends one op in normal form.
    Delta& push(Op op);
    // Drops a trailing retain without attributes, which changes nothing.
    Delta& chop();

    // Sum of the op lengths.
    [[nodiscard]] qint64 length() const;
    // What applying this change adds to a document's length.
    [[nodiscard]] qint64 changeLength() const;
    // Inserts only.
    [[nodiscard]] bool isDocument() const;

    // This followed by `other`.
    [[nodiscard]] Delta compose(const Delta& other) const;
    // `other` rebased so that it applies after this; with `priority` this
    // counts as having happened first (its inserts go before other's at the
    // same place, its attributes win).
    [[nodiscard]] Delta transform(const Delta& other, bool priority) const;
    // Where `index` moves to once this change is applied.
    [[nodiscard]] qint64 transformPosition(qint64 index, bool priority = false) const;
    // The change that undoes this one, applied to the document `base`.
    [[nodiscard]] Delta invert(const Delta& base) const;
    // The change that turns this document into `other`. Throws
    // platform::ArgumentError when either holds a retain or a delete.
    [[nodiscard]] Delta diff(const Delta& other) const;

    struct Splice;
    // Plans `change` on this document without touching it. Only the ops the
    // change reads are rebuilt, with a neighbour that merges into them, so
    // the cost follows the change and not the document: typing into a long
    // document copies no other op. The result is compose(change) for a
    // document in normal form; ops outside the rebuilt range keep their
    // stored form (extra keys, unmerged neighbours). This must be a
    // document; a change that reads past its end throws
    // platform::ArgumentError (a trailing plain retain reads nothing).
    // The search for the change's place walks from `near`, as for opAt.
    [[nodiscard]] Splice spliceOf(const Delta& change, OpStart near = {}) const;
    // The last op once `splice` is applied; null when none is left.
    [[nodiscard]] const Op* lastOpAfter(const Splice& splice) const;
    void apply(Splice splice);
    // spliceOf and apply in one; gives the inverse.
    Delta applyInPlace(const Delta& change);

    [[nodiscard]] Delta slice(qint64 start = 0,
                              qint64 end = std::numeric_limits<qint64>::max()) const;
    [[nodiscard]] Delta concat(const Delta& other) const;

    // Calls `visit` for each line of a document: the line's content without
    // its "\n", the attributes of that "\n" (an empty object when none), and
    // the line's index. A last line without "\n" is visited with an empty
    // object. Stops at the first op that is not an insert.
    // Returning false from `visit` stops the walk.
    void eachLine(const std::function<bool(const Delta& line, const Json& attributes, int index)>& visit,
                  QChar newline = QLatin1Char('\n')) const;

    struct Leaf {
        const Op* op;
        std::size_t index;  // of the op in ops()
        qint64 start;       // offset of the op's first position
    };
    // The op holding the position at `offset` (not one that only ends there);
    // none outside 0 .. length() - 1. The search walks from `near`, which
    // must be a true OpStart of this delta: from one near the offset it
    // costs the ops in between, not the document.
    [[nodiscard]] std::optional<Leaf> opAt(qint64 offset, OpStart near = {}) const;

    // Reads the JSON form: a list of op objects. Inserts are read losslessly
    // (no op merged or dropped, unknown keys kept); retain and delete counts
    // must be positive integers below 2^53. Throws DeltaFormatError.
    [[nodiscard]] static Delta fromJson(const Json& json);
    // Each op as {"insert"|"retain"|"delete", "attributes"?, extra keys...}.
    [[nodiscard]] Json toJson() const;

    friend bool operator==(const Delta& a, const Delta& b) { return a.ops_ == b.ops_; }

private:
    // The first op from `near` on whose end lies past `offset` (zero-length
    // ops are passed over), or the end.
    [[nodiscard]] OpStart seek(qint64 offset, OpStart near) const;

    std::vector<Op> ops_;
};

// Applying a change to a document in place: the ops from `from` up to `to`
// give way to `ops`, and `inverse` undoes the change on the document as it
// was before.
struct Delta::Splice {
    std::size_t from = 0;
    std::size_t to = 0;
    // The offset of op `from`, before and after: the ops ahead stay.
    qint64 start = 0;
    std::vector<Op> ops;
    Delta inverse;
};

}  // namespace platform::richtext
