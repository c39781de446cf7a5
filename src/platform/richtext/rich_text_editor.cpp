// View to controller: keys, the input method, the mouse and the clipboard.
// No handler here edits the QTextDocument; each makes its change on the
// controller, whose listener shows it.
#include "platform/richtext/rich_text_editor.h"

#include "platform/async/unawaited.h"
#include "platform/richtext/clipboard_actions.h"
#include "platform/richtext/embed_entry.h"
#include "platform/richtext/embed_object_handler.h"
#include "platform/richtext/rich_text_history.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

namespace platform::richtext {

namespace {

// The key map matches exact modifiers; the keypad flag (num lock and the
// numpad's own keys) does not count.
Qt::KeyboardModifiers modifiersOf(const QKeyEvent* event) {
    // Example: Enter on the numpad carries KeypadModifier; with it masked out the modifiers equal
    // NoModifier, so the key is handled like the main Enter.
    return event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
}

// Decides whether a key's text goes into the document. Empty text and control characters such as
// "\r" or "\x7f" are refused; a tab is the one unprintable character let through.
bool isTypedText(const QString& text) {
    if (text.isEmpty()) return false;
    // QString holds UTF-16, so an emoji arrives as two surrogate halves. Neither half can be
    // classed by isPrint() alone, hence they are skipped rather than refused.
    for (const QChar c : text)
        if (c.isHighSurrogate() || c.isLowSurrogate()) continue;
        else if (!c.isPrint() && c != QLatin1Char('\t')) return false;
    return true;
}

// Works on its own copy, so the op's attributes stay as they were. With key "link", {link, bold}
// becomes {bold}, and {link} alone becomes null: an empty object is never returned, and neither is
// a non-object.
Json withoutKeys(Json attributes, const QStringList& keys) {
    if (!attributes.is_object()) return nullptr;
    for (const auto& key : keys) attributes.erase(key.toStdString());
    return attributes.empty() ? Json() : attributes;
}

// Keeps the character formats and drops those that belong to a whole line. Null stands for "no
// attributes" here too, so callers have one empty form to test for.
Json inlineOnly(const Json& attributes) {
    if (!attributes.is_object()) return nullptr;
    Json result = Json::object();
    for (const auto& [key, value] : attributes.items())
        if (!text_format::isLineAttribute(QString::fromStdString(key))) result[key] = value;
    return result.empty() ? Json() : result;
}

}  // namespace

RichTextEditor::RichTextEditor(std::shared_ptr<RichTextController> controller, QWidget* parent)
    : QTextEdit(parent),
      controller_(std::move(controller)),
      objects_(std::make_unique<EmbedObjectHandler>(*this)),
      fallback_(std::make_shared<FallbackEmbedBuilder>()) {
    // Undo belongs to the controller's history. A second undo stack inside Qt would change the
    // view without the controller knowing.
    setUndoRedoEnabled(false);
    setAcceptDrops(false);
    setAcceptRichText(false);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    document()->setUndoRedoEnabled(false);
    document()->documentLayout()->registerHandler(text_format::kEmbedObject, objects_.get());
    document()->documentLayout()->registerHandler(text_format::kLiteralObject, objects_.get());
    historyOf(*controller_);
    load();
    QTextEdit::setReadOnly(controller_->isReadOnly());
    // Subscribed only after load(), so the listener first runs on a view that already shows the
    // document. The lambda holds a bare `this`, which is why the destructor has to close the
    // subscription.
    subscription_ = controller_->addListener([this](const ControllerChange& change) { onControllerChange(change); });
    // Both signals go to one slot, because a selection can change without the caret moving and the
    // reverse. The slot copes with being called twice for one action.
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextEditor::onViewSelectionChanged);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextEditor::onViewSelectionChanged);
    // A new layout can move every embed below the point of change, so the widgets hosted over the
    // text are placed again.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { placeHostedWidgets(); });
}

RichTextEditor::~RichTextEditor() {
    // The controller is shared and may outlive this widget; closing the subscription first keeps
    // it from calling into a half-destroyed editor.
    subscription_ = {};
    // The layout asks the handler while the document goes; unregister first.
    document()->documentLayout()->unregisterHandler(text_format::kEmbedObject, objects_.get());
    document()->documentLayout()->unregisterHandler(text_format::kLiteralObject, objects_.get());
}

RichTextHistory& RichTextEditor::history() const { return historyOf(*controller_); }

void RichTextEditor::setEmbedBuilders(EmbedBuilderList builders) {
    builders_ = std::move(builders);
    rebuildEmbedViews();
}

void RichTextEditor::setFallbackBuilder(std::shared_ptr<const EmbedBuilder> builder) {
    // Null means "back to the default", so fallback_ is left pointing at a builder either way.
    fallback_ = builder ? std::move(builder) : std::make_shared<FallbackEmbedBuilder>();
    rebuildEmbedViews();
}

// The document is loaded again so that text already on screen is shown with the new hook. An empty
// hook is stored like any other, unlike setIntentAction, where an empty action removes the entry.
void RichTextEditor::setStyleHook(const QString& attribute, text_format::StyleHook hook) {
    styleHooks_[attribute] = std::move(hook);
    load();
}

// Change the flag here rather than on the controller: the controller's setReadOnly() tells no
// listener, so the widget's own flag, its input method attribute and the embed views would keep
// the old state.
void RichTextEditor::setEditorReadOnly(bool readOnly) {
    controller_->setReadOnly(readOnly);
    QTextEdit::setReadOnly(readOnly);
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    rebuildEmbedViews();
}

bool RichTextEditor::isEditorReadOnly() const { return controller_->isReadOnly(); }

void RichTextEditor::setIntentAction(const QString& intent, IntentAction action) {
    if (action) intentActions_[intent] = std::move(action);
    else intentActions_.erase(intent);
}

QRect RichTextEditor::globalRect() const { return QRect(mapToGlobal(QPoint(0, 0)), size()); }

// ---- selection -------------------------------------------------------------

Selection RichTextEditor::viewSelection() const {
    const QTextCursor cursor = textCursor();
    // Anchor first, caret second, so the direction survives: a drag from 8 back to 3 gives {8, 3},
    // with start() 3 and end() 8. These offsets go to the controller unconverted, so each document
    // position must take exactly one position in the view.
    return {cursor.anchor(), cursor.position()};
}

void RichTextEditor::onViewSelectionChanged() {
    // applying_ marks changes the editor itself is making in the view; without this test they
    // would be reported back as if the user had moved the caret.
    if (applying_ || controller_->isDisposed()) return;
    const Selection selection = viewSelection();
    // Stops the second of the two signals, and any move that only repeats what the controller
    // holds, from ending the typing burst below.
    if (selection == controller_->selection()) return;
    // A caret the user moved ends the typing burst and forgets formatting
    // chosen for the old place.
    pendingTypingAttributes_.reset();
    history().breakMerge();
    controller_->updateSelection(selection);
}

// ---- edits -----------------------------------------------------------------

void RichTextEditor::replaceRange(qint64 start, qint64 length, const Delta& content, int editKind, bool typed) {
    // The common gate for edits made by typing, deleting and composing. It returns quietly where
    // the controller's replace() would throw on a disposed controller, and read-only is enforced
    // here rather than left to the caller.
    if (controller_->isDisposed() || controller_->isReadOnly()) return;
    // The kind has to be set before replace(), because the change is recorded in the course of
    // that call. It travels as an int and is turned back into EditKind here.
    history().markNextEdit(EditKind(editKind));
    controller_->replace(start, length, content);
    if (typed) emit textEdited();
}

// Finds the formats that new text at `offset` takes over, or null for none. Example: with bold
// text at 0 and 1 and plain text from 2, a caret at 2 looks at position 1 and goes on in bold. At
// offset 0 the block also starts at 0, so the lookup never goes to -1.
Json RichTextEditor::inlineAttributesBefore(qint64 offset) const {
    const QTextBlock block = document()->findBlock(int(offset));
    // At a line start the text takes the line's first character; elsewhere
    // the character before the caret. After an embed, nothing.
    const qint64 from = offset == block.position() ? offset : offset - 1;
    const auto leaf = controller_->opAt(from);
    if (!leaf || !leaf->op->isText()) return nullptr;
    // On an empty line the character looked at is its "\n", which carries line formats; inlineOnly
    // keeps those off typed text. The link is dropped so that typing next to a link does not
    // extend it.
    return withoutKeys(inlineOnly(leaf->op->attributes()), {QStringLiteral("link")});
}

Json RichTextEditor::lineAttributesAt(qint64 offset) const {
    const QTextBlock block = document()->findBlock(int(offset));
    // Read from the view's block, which carries the line's format for any offset in it; in the
    // delta that format sits on the "\n" at the line's end and would have to be searched for.
    return text_format::attributesOf(block.blockFormat(), text_format::kLineAttributes);
}

Json RichTextEditor::typingAttributes() const {
    // The optional and the value in it say different things: a pending null means "type without
    // formats" and still wins over the formats at the caret.
    if (pendingTypingAttributes_) return *pendingTypingAttributes_;
    return inlineAttributesBefore(viewSelection().start());
}

void RichTextEditor::typeText(const QString& text) {
    const Selection selection = viewSelection();
    const Json attributes = typingAttributes();
    Delta content;
    content.insert(text, attributes.is_object() && !attributes.empty() ? attributes : Json());
    // Only an insertion at a bare caret counts as typing. Replacing a selection is marked `other`,
    // so the history can tell it from a burst of keystrokes.
    replaceRange(selection.start(), selection.end() - selection.start(), content,
                 int(selection.isCollapsed() ? EditKind::typing : EditKind::other), true);
}

void RichTextEditor::insertLineBreak() {
    const Selection selection = viewSelection();
    // The new break ends the first part of the line, which keeps the line's
    // format (a list item goes on as a list item).
    Delta content;
    // Example: a caret after "ab" in the list line "abcd\n" inserts a "\n" with the list format.
    // "ab" ends with the new break, "cd" keeps the old one, and both are list items.
    content.insert(QStringLiteral("\n"), lineAttributesAt(selection.start()));
    replaceRange(selection.start(), selection.end() - selection.start(), content, int(EditKind::other), true);
}

void RichTextEditor::deleteBackward(bool word) {
    const Selection selection = viewSelection();
    if (!selection.isCollapsed()) {
        replaceRange(selection.start(), selection.end() - selection.start(), {}, int(EditKind::other), true);
        return;
    }
    const qint64 caret = selection.start();
    // Nothing lies before offset 0, and the key is still taken by keyPressEvent.
    if (caret == 0) return;
    // textCursor() returns a copy, so moving it finds the boundary without touching the visible
    // caret or raising selection signals.
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    cursor.movePosition(word ? QTextCursor::PreviousWord : QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    // The cursor knows characters wider than one position: with the caret at 5 after a two-unit
    // emoji it stops at 3, and both units go. The minimum makes sure at least one position is
    // deleted even if the cursor did not move.
    const qint64 start = std::min<qint64>(cursor.position(), caret - 1);
    replaceRange(start, caret - start, {}, int(EditKind::deletion), true);
}

void RichTextEditor::deleteForward(bool word) {
    const Selection selection = viewSelection();
    if (!selection.isCollapsed()) {
        replaceRange(selection.start(), selection.end() - selection.start(), {}, int(EditKind::other), true);
        return;
    }
    const qint64 caret = selection.start();
    // Offset of the final "\n", which the controller refuses to replace. For "hello\n" the length
    // is 6 and `last` is 5, so a caret at 5 has nothing to delete.
    const qint64 last = controller_->length() - 1;
    if (caret >= last) return;
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    cursor.movePosition(word ? QTextCursor::EndOfWord : QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    // In "hello\n" with the caret at 2, Delete ends at 3 and Ctrl+Delete at 5. When the cursor
    // finds no word end ahead, the lower bound still removes one position. The early return above
    // guarantees caret + 1 <= last, which std::clamp requires.
    const qint64 end = std::clamp<qint64>(cursor.position(), caret + 1, last);
    replaceRange(caret, end - caret, {}, int(EditKind::deletion), true);
}

void RichTextEditor::undo() {
    // The composition is tied to an offset in the present text, which undoing may shift or remove,
    // so it is taken away first.
    clearComposition();
    history().undo();
}

void RichTextEditor::redo() {
    clearComposition();
    history().redo();
}

void RichTextEditor::copyToClipboard(bool cut) {
    if (controller_->isDisposed()) return;
    if (controller_->isReadOnly()) {
        // In a read-only editor a registered copy action takes over completely and is told whether
        // the user asked to cut. Without one, the normal copy below runs.
        if (const auto it = intentActions_.find(editor_intents::copy); it != intentActions_.end()) {
            it->second(cut);
            return;
        }
    }
    // A cut in a read-only editor comes down to a plain copy.
    platform::async::startDetached(copySelection(controller_, cut && !controller_->isReadOnly()),
                                   QStringLiteral("copy from a rich-text editor"));
}

void RichTextEditor::pasteFromClipboard() {
    if (controller_->isDisposed() || controller_->isReadOnly()) return;
    // A composition in progress ends before the paste takes its place.
    clearComposition();
    // clearComposition() only removes what the view shows; the reset makes the platform's input
    // method drop its own composition as well, or its next event would bring the text back.
    if (QInputMethod* method = QGuiApplication::inputMethod()) method->reset();
    // The namespace is written out because a bare paste() inside a QTextEdit subclass names
    // QTextEdit's own slot.
    platform::async::startDetached(platform::richtext::paste(controller_), QStringLiteral("paste into a rich-text editor"));
}

void RichTextEditor::raiseIntent(const QString& intent, bool collapse) {
    // The action runs before the signal, and the signal goes out even when no action is
    // registered. `collapse` reaches the action only.
    if (const auto it = intentActions_.find(intent); it != intentActions_.end()) it->second(collapse);
    emit intentRaised(intent);
}

// ---- keys ------------------------------------------------------------------

bool RichTextEditor::handleShortcut(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = modifiersOf(event);
    const int key = event->key();
    // The comparison is exact, so Ctrl+Alt+C or Ctrl+Shift+C does not copy. Returning true means
    // the key is used up, even when the command itself had nothing to do.
    if (modifiers == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_C: copyToClipboard(false); return true;
        case Qt::Key_X: copyToClipboard(true); return true;
        case Qt::Key_V: pasteFromClipboard(); return true;
        // Only the view's selection is set here; its signals carry it to the controller through
        // onViewSelectionChanged.
        case Qt::Key_A: selectAll(); return true;
        case Qt::Key_Z: undo(); return true;
        case Qt::Key_Y: redo(); return true;
        default: break;
        }
    }
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        switch (key) {
        case Qt::Key_Z: redo(); return true;
        case Qt::Key_T:
            if (!controller_->isReadOnly()) raiseIntent(editor_intents::insertTodo, false);
            return true;
        default: break;
        }
    }
    return false;
}

void RichTextEditor::keyPressEvent(QKeyEvent* event) {
    if (controller_->isDisposed()) return;
    if (handleShortcut(event)) {
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers modifiers = modifiersOf(event);
    const bool editable = !controller_->isReadOnly();
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Shift+Enter breaks the line as Enter does.
        if (editable && !enterSuppressed_ && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) insertLineBreak();
        // Accepted even when no break was inserted (read-only, suppressed, or with Ctrl held), so
        // the key never reaches Qt's handler, which would edit the view directly.
        event->accept();
        return;
    }
    if (key == Qt::Key_Backspace) {
        // Shift changes nothing here, and Ctrl deletes by word.
        if (editable && (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier)) == Qt::NoModifier)
            deleteBackward(modifiers & Qt::ControlModifier);
        event->accept();
        return;
    }
    if (key == Qt::Key_Delete) {
        // Shift+Delete matches no case and is only swallowed, which keeps Qt from treating it as
        // its platform's cut key.
        if (editable && (modifiers & ~Qt::ControlModifier) == Qt::NoModifier) deleteForward(modifiers & Qt::ControlModifier);
        event->accept();
        return;
    }
    // Every other editing key of Qt's own map is ours to refuse: the
    // document must only change through the controller.
    static const QKeySequence::StandardKey editingKeys[] = {
        QKeySequence::Cut,           QKeySequence::Paste,          QKeySequence::Undo,
        QKeySequence::Redo,          QKeySequence::DeleteEndOfLine, QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord, QKeySequence::DeleteCompleteLine, QKeySequence::InsertLineSeparator,
        QKeySequence::InsertParagraphSeparator, QKeySequence::Backspace, QKeySequence::Delete};
    for (const auto sequence : editingKeys)
        if (event->matches(sequence)) {
            event->accept();
            return;
        }
    // A plain Tab types a tab character instead of moving the focus. In a read-only editor it goes
    // on to the code below.
    if (key == Qt::Key_Tab && modifiers == Qt::NoModifier && editable) {
        typeText(QStringLiteral("\t"));
        event->accept();
        return;
    }
    // Text that comes with Ctrl, Alt or Meta held is a command rather than typing. In a read-only
    // editor printable keys are swallowed without effect.
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && isTypedText(event->text())) {
        if (editable) typeText(event->text());
        event->accept();
        return;
    }
    // Moving the caret and extending the selection are Qt's.
    const int characters = document()->characterCount();
    // A guard around Qt's handler: if the number of characters differs afterwards, the view is
    // rebuilt from the controller, whose document is the one that counts.
    QTextEdit::keyPressEvent(event);
    if (document()->characterCount() != characters) {
        qDebug("A key changed the rich-text view behind its controller; the view was shown again");
        load();
    }
}

// ---- input method ----------------------------------------------------------

void RichTextEditor::clearComposition() {
    if (preedit_.isEmpty()) return;
    const QTextBlock block = document()->findBlock(int(preeditOffset_));
    // The text may have become shorter since the composition began, so the block may be gone; the
    // stored state is reset below in either case.
    if (block.isValid()) {
        // A position of -1 clears the preedit from the block's layout. That alone lays nothing out
        // again, so the block is marked dirty next.
        block.layout()->setPreeditArea(-1, QString());
        document()->markContentsDirty(block.position(), block.length());
    }
    preedit_.clear();
    preeditOffset_ = -1;
}

void RichTextEditor::commitComposition(const QInputMethodEvent& event) {
    // By default the commit replaces the selection. An input method that names its own range,
    // counted from the caret, overrides that.
    const Selection selection = viewSelection();
    qint64 start = selection.start();
    qint64 length = selection.end() - selection.start();
    if (event.replacementLength() > 0 || event.replacementStart() != 0) {
        // Example: caret 7, replacementStart -2, replacementLength 2, document length 20. The
        // start is 5 and the length 2, so positions 5 and 6 are replaced. The clamps keep the
        // range inside the document and off its final "\n".
        start = std::clamp<qint64>(selection.extent + event.replacementStart(), 0, controller_->length() - 1);
        length = std::clamp<qint64>(event.replacementLength(), 0, controller_->length() - 1 - start);
    }
    // Nothing to insert and nothing to remove: no edit, so no history entry and no textEdited.
    if (event.commitString().isEmpty() && length == 0) return;
    const Json attributes = typingAttributes();
    Delta content;
    if (!event.commitString().isEmpty())
        content.insert(event.commitString(), attributes.is_object() && !attributes.empty() ? attributes : Json());
    replaceRange(start, length, content, int(length == 0 ? EditKind::typing : EditKind::other), true);
}

void RichTextEditor::inputMethodEvent(QInputMethodEvent* event) {
    if (controller_->isDisposed() || controller_->isReadOnly()) {
        event->ignore();
        return;
    }
    // A replacement length without text is an edit too: the input method is asking for a deletion.
    const bool commits = !event->commitString().isEmpty() || event->replacementLength() > 0;
    // Must come before the commit: preeditOffset_ refers to the text as it was, and the commit
    // moves it.
    clearComposition();
    if (commits) commitComposition(*event);
    if (event->preeditString().isEmpty()) {
        event->accept();
        viewport()->update();
        return;
    }
    // A composition over a selection replaces it as soon as it starts.
    if (const Selection selection = viewSelection(); !selection.isCollapsed())
        replaceRange(selection.start(), selection.end() - selection.start(), {}, int(EditKind::other), false);
    // The preedit is drawn by the block's layout and never enters the
    // document; Qt's own handler does exactly that when given no commit.
    QInputMethodEvent preeditOnly(event->preeditString(), event->attributes());
    const int characters = document()->characterCount();
    // Qt's handler may move the cursor while it shows the preedit; the flag keeps that out of the
    // controller's selection.
    applying_ = true;
    QTextEdit::inputMethodEvent(&preeditOnly);
    applying_ = false;
    preedit_ = event->preeditString();
    // Remembered so that clearComposition() can find the block again; the preedit text itself is
    // in neither document.
    preeditOffset_ = textCursor().position();
    if (document()->characterCount() != characters) load();
    event->accept();
}

QVariant RichTextEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled) return !controller_->isReadOnly();
    return QTextEdit::inputMethodQuery(query);
}

// ---- mouse -----------------------------------------------------------------

std::optional<qint64> RichTextEditor::embedOffsetAt(QPoint viewportPoint) const {
    // Viewport to document coordinates: scrolled down by 200, a point at y 30 lies at y 230 in the
    // document.
    const QPointF documentPoint = viewportPoint + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int hit = document()->documentLayout()->hitTest(documentPoint, Qt::FuzzyHit);
    if (hit < 0) return std::nullopt;
    // The hit is a caret position, not a character. On the right half of an embed at offset 4 the
    // nearest caret position is 5, so the one before the hit is tried as well.
    for (const qint64 offset : {qint64(hit), qint64(hit) - 1}) {
        if (!entryAt(offset)) continue;
        // A fuzzy hit answers with the nearest position even for a point far from any text, so the
        // embed's rectangle has the last word.
        if (embedRect(offset).contains(viewportPoint)) return offset;
    }
    return std::nullopt;
}

void RichTextEditor::setHoveredEmbed(std::optional<qint64> offset) {
    EmbedEntry* entry = offset ? entryAt(*offset) : nullptr;
    // The hover is kept as the entry's key rather than a pointer, so an entry that has gone away
    // since is simply not found below.
    std::optional<int> id;
    for (const auto& [key, value] : embeds_)
        if (value.get() == entry) id = key;
    // Runs on every mouse move; this avoids a repaint while the pointer stays on the same embed.
    if (id == hoveredEmbed_) return;
    if (hoveredEmbed_)
        if (const auto it = embeds_.find(*hoveredEmbed_); it != embeds_.end()) it->second->view->setHovered(false);
    hoveredEmbed_ = id;
    if (entry) entry->view->setHovered(true);
    viewport()->setCursor(entry && entry->view->hasTap() ? Qt::PointingHandCursor : Qt::IBeamCursor);
    viewport()->update();
}

void RichTextEditor::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        // No selection paste: the paste pipeline reads the clipboard only.
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        if (const auto offset = embedOffsetAt(event->position().toPoint())) {
            EmbedEntry* entry = entryAt(*offset);
            if (entry && entry->view->hasTap()) {
                for (const auto& [key, value] : embeds_)
                    if (value.get() == entry) pressedEmbed_ = key;
                entry->view->setPressed(true);
                viewport()->update();
                // The press ends here, so a click on a tappable embed neither moves the caret nor
                // starts a selection.
                event->accept();
                return;
            }
        }
        // No dragging of text: a press inside the selection places the
        // caret instead of starting a drag.
        if (textCursor().hasSelection() && !(event->modifiers() & Qt::ShiftModifier)) {
            // Shift is excluded above because Shift+click extends the selection and needs it
            // intact.
            QTextCursor cursor = cursorForPosition(event->position().toPoint());
            const QTextCursor current = textCursor();
            if (cursor.position() >= current.selectionStart() && cursor.position() <= current.selectionEnd())
                setTextCursor(cursor);
        }
    }
    QTextEdit::mousePressEvent(event);
}

void RichTextEditor::mouseMoveEvent(QMouseEvent* event) {
    // The hover is frozen while the left button is down, so a selection drag does not light up the
    // embeds it crosses.
    if (!(event->buttons() & Qt::LeftButton)) setHoveredEmbed(embedOffsetAt(event->position().toPoint()));
    // Qt never saw this press, so it is not given the moves that follow.
    if (pressedEmbed_) {
        event->accept();
        return;
    }
    QTextEdit::mouseMoveEvent(event);
}

void RichTextEditor::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    if (pressedEmbed_ && event->button() == Qt::LeftButton) {
        // Cleared before the tap runs, so the press is over whatever the tap does.
        const int id = *std::exchange(pressedEmbed_, std::nullopt);
        // Embed views can be rebuilt between press and release, so the entry is looked up again by
        // its key.
        const auto it = embeds_.find(id);
        if (it != embeds_.end()) {
            it->second->view->setPressed(false);
            viewport()->update();
            const auto offset = embedOffsetAt(event->position().toPoint());
            // A tap counts only when the button is released over the embed it was pressed on;
            // dragging off cancels it. The offset is the embed's present one, which may differ
            // from the one at the press.
            if (offset && entryAt(*offset) == it->second.get()) it->second->view->tap(*offset);
        }
        event->accept();
        return;
    }
    QTextEdit::mouseReleaseEvent(event);
}

void RichTextEditor::contextMenuEvent(QContextMenuEvent* event) {
    if (const auto offset = embedOffsetAt(viewport()->mapFromGlobal(event->globalPos()))) {
        EmbedEntry* entry = entryAt(*offset);
        // An embed without a secondary tap gets the ordinary menu.
        if (entry && entry->view->hasSecondaryTap()) {
            entry->view->secondaryTap(*offset, event->globalPos());
            return;
        }
    }
    const bool editable = !controller_->isReadOnly();
    const bool selected = textCursor().hasSelection();
    QMenu menu(this);
    menu.addAction(QStringLiteral("撤销"), this, &RichTextEditor::undo)->setEnabled(editable && history().canUndo());
    menu.addAction(QStringLiteral("重做"), this, &RichTextEditor::redo)->setEnabled(editable && history().canRedo());
    menu.addSeparator();
    menu.addAction(QStringLiteral("剪切"), this, [this] { copyToClipboard(true); })->setEnabled(editable && selected);
    // Copying needs only a selection, so it stays available in a read-only editor.
    menu.addAction(QStringLiteral("复制"), this, [this] { copyToClipboard(false); })->setEnabled(selected);
    menu.addAction(QStringLiteral("粘贴"), this, &RichTextEditor::pasteFromClipboard)->setEnabled(editable);
    menu.addSeparator();
    menu.addAction(QStringLiteral("全选"), this, &QTextEdit::selectAll);
    // exec() returns when the menu closes, which lets the menu live on the stack. The enabled
    // states are those from when it opened.
    menu.exec(event->globalPos());
}

bool RichTextEditor::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto offset = embedOffsetAt(help->pos())) {
            // entryAt() needs no null test here: embedOffsetAt() returns only offsets that have an
            // entry.
            const QString tip = entryAt(*offset)->view->tooltip();
            if (!tip.isEmpty()) {
                QToolTip::showText(help->globalPos(), tip, viewport());
                return true;
            }
        }
        // Over anything without a tip, one still showing from an embed is hidden, and the event is
        // not passed on.
        QToolTip::hideText();
        return true;
    }
    // No move event follows once the pointer has left, so the last embed would otherwise stay
    // highlighted.
    if (event->type() == QEvent::Leave) setHoveredEmbed(std::nullopt);
    return QTextEdit::viewportEvent(event);
}

// ---- focus, geometry, clipboard overrides ----------------------------------

void RichTextEditor::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    emit focusChanged(true);
    // A child widget gets no move event when its window moves, so the global rectangle is
    // announced afresh on focus.
    emit globalRectChanged(globalRect());
}

void RichTextEditor::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    // Text typed after coming back starts a new undo step.
    history().breakMerge();
    emit focusChanged(false);
}

void RichTextEditor::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    // A new width wraps lines differently, which moves the embeds.
    placeHostedWidgets();
    emit globalRectChanged(globalRect());
}

void RichTextEditor::moveEvent(QMoveEvent* event) {
    QTextEdit::moveEvent(event);
    emit globalRectChanged(globalRect());
}

void RichTextEditor::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    // Embed views are sized by the palette's theme and by the font.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) rebuildEmbedViews();
}

void RichTextEditor::scrollContentsBy(int dx, int dy) {
    QTextEdit::scrollContentsBy(dx, dy);
    // Scrolling shifts what the text edit draws; hosted widgets have to be moved to their embeds'
    // new places.
    placeHostedWidgets();
}

QMimeData* RichTextEditor::createMimeDataFromSelection() const {
    // Qt's own HTML must never reach the clipboard (a paste would take its
    // HTML step instead of the copy buffer): only the plain text, for the
    // system's selection clipboard.
    auto* data = new QMimeData;
    const Selection selection = viewSelection();
    // A bare caret yields empty data. The text comes from the controller's delta rather than the
    // view, with the view's offsets marking the slice.
    if (!selection.isCollapsed())
        data->setText(plainTextOfSlice(*controller_, controller_->document().slice(selection.start(), selection.end())));
    return data;
}

// Tells Qt that nothing can be inserted, whatever the data holds.
bool RichTextEditor::canInsertFromMimeData(const QMimeData*) const { return false; }

void RichTextEditor::insertFromMimeData(const QMimeData*) {
    // Drops and Qt's own pastes are off; Ctrl+V reads the clipboard through
    // the toolkit's paste, which applies its safety rules.
}

}  // namespace platform::richtext
