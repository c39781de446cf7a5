/*
 * Applies a change to a document by rebuilding only the ops it touches. spliceOf works out the
 * range, its replacement and the inverse without altering the document, and apply then puts the
 * replacement in. A splice refers to ops by index, so it must be applied to the same Delta before
 * anything else modifies it.
 */
#include "platform/richtext/attribute_map.h"
#include "platform/richtext/delta.h"

#include "platform/core/failure.h"

#include <algorithm>
#include <iterator>

namespace platform::richtext {

// For "abc", a bold "de" and "fg", the change retain 4, delete 1 has lead 4 and reach 5. Only
// "de", which starts at 3, is rebuilt: the local change is retain 1, delete 1, the replacement a
// bold "d", and the inverse retains 4 and inserts the bold "e".
Delta::Splice Delta::spliceOf(const Delta& change, OpStart near) const {
    const auto& changeOps = change.ops_;
    // The change's leading plain retain, and `reach`: the position after the
    // last one it reads (an insert reads its place). A trailing plain retain
    // reads nothing: compose drops it even past the end.
    std::size_t firstEdit = 0;
    qint64 lead = 0;
    if (!changeOps.empty() && changeOps.front().isRetain() && !changeOps.front().hasAttributes()) {
        lead = changeOps.front().length();
        firstEdit = 1;
    }
    std::size_t lastEdit = firstEdit;
    qint64 reach = lead;
    qint64 position = lead;
    for (std::size_t i = firstEdit; i < changeOps.size(); ++i) {
        const Op& op = changeOps[i];
        // An insert uses up no document text, so position stays where it is.
        if (op.isInsert()) {
            reach = position;
            lastEdit = i + 1;
            continue;
        }
        position += op.length();
        if (op.isRemove() || op.hasAttributes()) {
            reach = position;
            lastEdit = i + 1;
        }
    }
    Splice splice;
    // Without an edit there is nothing to look up, even if the retain runs past the end.
    if (lastEdit == firstEdit) return splice;

    // The ops holding positions lead .. reach - 1: from the one holding
    // `lead` up to the first that starts at or after `reach`.
    const OpStart first = seek(lead, near);
    const std::size_t from = first.index;
    const qint64 fromStart = first.start;
    std::size_t to = from;
    qint64 start = fromStart;
    // An insert at the very start of an op leaves the range empty, as start already equals reach;
    // one inside an op takes in that op so it can be split.
    for (; to < ops_.size() && start < reach; ++to) start += ops_[to].length();
    if (reach > start)
        throw ArgumentError(
            QStringLiteral("A change reading up to %1 does not fit a document of length %2").arg(reach).arg(start));

    // The range composed alone with the change moved to its start.
    const Delta range(std::vector<Op>(ops_.begin() + std::ptrdiff_t(from), ops_.begin() + std::ptrdiff_t(to)));
    Delta local;
    local.retain(lead - fromStart);
    for (std::size_t i = firstEdit; i < lastEdit; ++i) local.push(changeOps[i]);
    splice.from = from;
    splice.to = to;
    splice.start = fromStart;
    splice.ops = std::move(range.compose(local).ops_);
    // The local inverse counts from the start of the range, so this retain shifts it to document
    // positions.
    splice.inverse.retain(fromStart);
    for (const auto& op : local.invert(range).ops_) splice.inverse.push(op);

    // The neighbours the rebuilt ops merge with, as compose would merge them.
    const auto mergeable = [](const Op& left, const Op& right) {
        return left.isText() && right.isText() &&
               (left.attributes_ == right.attributes_ || attributes::equal(left.attributes(), right.attributes()));
    };
    // Keeps the left op's attributes, turns an empty set into none and drops the extra members of
    // both.
    const auto joined = [](const Op& left, const Op& right) {
        Op op = left;
        op.text_ += right.text_;
        op.extra_ = nullptr;
        if (!op.hasAttributes()) op.attributes_ = nullptr;
        return op;
    };
    // If the range vanished, its two outer neighbours now touch: deleting a bold "x" between plain
    // "ab" and "cd" leaves one op "abcd", and the splice grows by one op on each side.
    if (splice.from > 0) {
        const Op& left = ops_[splice.from - 1];
        if (!splice.ops.empty() && mergeable(left, splice.ops.front())) {
            splice.ops.front() = joined(left, splice.ops.front());
            --splice.from;
            splice.start -= left.length();
        } else if (splice.ops.empty() && splice.to < ops_.size() && mergeable(left, ops_[splice.to])) {
            splice.ops.push_back(joined(left, ops_[splice.to]));
            --splice.from;
            splice.start -= left.length();
            ++splice.to;
        }
    }
    // Runs after the left merge, so one rebuilt op can join both neighbours: "X" between "ab" and
    // "cd" becomes "abXcd".
    if (!splice.ops.empty() && splice.to < ops_.size() && mergeable(splice.ops.back(), ops_[splice.to])) {
        splice.ops.back() = joined(splice.ops.back(), ops_[splice.to]);
        ++splice.to;
    }
    splice.inverse.chop();
    return splice;
}

// Tells what the last op would be before the splice is applied: one behind the range, else the
// last replacement, else the op before the range, or null if nothing remains. The pointer refers
// into the document or the splice and lasts only while both stay unchanged.
const Op* Delta::lastOpAfter(const Splice& splice) const {
    if (splice.to < ops_.size()) return &ops_.back();
    if (!splice.ops.empty()) return &splice.ops.back();
    return splice.from > 0 ? &ops_[splice.from - 1] : nullptr;
}

void Delta::apply(Splice splice) {
    const auto first = ops_.begin() + std::ptrdiff_t(splice.from);
    const std::size_t replaced = splice.to - splice.from;
    // Slots are reused first and only the difference is erased or inserted. Three ops replaced by
    // one overwrite one and erase two; one replaced by three overwrites one and inserts two.
    const std::size_t kept = std::min(replaced, splice.ops.size());
    std::move(splice.ops.begin(), splice.ops.begin() + std::ptrdiff_t(kept), first);
    if (splice.ops.size() < replaced)
        ops_.erase(first + std::ptrdiff_t(kept), first + std::ptrdiff_t(replaced));
    else
        ops_.insert(first + std::ptrdiff_t(kept), std::make_move_iterator(splice.ops.begin() + std::ptrdiff_t(kept)),
                    std::make_move_iterator(splice.ops.end()));
}

// A change that does not fit throws in spliceOf, before the document is touched.
Delta Delta::applyInPlace(const Delta& change) {
    Splice splice = spliceOf(change);
    // Taken out first, because the splice is moved into apply on the next line.
    Delta inverse = std::move(splice.inverse);
    apply(std::move(splice));
    return inverse;
}

}  // namespace platform::richtext
