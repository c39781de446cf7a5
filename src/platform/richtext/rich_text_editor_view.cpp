// Controller to view: the document shown for the Delta, kept in step by
// applying each change as cursor operations.
#include "platform/richtext/rich_text_editor.h"

#include "platform/async/unawaited.h"
#include "platform/richtext/attribute_map.h"
#include "platform/richtext/embed_entry.h"
#include "platform/richtext/embed_object_handler.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <cmath>

namespace platform::richtext {

namespace {

// Names the list property that keeps the line's own kind string. The list style can't tell kinds
// apart, because anything but "ordered" becomes a disc, so syncLists compares this property when
// it decides whether two lines share a list.
constexpr int kListKind = QTextFormat::UserProperty + 5;

// The document's own last block end stands for the Delta's final "\n".
qint64 documentEnd(const QTextDocument& document) { return document.characterCount() - 1; }

// The list format carries the line's whole indent, shifted by one because Qt counts a first-level
// list as indent 1: an indent of 0 gives 1, an indent of 2 gives 3. The match in syncLists relies
// on the same shift.
QTextListFormat listFormatFor(const QString& kind, int indent) {
    QTextListFormat format;
    format.setStyle(kind == QLatin1String("ordered") ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
    format.setIndent(indent + 1);
    format.setProperty(kListKind, kind);
    return format;
}

// An op without its last character (the final "\n" of a document).
std::vector<Op> withoutFinalNewline(const std::vector<Op>& ops, Json& finalAttributes) {
    // One "\n" goes, not every trailing one: "a\n\n" becomes "a\n", and an op that is just "\n" is
    // dropped so that no empty op is left. When the last op is an embed or doesn't end in "\n",
    // the ops come back unchanged and finalAttributes keeps its value.
    std::vector<Op> result = ops;
    if (result.empty() || !result.back().isText() || !result.back().text().endsWith(QLatin1Char('\n'))) return result;
    finalAttributes = result.back().attributes();
    const QString text = result.back().text().chopped(1);
    if (text.isEmpty()) result.pop_back();
    else result.back() = Op::insert(text, result.back().attributes());
    return result;
}

}  // namespace

// Rebuilds the whole view from the controller's Delta. The cleared document still has one empty
// block, and that block's end already stands for the final "\n". So "ab\ncd\n" is inserted as
// "ab\ncd", giving two blocks, and the attributes of the dropped "\n" are set on the last block by
// hand.
void RichTextEditor::load() {
    applying_ = true;
    embeds_.clear();
    QTextDocument* doc = document();
    doc->clear();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    Json finalAttributes;
    insertOps(0, withoutFinalNewline(controller_->document().ops(), finalAttributes));
    setLineFormat(doc->lastBlock(), finalAttributes);
    // Lists come after all line formats are set, since a line's membership depends on the line
    // before it.
    syncLists(0, doc->blockCount() - 1);
    cursor.endEditBlock();
    applying_ = false;
    // Called once applying_ is down again, because showSelection raises and clears that flag
    // itself.
    showSelection(controller_->selection());
}

// An empty change means that only the selection moved. Otherwise the change is applied, and the
// caret goes either to the controller's selection or, during an input-method composition, to
// wherever the composition ended up.
void RichTextEditor::onControllerChange(const ControllerChange& change) {
    if (change.change.isEmpty()) {
        showSelection(change.selection);
        return;
    }
    // The composition's offset is carried through the change: an insert of 3 characters at 4 moves
    // a composition at 10 to 13. The value -1 means that nothing is being composed.
    const qint64 composingAt = preedit_.isEmpty() ? -1 : change.change.transformPosition(preeditOffset_);
    applyChange(change.change);
    if (composingAt < 0) {
        showSelection(change.selection);
        return;
    }
    // The composition stays where its text moved to, and so does the caret
    // it is typed at (moving the cursor would end the composition).
    applying_ = true;
    QTextCursor cursor = textCursor();
    cursor.setPosition(int(composingAt));
    setTextCursor(cursor);
    applying_ = false;
    // The preedit area belongs to the layout of one block and is counted from that block's start:
    // offset 13 in a block starting at 8 is 5. It is set again here because the text may have
    // moved into another block, and the block is marked dirty so that it is laid out with it.
    const QTextBlock block = document()->findBlock(int(composingAt));
    block.layout()->setPreeditArea(int(composingAt - block.position()), preedit_);
    preeditOffset_ = composingAt;
    document()->markContentsDirty(block.position(), block.length());
    // The selection that came with the change was not shown in this case, so the controller is
    // told where the caret really is.
    controller_->updateSelection(Selection::collapsed(composingAt));
}

// Walks the change from left to right. The position counts offsets in the document as already
// edited, so retains and inserts advance it and deletes don't. With retain 3, insert "ab", delete
// 2, the insert goes to 3 and the delete takes 5 to 7. The edit block makes the whole change one
// step for the layout.
void RichTextEditor::applyChange(const Delta& change) {
    applying_ = true;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    qint64 position = 0;
    int firstBlock = -1;
    int lastBlock = -1;
    // Widens the range of touched blocks. It is called after its op has been applied, so the block
    // numbers count breaks the op added or removed. The end is clamped because an offset past the
    // last block end belongs to no block.
    const auto touch = [&](qint64 from, qint64 to) {
        const int a = document()->findBlock(int(from)).blockNumber();
        const int b = document()->findBlock(int(std::min(to, documentEnd(*document())))).blockNumber();
        firstBlock = firstBlock < 0 ? a : std::min(firstBlock, a);
        lastBlock = std::max(lastBlock, b);
    };
    for (const auto& op : change.ops()) {
        if (op.isRetain()) {
            if (op.hasAttributes()) {
                reformatRange(position, op.length(), op.attributes());
                touch(position, position + op.length());
            }
            position += op.length();
        } else if (op.isInsert()) {
            insertOps(position, {op});
            touch(position, position + op.length());
            position += op.length();
        } else {
            removeRange(position, op.length());
            touch(position, position);
        }
    }
    // One block more on each side is checked, because a line's list depends on its predecessor: a
    // changed line can split or join the list of the line after it.
    if (firstBlock >= 0) syncLists(std::max(0, firstBlock - 1), lastBlock + 1);
    cursor.endEditBlock();
    applying_ = false;
    // Runs after the edit block has closed, since placing views needs the geometry of the finished
    // text.
    if (firstBlock >= 0) placeHostedWidgets(std::max(0, firstBlock - 1), lastBlock + 1);
}

// Inserts ops at a document offset, splitting text at each "\n" into runs and block breaks. An
// offset past the last block end is handled by opening a new last block and calling itself once
// more with that block's start, which is no longer past the end.
void RichTextEditor::insertOps(qint64 position, const std::vector<Op>& ops) {
    QTextDocument* doc = document();
    QTextCursor cursor(doc);
    if (position > documentEnd(*doc)) {
        // Inserted after the final "\n": the inserted text ends in the new
        // final "\n", so the old last line gets a break of its own and the
        // rest goes into a new last block, which takes the final attributes.
        Json finalAttributes;
        // For example, a document "ab\n" ends at 2. Inserting "cd\n" at 3 leaves "cd" as the inner
        // ops, adds a break at 2 and puts "cd" at 3. The line "ab" keeps its block format, and the
        // attributes of the inserted "\n" go to the new last block.
        const auto inner = withoutFinalNewline(ops, finalAttributes);
        cursor.setPosition(int(documentEnd(*doc)));
        cursor.insertBlock(cursor.blockFormat());
        const qint64 start = cursor.position();
        insertOps(start, inner);
        setLineFormat(doc->lastBlock(), finalAttributes);
        return;
    }
    cursor.setPosition(int(position));
    for (const auto& op : ops) {
        if (op.isEmbed()) {
            insertEmbed(cursor, op);
            continue;
        }
        const QString& text = op.text();
        qsizetype runStart = 0;
        // The loop runs one step past the text so that the run after the last "\n" is written too:
        // "a\nb" gives the run "a", a break, then the run "b".
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text.at(i) != QLatin1Char('\n')) continue;
            if (i > runStart) insertText(cursor, text.mid(runStart, i - runStart), op.attributes());
            if (i < text.size()) {
                // The new break ends the text before it; the part after it
                // keeps the line's old break and so its format.
                cursor.insertBlock(cursor.blockFormat(), cursor.charFormat());
                // In a Delta, a line's attributes sit on the "\n" that ends it, so they belong to
                // the block before the cursor. Splitting "abcd" at 2 formats "ab" from the op and
                // leaves "cd" as it was. If the heading level differs, the text already in that
                // block is restyled as well.
                setLineFormat(cursor.block().previous(), op.attributes());
            }
            runStart = i + 1;
        }
    }
}

// Writes text that holds no "\n" and keeps one document position for each character. The heading
// level of the current block goes into the character format, because a heading is drawn through
// its characters. Later changes of level therefore need restyleBlock.
void RichTextEditor::insertText(QTextCursor& cursor, const QString& text, const Json& attributes) {
    const int heading = text_format::headingLevelOf(text_format::attributesOf(cursor.blockFormat(),
                                                                              text_format::kLineAttributes));
    const QTextCharFormat format =
        text_format::charFormat(attributes, heading, styleHooks_, palette(), font().pointSizeF());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isBlockSplittingCharacter(text.at(i))) continue;
        if (i > runStart) cursor.insertText(text.mid(runStart, i - runStart), format);
        if (i < text.size()) {
            // One position that stays text: a U+FFFC or a character the
            // document would turn into a block break.
            QTextCharFormat literal = format;
            literal.setObjectType(text_format::kLiteralObject);
            // The real character is kept as a property of its placeholder. Code that rebuilds a
            // character format must copy this property and the object type across, as
            // reformatRange and restyleBlock do, or the character is lost from the view.
            literal.setProperty(kLiteralCharacter, int(text.at(i).unicode()));
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), literal);
        }
        runStart = i + 1;
    }
}

// Puts one object character into the document and ties it to its entry by the id in its format.
// embedFormat has already stored the entry under that id, so the lookup succeeds.
void RichTextEditor::insertEmbed(QTextCursor& cursor, const Op& op) {
    const QTextCharFormat format = embedFormat(op);
    const int id = format.intProperty(text_format::kEmbedId);
    // Read before the insert, which moves the cursor past the object.
    const int at = cursor.position();
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    EmbedEntry& entry = *embeds_.at(id);
    if (QWidget* widget = entry.view ? entry.view->hostedWidget() : nullptr) {
        widget->setParent(viewport());
        widget->show();
        entry.widget = widget;
    }
    // Only objects the editor places or fits are followed: every cursor
    // costs each edit of the document.
    if (entry.widget || entry.narrows || (entry.view && entry.view->takesWholeLine())) {
        // The anchor is placed after the insert, in front of the object. From then on the document
        // moves it along with the edits, so the object can be found without a search.
        entry.anchor = QTextCursor(document());
        entry.anchor.setPosition(at);
    }
}

// Builds the view and its entry under a new id and returns the format that refers to them. Ids
// count up and are not reused, so two adjacent embeds have different formats and do not merge into
// one text fragment.
QTextCharFormat RichTextEditor::embedFormat(const Op& op) {
    const int id = nextEmbedId_++;
    auto entry = std::make_unique<EmbedEntry>();
    entry->embed = op.embed();
    entry->attributes = op.attributes();
    EmbedViewContext context{op.embed(), op.attributes(), font(), palette(), isEditorReadOnly(), this};
    entry->view = buildView(context);
    // Formulas and chips keep their size; pictures follow the width offered
    // once it is below their own (whatever the line's width).
    const auto narrows = [this](const EmbedView& view) {
        // Found by trial: the view is asked for its size at full line width, then at half the
        // width it took. A picture 300 wide that shrinks to 150 when offered 150 can narrow; a
        // formula that stays at 300 can't. The test against 1 leaves out views that have no real
        // size yet.
        if (view.takesWholeLine()) return false;
        const double natural = view.size(objects_->lineWidth()).width();
        return natural > 1 && view.size(natural / 2).width() < natural;
    };
    entry->narrows = narrows(*entry->view);
    // The callback holds the id and looks the entry up when it runs, since the entry may be gone
    // by then. A request made before the object is in the document, or after it was removed, finds
    // no offset and does nothing.
    entry->view->setLayoutRequest([this, id, narrows] {
        const qint64 at = offsetOfEmbed(id);
        if (at < 0) return;
        EmbedEntry& entry = *embeds_.at(id);
        entry.narrows = narrows(*entry.view);
        // A view that could not narrow when it was inserted may do so now, for example once it has
        // a real size. It needs an anchor from here on, because fitEmbedsBesideText skips entries
        // without one.
        if (entry.narrows && entry.anchor.isNull()) {
            entry.anchor = QTextCursor(document());
            entry.anchor.setPosition(int(at));
        }
        document()->markContentsDirty(int(at), 1);
    });
    QTextCharFormat format;
    format.setObjectType(text_format::kEmbedObject);
    format.setProperty(text_format::kEmbedId, id);
    if (op.hasAttributes()) format.setProperty(text_format::kAttributes, text_format::attributesText(op.attributes()));
    if (!entry->view->takesWholeLine()) {
        if (const QString tip = entry->view->tooltip(); !tip.isEmpty()) format.setToolTip(tip);
    }
    embeds_[id] = std::move(entry);
    return format;
}

// Asks the matching builder first. If there is none, or it returns null or throws, the fallback
// draws the embed. The exception is reported and stopped here; passed on, it would leave the
// caller's edit block open and applying_ set.
std::unique_ptr<EmbedView> RichTextEditor::buildView(const EmbedViewContext& context) const {
    const EmbedBuilder* builder = findEmbedBuilder(builders_, embedKeyOf(context.embed));
    if (builder) {
        try {
            if (auto view = builder->build(context)) return view;
        } catch (...) {
            platform::async::reportUnhandledError(std::current_exception(),
                                                  QStringLiteral("the view of a %1 embed").arg(builder->key()));
        }
    }
    return fallback_->build(context);
}

// Removes a range and, if it held line breaks, gives the joined line the format of the last line
// involved. With "ab" and "cd" on two lines, removing 2 to 3 leaves "abcd" in the format "cd" had.
// That format is copied first because its block may not outlive the removal.
void RichTextEditor::removeRange(qint64 position, qint64 length) {
    QTextDocument* doc = document();
    const QTextBlock first = doc->findBlock(int(position));
    const QTextBlock last = doc->findBlock(int(position + length));
    // Deleting breaks joins lines; the joined line ends with the last one's
    // break, so it takes that line's format.
    const bool joinsLines = first.blockNumber() != last.blockNumber();
    const QTextBlockFormat lastFormat = last.blockFormat();
    // Must come before the text is removed, since the views are found through their object
    // characters.
    dropEmbedViews(position, length);
    QTextCursor cursor(doc);
    cursor.setPosition(int(position));
    cursor.setPosition(int(position + length), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (joinsLines) {
        const int oldHeading = cursor.blockFormat().headingLevel();
        cursor.setBlockFormat(lastFormat);
        // The joined text may still be styled for the other heading level, so it is restyled when
        // the two differ.
        if (oldHeading != lastFormat.headingLevel()) restyleBlock(cursor.block());
    }
}

// Drops the entries of all embeds in the half-open range from position to its end, and leaves the
// characters for the caller to remove. Hosted widgets go through deleteLater, so one that is still
// handling an event is not destroyed under it.
void RichTextEditor::dropEmbedViews(qint64 position, qint64 length) {
    const qint64 end = position + length;
    for (QTextBlock block = document()->findBlock(int(position)); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() + fragment.length() <= position || fragment.position() >= end) continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.objectType() != text_format::kEmbedObject) continue;
            const auto found = embeds_.find(format.intProperty(text_format::kEmbedId));
            if (found == embeds_.end()) continue;
            if (found->second->widget) found->second->widget->deleteLater();
            // Hover and press refer to embeds by id, so they are cleared along with the entry they
            // name.
            if (hoveredEmbed_ == found->first) hoveredEmbed_.reset();
            if (pressedEmbed_ == found->first) pressedEmbed_.reset();
            embeds_.erase(found);
        }
    }
}

// Applies a retain with attributes. The same attributes act on the characters in the range and,
// where the range covers a line's break, on that line. It first collects the new formats, then
// sets them; no characters are added or removed, so the collected offsets stay valid.
void RichTextEditor::reformatRange(qint64 position, qint64 length, const Json& change) {
    QTextDocument* doc = document();
    const qint64 end = position + length;
    QTextCursor cursor(doc);
    // Formats are set after the walk: setting one merges and splits the
    // fragments being walked.
    struct Piece {
        qint64 from;
        qint64 to;
        QTextCharFormat format;
    };
    std::vector<Piece> pieces;
    std::vector<QTextBlock> breaks;
    for (QTextBlock block = doc->findBlock(int(position)); block.isValid() && block.position() < end;
         block = block.next()) {
        const int heading = block.blockFormat().headingLevel();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Fragments are cut to the range: one covering 4 to 10 with a range of 6 to 20 gives
            // the piece 6 to 10.
            const qint64 from = std::max<qint64>(fragment.position(), position);
            const qint64 to = std::min<qint64>(fragment.position() + fragment.length(), end);
            if (from >= to) continue;
            QTextCharFormat format = fragment.charFormat();
            const Json next = attributes::compose(text_format::attributesOf(format), change, false);
            // An embed keeps its format apart from the stored attributes. Building it anew would
            // lose the object type and id through which entryAt finds its view.
            if (format.objectType() == text_format::kEmbedObject) {
                if (next.is_null()) format.clearProperty(text_format::kAttributes);
                else format.setProperty(text_format::kAttributes, text_format::attributesText(next));
            } else {
                // The format is built anew from the composed attributes instead of merged into the
                // old one, so an attribute that was removed leaves no styling behind.
                QTextCharFormat restyled =
                    text_format::charFormat(next, heading, styleHooks_, palette(), font().pointSizeF());
                if (format.objectType() == text_format::kLiteralObject) {
                    restyled.setObjectType(text_format::kLiteralObject);
                    restyled.setProperty(kLiteralCharacter, format.intProperty(kLiteralCharacter));
                }
                format = restyled;
            }
            pieces.push_back({from, to, format});
        }
        // The line's break, when the range covers it.
        const qint64 breakAt = block.position() + block.length() - 1;
        if (breakAt >= position && breakAt < end) breaks.push_back(block);
    }
    for (const auto& piece : pieces) {
        cursor.setPosition(int(piece.from));
        cursor.setPosition(int(piece.to), QTextCursor::KeepAnchor);
        cursor.setCharFormat(piece.format);
    }
    // Lines come last. The pieces above were styled with the old heading level, and setLineFormat
    // restyles the whole block if the level has changed.
    for (const auto& block : breaks) {
        const Json line = text_format::attributesOf(block.blockFormat(), text_format::kLineAttributes);
        setLineFormat(block, attributes::compose(line, change, false));
    }
}

// Replaces the block's whole format, so whatever should survive has to be copied over. The bottom
// margin made by spaceBelowLines is not copied; that method sets it again when views are next
// placed.
void RichTextEditor::setLineFormat(const QTextBlock& block, const Json& lineAttributes) {
    QTextCursor cursor(block);
    const int oldHeading = block.blockFormat().headingLevel();
    QTextBlockFormat format = text_format::blockFormat(lineAttributes);
    // List membership is settled by syncLists; keep it until then.
    if (QTextList* list = block.textList()) format.setObjectIndex(list->objectIndex());
    cursor.setBlockFormat(format);
    if (oldHeading != format.headingLevel()) restyleBlock(block);
}

// Rebuilds the character formats of a block after its heading level changed, from the attributes
// stored in each fragment. Embeds are passed over because a rebuilt format would lose the id of
// their view. Formats are again set after the walk, not during it.
void RichTextEditor::restyleBlock(const QTextBlock& block) {
    const int heading = block.blockFormat().headingLevel();
    std::vector<std::pair<QTextFragment, QTextCharFormat>> pieces;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat old = fragment.charFormat();
        if (old.objectType() == text_format::kEmbedObject) continue;
        QTextCharFormat format =
            text_format::charFormat(text_format::attributesOf(old), heading, styleHooks_, palette(), font().pointSizeF());
        if (old.objectType() == text_format::kLiteralObject) {
            format.setObjectType(text_format::kLiteralObject);
            format.setProperty(kLiteralCharacter, old.intProperty(kLiteralCharacter));
        }
        pieces.emplace_back(fragment, format);
    }
    QTextCursor cursor(document());
    for (const auto& [fragment, format] : pieces) {
        cursor.setPosition(fragment.position());
        cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
}

// Puts each line in the list its attributes ask for. A line joins the list of the line directly
// before it when kind and indent match; otherwise it starts a list of its own. An ordered line
// after a plain one therefore counts from 1 again.
void RichTextEditor::syncLists(int firstBlock, int lastBlock) {
    QTextDocument* doc = document();
    for (QTextBlock block = doc->findBlockByNumber(std::max(0, firstBlock)); block.isValid(); block = block.next()) {
        const Json line = text_format::attributesOf(block.blockFormat(), text_format::kLineAttributes);
        const QString kind = text_format::listOf(line);
        const int indent = text_format::indentOf(line);
        QTextList* current = block.textList();
        QTextList* previous = block.previous().isValid() ? block.previous().textList() : nullptr;
        const auto matches = [&](QTextList* list) {
            return list && list->format().stringProperty(kListKind) == kind && list->format().indent() == indent + 1;
        };
        QTextList* joins = matches(previous) ? previous : nullptr;
        // A plain line must be in no list, a joining line in the very list of its predecessor, and
        // any other list line must be the first item of a matching list. The last test catches a
        // line cut off from its list: with plain text put before the third item, that item still
        // has number 2 and needs a new list.
        const bool consistent = kind.isEmpty() ? current == nullptr
                                               : (joins ? current == joins
                                                        : matches(current) && current->itemNumber(block) == 0);
        if (consistent) {
            // Past the requested range the walk goes on until a line is already right. The lines
            // after it depend on a predecessor that did not change, so they need no check.
            if (block.blockNumber() > lastBlock) break;
            continue;
        }
        if (current) current->remove(block);
        QTextCursor cursor(block);
        if (kind.isEmpty()) {
            QTextBlockFormat format = block.blockFormat();
            // QTextList::remove adds the list's indent to the block's own, so a line that leaves a
            // list gets its indent set from its attributes again.
            format.setIndent(indent);
            format.setObjectIndex(-1);
            cursor.setBlockFormat(format);
        } else if (joins) {
            joins->add(block);
        } else {
            QTextBlockFormat format = block.blockFormat();
            // The list format holds the indent, and Qt adds the block's own to it, so the block's
            // must be 0 or the line would be indented twice.
            format.setIndent(0);
            cursor.setBlockFormat(format);
            cursor.createList(listFormatFor(kind, indent));
        }
    }
}

// Shows the controller's selection without treating it as the user's. Offsets are clamped to the
// last cursor place: the Delta "ab\n" has length 3, but the cursor can go no further than 2. An
// invalid selection leaves the caret alone.
void RichTextEditor::showSelection(Selection selection) {
    if (!selection.isValid()) return;
    const qint64 last = documentEnd(*document());
    QTextCursor cursor = textCursor();
    const int anchor = int(std::clamp<qint64>(selection.base, 0, last));
    const int position = int(std::clamp<qint64>(selection.extent, 0, last));
    // When nothing changes, the view must not scroll back to the caret either.
    if (cursor.anchor() == anchor && cursor.position() == position) return;
    applying_ = true;
    // Setting the anchor first and then the extent keeps the direction: a base of 5 with an extent
    // of 2 leaves the caret at 2.
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    applying_ = false;
    ensureCursorVisible();
}

void RichTextEditor::rebuildEmbedViews() {
    // Views take the palette and builders they were made with; rebuilding
    // keeps every object where it is and only asks its builder again.
    QTextDocument* doc = document();
    applying_ = true;
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        // Positions are collected before any object is replaced, because replacing changes the
        // fragments. Each object is swapped for exactly one character, so the collected positions
        // stay right.
        std::vector<std::pair<int, QTextCharFormat>> objects;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().objectType() == text_format::kEmbedObject)
                for (int i = 0; i < fragment.length(); ++i) objects.emplace_back(fragment.position() + i, fragment.charFormat());
        }
        for (const auto& [at, old] : objects) {
            const auto found = embeds_.find(old.intProperty(text_format::kEmbedId));
            if (found == embeds_.end()) continue;
            // Copied out of the entry before it is erased; insertEmbed then makes a new entry with
            // a new id.
            const Op op = Op::insertEmbed(found->second->embed, found->second->attributes);
            if (found->second->widget) found->second->widget->deleteLater();
            embeds_.erase(found);
            cursor.setPosition(at);
            cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            insertEmbed(cursor, op);
        }
    }
    cursor.endEditBlock();
    applying_ = false;
    // Replacing characters can move the cursor, so the selection is taken from the controller
    // again.
    showSelection(controller_->selection());
    placeHostedWidgets();
}

// Searches the whole document, since not every entry has an anchor. Returns -1 when no object
// carries the id.
qint64 RichTextEditor::offsetOfEmbed(int id) const {
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.objectType() == text_format::kEmbedObject && format.intProperty(text_format::kEmbedId) == id)
                return it.fragment().position();
        }
    return -1;
}

// Finds the entry behind an offset, or null for ordinary text, the final line end and offsets out
// of range. The object type has to be checked as well, because literal characters are also stored
// as U+FFFC.
RichTextEditor::EmbedEntry* RichTextEditor::entryAt(qint64 offset) const {
    if (offset < 0 || offset >= documentEnd(*document())) return nullptr;
    if (document()->characterAt(int(offset)) != QChar::ObjectReplacementCharacter) return nullptr;
    QTextCursor cursor(document());
    // A cursor reports the format of the character before it, so it is set one past the object.
    cursor.setPosition(int(offset) + 1);
    const QTextCharFormat format = cursor.charFormat();
    if (format.objectType() != text_format::kEmbedObject) return nullptr;
    const auto found = embeds_.find(format.intProperty(text_format::kEmbedId));
    return found == embeds_.end() ? nullptr : found->second.get();
}

EmbedView* RichTextEditor::embedViewAt(qint64 offset) const {
    EmbedEntry* entry = entryAt(offset);
    return entry ? entry->view.get() : nullptr;
}

// Moves the document rectangle by the scroll position. An empty rectangle stays empty when moved,
// so callers can still test for a missing embed.
QRectF RichTextEditor::embedRect(qint64 offset) const {
    return embedDocumentRect(offset).translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

// Works out where an object is drawn. A whole-line view that ends a line with other content goes
// below that line; any other whole-line view starts at the line's top, and an inline view is set
// on the text's baseline. The result is empty when the offset has no embed or its line is not laid
// out.
QRectF RichTextEditor::embedDocumentRect(qint64 offset) const {
    EmbedEntry* entry = entryAt(offset);
    if (!entry) return {};
    const QTextBlock block = document()->findBlock(int(offset));
    const QTextLayout* layout = block.layout();
    const int inBlock = int(offset - block.position());
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid()) return {};
    const double width = objects_->widthFor(*entry);
    const QSizeF size = entry->view->size(width);
    if (entry->view->takesWholeLine() && endsLineAfterContent(*document(), int(offset))) {
        // Below the line, in the margin its block keeps for it, from the
        // block's left edge.
        const QTextBlockFormat format = block.blockFormat();
        // Block and list indent add up: a list indent of 1 and a block indent of 0 put the view
        // one indent width in from the block's margin.
        const int indent = format.indent() + (block.textList() ? block.textList()->format().indent() : 0);
        const double left = format.leftMargin() + indent * document()->indentWidth();
        return QRectF(layout->position() + QPointF(left, line.y() + line.height()), size);
    }
    const double x = line.cursorToX(inBlock);
    double top = line.y();
    if (!entry->view->takesWholeLine()) {
        QTextCursor at(document());
        at.setPosition(int(offset) + 1);
        const double descent = QFontMetricsF(at.charFormat().font()).descent();
        // The line's ascent reaches down to the baseline and the object's ascent goes back up from
        // it: with 30 and 20, the object starts 10 below the line's top.
        top += line.ascent() - inlineObjectAscent(*entry->view, width, descent);
    }
    return QRectF(layout->position() + QPointF(x, top), size);
}

bool RichTextEditor::fitEmbedsBesideText(int firstBlock, int lastBlock) {
    // An object that does not fit after the text of its line wraps, but the
    // text's line still grows to the object's height, leaving a blank band
    // as tall as the object above it. So a view that can narrow is offered
    // the room left beside the text and never wraps off it.
    const double full = objects_->lineWidth();
    const QTextBlock first = document()->findBlockByNumber(firstBlock);
    if (!first.isValid()) return false;
    // The default last block is the largest int, so it is clamped to the last real one.
    const QTextBlock last = document()->findBlockByNumber(std::min(lastBlock, document()->blockCount() - 1));
    const int from = first.position();
    const int to = last.position() + last.length();
    bool changed = false;
    for (auto& [id, entry] : embeds_) {
        if (!entry->narrows || entry->anchor.isNull()) continue;
        const int at = entry->anchor.position();
        if (at < from || at >= to) continue;
        const QTextBlock block = document()->findBlock(at);
        // Called for its effect, not its result: Qt lays text out lazily, and this makes sure the
        // block's lines are up to date before they are read.
        document()->documentLayout()->blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        const int inBlock = at - block.position();
        const QTextLine line = layout->lineForTextPosition(inBlock);
        if (!line.isValid()) continue;
        double room = entry->room;
        // The object begins a wrapped line, so it is offered what the line before has left: a
        // width of 500 with text up to 380 gives 119, one less to avoid wrapping on rounding.
        if (line.textStart() == inBlock && line.lineNumber() > 0) {
            const QTextLine before = layout->lineAt(line.lineNumber() - 1);
            room = before.width() - (before.cursorToX(inBlock) - before.x()) - 1;
            if (room < 1) continue;  // a full line leaves no room to narrow into
        } else if (line.textStart() == inBlock) {
            // At the very start of the block there is no text to fit beside, so the limit is
            // lifted; a room of 0 means no narrowing.
            room = 0;
        } else if (room > 0) {
            // An object narrowed earlier is measured again from its left edge to the line's end,
            // so it can grow back when the text before it gets shorter.
            room = line.width() - (line.cursorToX(inBlock) - line.x()) - 1;
        }
        if (room >= full) room = 0;
        // Differences below half a pixel are ignored, so that repeated passes come to rest.
        if (std::abs(room - entry->room) < 0.5) continue;
        entry->room = room;
        document()->markContentsDirty(at, 1);
        changed = true;
    }
    return changed;
}

// Compares the blocks that need room now with those given room last time, kept in spacedBlocks_.
// For a view 120 high, the block of its line gets a bottom margin of 120.
void RichTextEditor::spaceBelowLines() {
    // The block of each whole-line view shown below its line keeps the
    // view's height as its bottom margin; a block that no longer ends in one
    // gives it back.
    std::vector<std::pair<QTextCursor, double>> wanted;
    const double width = objects_->lineWidth();
    for (auto& [id, entry] : embeds_) {
        if (!entry->view->takesWholeLine() || entry->anchor.isNull()) continue;
        if (!endsLineAfterContent(*document(), entry->anchor.position())) continue;
        wanted.emplace_back(entry->anchor, entry->view->size(width).height());
    }
    const auto setMargin = [](QTextCursor cursor, double margin) {
        if (std::abs(cursor.blockFormat().bottomMargin() - margin) < 0.5) return;
        // Only the margin is set in this format, so merging it leaves list membership and the rest
        // of the block's format untouched.
        QTextBlockFormat format;
        format.setBottomMargin(margin);
        cursor.mergeBlockFormat(format);
    };
    applying_ = true;
    for (const QTextCursor& spaced : spacedBlocks_) {
        // Blocks are compared by their current number, since edits may have moved both cursors. A
        // block that still needs room is not reset to 0 in between, which would cost an extra
        // layout.
        const auto stays = std::any_of(wanted.begin(), wanted.end(), [&](const auto& entry) {
            return entry.first.blockNumber() == spaced.blockNumber();
        });
        if (!stays) setMargin(spaced, 0);
    }
    spacedBlocks_.clear();
    for (const auto& [cursor, margin] : wanted) {
        setMargin(cursor, margin);
        spacedBlocks_.push_back(cursor);
    }
    applying_ = false;
}

// Fits the inline views, makes room for those below their lines, then moves the hosted widgets.
// The first two steps change the layout, and fitting_ stops a call that this sets off from
// starting the work again.
void RichTextEditor::placeHostedWidgets(int firstBlock, int lastBlock) {
    if (fitting_) return;
    fitting_ = true;
    // Each pass settles the lines the previous one moved.
    for (int pass = 0; pass < 3 && fitEmbedsBesideText(firstBlock, lastBlock); ++pass) {
    }
    spaceBelowLines();
    fitting_ = false;
    // All widgets are placed, not just those in the given blocks, because a change in height
    // further up shifts everything below it.
    for (auto& [id, entry] : embeds_) {
        if (!entry->widget) continue;
        document()->documentLayout()->blockBoundingRect(document()->findBlock(entry->anchor.position()));
        const QRectF rect = embedRect(entry->anchor.position());
        if (rect.isEmpty()) {
            entry->widget->hide();
            continue;
        }
        // Rounds outward to whole pixels, so no edge of the view is cut off: 10.4 to 20.2 becomes
        // 10 to 21.
        entry->widget->setGeometry(rect.toAlignedRect());
        entry->widget->show();
    }
}

// Draws these views over the finished text. Hosted widgets paint themselves, and whole-line views
// that are not below their line are left to the document's own drawing.
void RichTextEditor::paintEvent(QPaintEvent* event) {
    QTextEdit::paintEvent(event);
    // Whole-line views shown below their line's text lie outside the lines
    // the document draws, so a repaint of only their part would miss them.
    std::optional<QPainter> painter;
    for (const auto& [id, entry] : embeds_) {
        if (entry->widget || entry->anchor.isNull() || !entry->view->takesWholeLine()) continue;
        const int at = entry->anchor.position();
        if (!endsLineAfterContent(*document(), at)) continue;
        const QRectF rect = embedRect(at);
        if (!rect.intersects(event->rect())) continue;
        // The painter is created for the first view that needs it, so most repaints without such
        // views open none. Saving and restoring around each view keeps its pen, clip or transform
        // from reaching the next.
        if (!painter) painter.emplace(viewport());
        painter->save();
        entry->view->paint(*painter, rect);
        painter->restore();
    }
}

}  // namespace platform::richtext
