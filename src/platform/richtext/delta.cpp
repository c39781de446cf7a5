/*
 * Builds op lists and combines, cuts and searches them. Results are put together by appending
 * through push, which merges neighbours and places inserts ahead of deletes, so the algebra needs
 * no separate pass for normal form. Operands are mostly read through OpIterator, which can hand
 * out part of an op; two lists are thus walked in steps of the shorter current op. Position lookup
 * works on the list directly and can start from an earlier result.
 */
#include "platform/richtext/delta.h"

#include "platform/richtext/attribute_map.h"
#include "platform/richtext/op_iterator.h"

#include <algorithm>

namespace platform::richtext {

namespace {

// Looks at the top level of the map alone; nulls nested inside a value do not count.
bool hasNullValue(const Json& attributes) {
    if (!attributes.is_object()) return false;
    for (const auto& [key, value] : attributes.items())
        if (value.is_null()) return true;
    return false;
}

}  // namespace

Delta& Delta::insert(const QString& text, const Json& attributes) {
    if (text.isEmpty()) return *this;
    return push(Op::insert(text, attributes));
}

Delta& Delta::insertEmbed(const Json& embed, const Json& attributes) {
    return push(Op::insertEmbed(embed, attributes));
}

Delta& Delta::retain(qint64 count, const Json& attributes) {
    if (count <= 0) return *this;
    return push(Op::retain(count, attributes));
}

Delta& Delta::remove(qint64 count) {
    if (count <= 0) return *this;
    return push(Op::remove(count));
}

Delta& Delta::push(Op op) {
    if (op.length() <= 0) return *this;
    op.extra_ = nullptr;
    // An empty map becomes null too, so that "no attributes" has a single form.
    if (op.isRemove() || !op.hasAttributes()) op.attributes_ = nullptr;
    if (ops_.empty()) {
        ops_.push_back(std::move(op));
        return *this;
    }
    std::size_t index = ops_.size();
    Op* last = &ops_.back();
    if (op.isRemove() && last->isRemove()) {
        last->count_ += op.count_;
        return *this;
    }
    // An insert goes before a neighbouring delete, so that equal changes
    // always have one form.
    if (last->isRemove() && op.isInsert()) {
        // One step back is enough, as neighbouring deletes are already merged. Pushing insert "b"
        // onto insert "a", delete 2 makes `last` the "a" and gives insert "ab", delete 2.
        --index;
        if (index == 0) {
            ops_.insert(ops_.begin(), std::move(op));
            return *this;
        }
        last = &ops_[index - 1];
    }
    if (op.attributes_ == last->attributes_ || attributes::equal(op.attributes(), last->attributes())) {
        if (op.isText() && last->isText()) {
            last->text_ += op.text_;
            return *this;
        }
        if (op.isRetain() && last->isRetain()) {
            last->count_ += op.count_;
            return *this;
        }
    }
    // Embeds end up here even beside an equal embed, since two of them cannot share one op.
    ops_.insert(ops_.begin() + std::ptrdiff_t(index), std::move(op));
    return *this;
}

Delta& Delta::chop() {
    // Removing one op is enough in normal form, where plain retains never stand side by side.
    if (!ops_.empty() && ops_.back().isRetain() && !ops_.back().hasAttributes()) ops_.pop_back();
    return *this;
}

qint64 Delta::length() const {
    qint64 total = 0;
    for (const auto& op : ops_) total += op.length();
    return total;
}

qint64 Delta::changeLength() const {
    qint64 total = 0;
    for (const auto& op : ops_) {
        if (op.isInsert()) total += op.length();
        else if (op.isRemove()) total -= op.length();
    }
    return total;
}

bool Delta::isDocument() const {
    // True for an empty Delta as well.
    return std::all_of(ops_.begin(), ops_.end(), [](const Op& op) { return op.isInsert(); });
}

Delta Delta::compose(const Delta& other) const {
    OpIterator thisIter(ops_);
    OpIterator otherIter(other.ops_);
    Delta delta;
    // A leading plain retain keeps that much of this as it is.
    if (const Op* first = otherIter.peek(); first && first->isRetain() && !first->hasAttributes()) {
        // Takes over whole inserts without splitting them. With inserts of length 3 and 2 under a
        // retain of 4, the first is passed on, `firstLeft` drops to 1 and `other` skips 3; the
        // loop below then splits the second.
        qint64 firstLeft = first->length();
        while (thisIter.peekIsInsert() && thisIter.peekLength() <= firstLeft) {
            firstLeft -= thisIter.peekLength();
            delta.push(thisIter.next());
        }
        if (first->length() - firstLeft > 0) otherIter.skip(first->length() - firstLeft);
    }
    while (thisIter.hasNext() || otherIter.hasNext()) {
        if (otherIter.peekIsInsert()) {
            delta.push(otherIter.next());
        } else if (thisIter.peekKind() == Op::Kind::remove) {
            // What this deletes is never seen by `other`, so the delete passes through without
            // using up any of other's length.
            delta.push(thisIter.next());
        } else {
            // Steps by the shorter op: delete 2 against insert "abcd" consumes "ab" and leaves
            // "cd" for the next round.
            const qint64 length = std::min(thisIter.peekLength(), otherIter.peekLength());
            Op thisOp = thisIter.next(length);
            const Op otherOp = otherIter.next(length);
            if (otherOp.isRetain()) {
                const bool bothRetain = thisOp.isRetain();
                // Insert {"bold": true} under retain {"bold": null} becomes a plain insert. An
                // insert that itself holds a null is rebuilt even under a plain retain, which
                // drops the null.
                if (otherOp.hasAttributes() || (!bothRetain && hasNullValue(thisOp.attributes())))
                    thisOp.setAttributes(attributes::compose(thisOp.attributes(), otherOp.attributes(), bothRetain));
                if (bothRetain) thisOp.count_ = length;
                delta.push(std::move(thisOp));
                // Past the other's last op the rest of this stays as it is.
                if (!otherIter.hasNext()) {
                    for (auto& op : thisIter.rest()) delta.push(std::move(op));
                    return delta.chop();
                }
            } else if (otherOp.isRemove() && thisOp.isRetain()) {
                // The delete is passed on just where this retained, because there the text belongs
                // to the base document.
                delta.push(otherOp);
            }
            // An insert of this deleted by other leaves nothing.
        }
    }
    return delta.chop();
}

Delta Delta::transform(const Delta& other, bool priority) const {
    OpIterator thisIter(ops_);
    OpIterator otherIter(other.ops_);
    Delta delta;
    while (thisIter.hasNext() || otherIter.hasNext()) {
        // Decides ties at one place. For this = insert "ab" and other = insert "x", priority gives
        // retain 2, insert "x"; without it "x" comes first and the trailing retain 2 is chopped.
        if (thisIter.peekIsInsert() && (priority || !otherIter.peekIsInsert())) {
            delta.retain(thisIter.next().length());
        } else if (otherIter.peekIsInsert()) {
            delta.push(otherIter.next());
        } else {
            const qint64 length = std::min(thisIter.peekLength(), otherIter.peekLength());
            const Op thisOp = thisIter.next(length);
            const Op otherOp = otherIter.next(length);
            // The text is already gone, so other's retain or delete over it has nothing left to
            // act on.
            if (thisOp.isRemove()) continue;
            if (otherOp.isRemove()) delta.push(otherOp);
            else delta.retain(length, attributes::transform(thisOp.attributes(), otherOp.attributes(), priority));
        }
    }
    return delta.chop();
}

qint64 Delta::transformPosition(qint64 index, bool priority) const {
    OpIterator iter(ops_);
    qint64 offset = 0;
    while (iter.hasNext() && offset <= index) {
        const qint64 length = iter.peekLength();
        const Op::Kind kind = iter.peekKind();
        iter.skip(length);
        if (kind == Op::Kind::remove) {
            // Only the deleted part ahead of the index counts: index 5 with a delete of 3 at
            // offset 4 moves to 4. `offset` stays, as deleted text takes no room in the result.
            index -= std::min(length, index - offset);
            continue;
        }
        // An insert exactly at the index pushes it along unless `priority` is set: index 2 with 3
        // units inserted at 2 becomes 5, or stays 2.
        if ((kind == Op::Kind::insertText || kind == Op::Kind::insertEmbed) && (offset < index || !priority))
            index += length;
        offset += length;
    }
    return index;
}

Delta Delta::invert(const Delta& base) const {
    Delta inverted;
    // The base is walked once, in step with the change.
    OpIterator baseIter(base.ops_);
    for (const auto& op : ops_) {
        if (op.isInsert()) {
            // The base is not advanced, because inserted text has no counterpart in it.
            inverted.remove(op.length());
        } else if (op.isRetain() && !op.hasAttributes()) {
            inverted.retain(op.length());
            baseIter.skip(op.length());
        } else {
            // One op may span several base ops. Undoing a delete of 5 over "abc" and a bold "de"
            // takes two rounds (`left` 5, 2, 0) and restores both with their own attributes.
            qint64 left = op.length();
            while (left > 0 && baseIter.hasNext()) {
                const Op baseOp = baseIter.next(left);
                left -= baseOp.length();
                if (op.isRemove()) inverted.push(baseOp);
                else inverted.retain(baseOp.length(), attributes::invert(op.attributes(), baseOp.attributes()));
            }
        }
    }
    return inverted.chop();
}

Delta Delta::slice(qint64 start, qint64 end) const {
    Delta delta;
    OpIterator iter(ops_);
    qint64 index = 0;
    while (index < end && iter.hasNext()) {
        if (index < start) {
            const qint64 step = std::min(iter.peekLength(), start - index);
            iter.skip(step);
            index += step;
        } else {
            // Cuts the last op at `end`: slice(1, 3) of "hello" skips 1, then takes 2 units and
            // gives "el".
            Op piece = iter.next(end - index);
            index += piece.length();
            delta.push(std::move(piece));
        }
    }
    return delta;
}

Delta Delta::concat(const Delta& other) const {
    Delta delta;
    delta.ops_.reserve(ops_.size() + other.ops_.size());
    for (const auto& op : ops_) delta.push(op);
    // Going through push joins the seam: "ab" and "cd" with equal attributes become one op.
    for (const auto& op : other.ops_) delta.push(op);
    return delta;
}

void Delta::eachLine(const std::function<bool(const Delta&, const Json&, int)>& visit, QChar newline) const {
    static const Json noAttributes = Json::object();
    OpIterator iter(ops_);
    Delta line;
    int index = 0;
    while (iter.hasNext()) {
        const Op* op = iter.peek();
        if (!op->isInsert()) return;
        // How far the iterator already is inside this op, so that the search does not find an
        // earlier newline again.
        const qint64 start = op->length() - iter.peekLength();
        const qint64 found = op->isText() ? op->text().indexOf(newline, qsizetype(start)) : -1;
        if (found < 0) {
            line.push(iter.next());
        } else if (found > start) {
            line.push(iter.next(found - start));
        } else {
            // Reached when the newline is the next unit. "a\nb" first adds "a" to the line, then
            // comes here for the "\n", and "b" starts a new line.
            const Op breakOp = iter.next(1);
            if (!visit(line, breakOp.hasAttributes() ? breakOp.attributes() : noAttributes, index)) return;
            ++index;
            line = Delta();
        }
    }
    // Text ending in a newline gives no extra empty line, and an empty document gives no visit at
    // all.
    if (line.length() > 0) visit(line, noAttributes, index);
}

Delta::OpStart Delta::seek(qint64 offset, OpStart near) const {
    OpStart at = near.index <= ops_.size() ? near : OpStart{};
    // Walks back first when `near` lies past the offset, lowering `start` with each op so that it
    // keeps matching `index`.
    while (at.index > 0 && at.start > offset) {
        --at.index;
        at.start -= ops_[at.index].length();
    }
    for (; at.index < ops_.size(); ++at.index) {
        const qint64 end = at.start + ops_[at.index].length();
        // An end equal to `offset` is not enough: with op lengths 3, 2, 4, offset 3 gives index 1,
        // start 3.
        if (end > offset) break;
        at.start = end;
    }
    return at;
}

std::optional<Delta::Leaf> Delta::opAt(qint64 offset, OpStart near) const {
    // Refused here because seek would answer a negative offset with the first op that has a
    // length.
    if (offset < 0) return std::nullopt;
    const OpStart at = seek(offset, near);
    if (at.index == ops_.size()) return std::nullopt;
    // The pointer leads into ops_ and is good only until this Delta changes.
    return Leaf{&ops_[at.index], at.index, at.start};
}

}  // namespace platform::richtext
