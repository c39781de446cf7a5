/*
 * Holds a document with its selection and tells listeners about changes to either. replace and
 * compose compute a splice against the untouched document, check it, and leave the actual edit to
 * commit, so rejected input changes nothing. The document keeps a line break at its end, and the
 * selection is clamped to lie before it. After dispose, edits throw, while selection updates and
 * new listeners are silently ignored.
 */
#include "platform/richtext/rich_text_controller.h"

#include "platform/core/failure.h"

#include <algorithm>
#include <utility>

namespace platform::richtext {

namespace {

bool endsWithNewline(const Delta& document) {
    // An empty document counts as lacking the line break, so create turns it into a single "\n" of
    // length 1.
    if (document.ops().empty()) return false;
    const Op& last = document.ops().back();
    return last.isText() && last.text().endsWith(QLatin1Char('\n'));
}

}  // namespace

std::shared_ptr<RichTextController> RichTextController::create(Delta document, Selection selection) {
    if (!document.isDocument()) throw ArgumentError(QStringLiteral("A controller's document holds inserts only"));
    if (!endsWithNewline(document)) document.insert(QStringLiteral("\n"));
    return std::shared_ptr<RichTextController>(new RichTextController(std::move(document), selection));
}

// length_ is taken from the member, as the parameter has been moved from by then; document_ must
// therefore be initialised first. clamped reads length_, which is why the selection is set in the
// body.
RichTextController::RichTextController(Delta document, Selection selection)
    : document_(std::move(document)), length_(document_.length()) {
    selection_ = clamped(selection);
}

RichTextController::~RichTextController() = default;

Selection RichTextController::clamped(Selection selection) const {
    if (!selection.isValid()) return Selection{};
    // The last position is the one before the final line break: in "abc\n", of length 4, a base of
    // 9 becomes 3.
    const qint64 last = std::max<qint64>(length_ - 1, 0);
    return {std::min(selection.base, last), std::min(selection.extent, last)};
}

void RichTextController::replace(qint64 index, qint64 length, const Delta& content,
                                 std::optional<Selection> selectionAfter) {
    if (disposed_) throw StateError(QStringLiteral("The controller is disposed"));
    // The final line break cannot be replaced: with length 4, 1 + 2 is accepted and 1 + 3 is not.
    if (index < 0 || length < 0 || index + length > length_ - 1)
        throw ArgumentError(QStringLiteral("Replacement %1 + %2 outside a document of length %3")
                                .arg(index)
                                .arg(length)
                                .arg(length_));
    if (!content.isDocument()) throw ArgumentError(QStringLiteral("Replacement content holds inserts only"));
    Delta change;
    change.retain(index).remove(length);
    for (const auto& op : content.ops()) change.push(op);
    change.chop();
    Delta::Splice splice = document_.spliceOf(change, lastEdit_);
    // The default caret stands after the new content: 3 units put in at 2 leave it at 5.
    const qint64 caret = index + content.length();
    commit(std::move(splice), std::move(change), selectionAfter.value_or(Selection::collapsed(caret)));
}

void RichTextController::compose(const Delta& change, std::optional<Selection> selectionAfter) {
    if (disposed_) throw StateError(QStringLiteral("The controller is disposed"));
    const QString broken = QStringLiteral("A change must leave a document ending in a line break");
    Delta::Splice splice;
    try {
        splice = document_.spliceOf(change, lastEdit_);
    } catch (const ArgumentError&) {
        throw ArgumentError(broken);
    }
    // Looks at the end the document would have after the splice, so that a bad change is refused
    // before anything is applied.
    const Op* last = document_.lastOpAfter(splice);
    if (!last || !last->isText() || !last->text().endsWith(QLatin1Char('\n'))) throw ArgumentError(broken);
    // Without a given selection the current one moves with the change: 3 units inserted at the
    // start take a caret from 5 to 8. An invalid selection stays invalid.
    const Selection selection = selectionAfter.value_or(
        selection_.isValid() ? Selection{change.transformPosition(selection_.base),
                                         change.transformPosition(selection_.extent)}
                             : Selection{});
    commit(std::move(splice), change, selection);
}

void RichTextController::commit(Delta::Splice splice, Delta change, Selection selection) {
    // Edited in place: a keystroke costs what it changes, not the document.
    Delta inverse = std::move(splice.inverse);
    // Copied out, like the inverse, before apply is given the splice by move. The next spliceOf
    // receives it.
    lastEdit_ = {splice.from, splice.start};
    document_.apply(std::move(splice));
    const Selection selectionBefore = selection_;
    // Must come before clamped, which reads length_. Adding "d" to "abc\n" at 3 puts the caret at
    // 4; against the old length of 4 it would be cut back to 3.
    length_ += change.changeLength();
    selection_ = clamped(selection);
    // Comes last, so that listeners find document, length and selection already in step.
    notify(ControllerChange{std::move(change), selection_, std::move(inverse), selectionBefore});
}

void RichTextController::updateSelection(Selection selection) {
    if (disposed_) return;
    const Selection next = clamped(selection);
    // Setting the same selection again notifies nobody, so a listener that sets it in reply does
    // not cause an endless round.
    if (next == selection_) return;
    const Selection before = selection_;
    selection_ = next;
    // Two empty deltas mark a change of the selection alone.
    notify(ControllerChange{Delta(), selection_, Delta(), before});
}

platform::state::Subscription RichTextController::addListener(Listener listener) {
    if (disposed_) return {};
    return listeners_.add(std::move(listener));
}

void RichTextController::notify(const ControllerChange& change) { listeners_.notify(change); }

void RichTextController::dispose() {
    // Set first, so that anything the clean-up below runs already meets a disposed controller.
    disposed_ = true;
    listeners_.clear();
    // Attachments may refer back to the controller; move them out first so
    // that their destructors see an empty map.
    auto attachments = std::move(attachments_);
    // A moved-from container is only promised to be valid, not empty, hence the explicit clear.
    attachments_.clear();
}

void RichTextController::checkType(const QString& name, const std::type_info& stored, const std::type_info& wanted) {
    if (stored != wanted)
        throw StateError(QStringLiteral("Attachment \"%1\" holds another type").arg(name));
}

}  // namespace platform::richtext
