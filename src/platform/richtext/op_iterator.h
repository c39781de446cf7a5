#pragma once

#include "platform/richtext/op.h"

#include <limits>
#include <vector>

namespace platform::richtext {

// Walks a list of ops in pieces of any length. Past the end it reads as an
// endless retain, which lets the algebra run two deltas of different length
// side by side. Ops of length 0 (an empty text kept from stored input) are
// stepped over.
class OpIterator {
public:
    static constexpr qint64 endless = std::numeric_limits<qint64>::max();

    explicit OpIterator(const std::vector<Op>& ops);

    [[nodiscard]] bool hasNext() const { return index_ < ops_->size(); }
    // What is left of the current op; `endless` at the end.
    [[nodiscard]] qint64 peekLength() const;
    // The current op's kind; retain at the end.
    [[nodiscard]] Op::Kind peekKind() const;
    [[nodiscard]] bool peekIsInsert() const;
    // The current op, whole; nullptr at the end.
    [[nodiscard]] const Op* peek() const;

    // The next piece of at most `length`, never beyond the current op.
    [[nodiscard]] Op next(qint64 length = endless);
    // Moves on by `length` positions without building the pieces.
    void skip(qint64 length);
    // Everything not yet taken.
    [[nodiscard]] std::vector<Op> rest();

private:
    void settle();

    const std::vector<Op>* ops_;
    std::size_t index_ = 0;
    qint64 offset_ = 0;
};

}  // namespace platform::richtext
