/*
 * Steps through a list of ops with an index and an offset into the current op. Each move that
 * finishes an op resets the offset and calls settle, so between calls the iterator stands either
 * at the end or on an op with something left. next, skip and rest all advance this same position.
 */
#include "platform/richtext/op_iterator.h"

namespace platform::richtext {

// Only the address is kept: the list must outlive the iterator and stay unchanged while it is in
// use.
OpIterator::OpIterator(const std::vector<Op>& ops) : ops_(&ops) { settle(); }

void OpIterator::settle() {
    while (offset_ == 0 && index_ < ops_->size() && (*ops_)[index_].length() == 0) ++index_;
}

qint64 OpIterator::peekLength() const {
    if (!hasNext()) return endless;
    return (*ops_)[index_].length() - offset_;
}

Op::Kind OpIterator::peekKind() const {
    return hasNext() ? (*ops_)[index_].kind() : Op::Kind::retain;
}

bool OpIterator::peekIsInsert() const { return hasNext() && (*ops_)[index_].isInsert(); }

const Op* OpIterator::peek() const { return hasNext() ? &(*ops_)[index_] : nullptr; }

Op OpIterator::next(qint64 length) {
    if (!hasNext()) return Op::retain(length);
    const Op& op = (*ops_)[index_];
    const qint64 start = offset_;
    const qint64 remaining = op.length() - offset_;
    // With "hello" as the current op, next(2) gives "he" and next(10) then gives "llo", going on
    // to the following op. The default length takes whatever is left.
    if (length >= remaining) {
        length = remaining;
        ++index_;
        offset_ = 0;
        settle();
    } else {
        offset_ += length;
    }
    // A piece shares the op's attributes and embed; stored extra keys stay
    // with the stored op.
    Op piece;
    piece.kind_ = op.kind_;
    piece.attributes_ = op.kind_ == Op::Kind::remove ? nullptr : op.attributes_;
    piece.embed_ = op.embed_;
    if (op.isText())
        piece.text_ = start == 0 && length == op.length() ? op.text_ : op.text_.mid(qsizetype(start), qsizetype(length));
    else if (!op.isEmbed())
        piece.count_ = length;
    return piece;
}

// Unlike next, this crosses op borders: skip(4) over ops of length 3 and 5 stops at offset 1 of
// the second.
void OpIterator::skip(qint64 length) {
    while (length > 0 && hasNext()) {
        const qint64 remaining = (*ops_)[index_].length() - offset_;
        if (length >= remaining) {
            length -= remaining;
            ++index_;
            offset_ = 0;
            settle();
        } else {
            offset_ += length;
            length = 0;
        }
    }
}

std::vector<Op> OpIterator::rest() {
    std::vector<Op> ops;
    if (!hasNext()) return ops;
    // A half-taken op comes out as a piece, without its extra keys. next() also moves index_ past
    // it, so the copy below starts at the following op, and those ops keep their extra keys.
    if (offset_ > 0) ops.push_back(next());
    ops.insert(ops.end(), ops_->begin() + std::ptrdiff_t(index_), ops_->end());
    index_ = ops_->size();
    return ops;
}

}  // namespace platform::richtext
