// Formatting for toolbars: attribute changes on the selection as one
// change, and what the selection carries for the buttons' states.
#include "platform/richtext/rich_text_editor.h"

#include "platform/richtext/attribute_map.h"
#include "platform/richtext/rich_text_history.h"

#include <QTextBlock>

namespace platform::richtext {

namespace {

struct SplitAttributes {
    Json inlineAttributes = Json::object();
    Json lineAttributes = Json::object();
};

// Sorts each key by isLineAttribute, so one call may carry both kinds. Anything but an object
// gives two empty parts, which makes formatSelection do nothing.
SplitAttributes split(const Json& attributes) {
    SplitAttributes result;
    if (!attributes.is_object()) return result;
    for (const auto& [key, value] : attributes.items())
        (text_format::isLineAttribute(QString::fromStdString(key)) ? result.lineAttributes : result.inlineAttributes)[key] =
            value;
    return result;
}

// The keys set to the same value at every visited position.
class CommonAttributes {
public:
    // The first visit sets the starting keys and later ones can only take keys away: {"a":1,"b":2}
    // and then {"a":1,"b":3} leaves {"a":1}. One visit without attributes therefore empties the
    // result for good.
    void visit(const Json& attributes) {
        const Json here = attributes.is_object() ? attributes : Json::object();
        if (!common_) {
            common_ = here;
            return;
        }
        Json kept = Json::object();
        for (const auto& [key, value] : common_->items()) {
            const auto it = here.find(key);
            if (it != here.end() && *it == value) kept[key] = value;
        }
        common_ = std::move(kept);
    }
    [[nodiscard]] Json result() const { return common_.value_or(Json::object()); }

private:
    // Empty until the first visit. That differs from an empty object, which means the visited
    // positions share nothing.
    std::optional<Json> common_;
};

}  // namespace

// Builds the inline and the line part as two changes over the same document and composes them into
// one, so that a single undo takes back both. With a collapsed selection the inline part changes
// no text: it is only kept for what is typed next.
void RichTextEditor::formatSelection(const Json& attributes) {
    if (controller_->isDisposed() || controller_->isReadOnly()) return;
    const SplitAttributes parts = split(attributes);
    const Selection selection = viewSelection();
    const qint64 start = selection.start();
    const qint64 end = selection.end();
    const Delta& document = controller_->document();
    Delta change;
    if (!parts.inlineAttributes.empty()) {
        if (selection.isCollapsed()) {
            pendingTypingAttributes_ = attributes::compose(typingAttributes(), parts.inlineAttributes, false);
            // A null result becomes an empty object, so the pending value reads as "no attributes"
            // and still counts as set.
            if (pendingTypingAttributes_->is_null()) pendingTypingAttributes_ = Json::object();
        } else {
            // Inline attributes go on the text and embeds, never on line breaks.
            Delta inlineChange;
            inlineChange.retain(start);
            const Delta selected = document.slice(start, end);
            for (const auto& op : selected.ops()) {
                if (op.isEmbed()) {
                    inlineChange.retain(1, parts.inlineAttributes);
                    continue;
                }
                const QString& text = op.text();
                qsizetype runStart = 0;
                // Runs one step past the last character so that the final run is written too.
                // "ab\ncd" gives retain 2 with the attributes, a plain retain 1 for the break,
                // then retain 2 with the attributes.
                for (qsizetype i = 0; i <= text.size(); ++i) {
                    if (i < text.size() && text.at(i) != QLatin1Char('\n')) continue;
                    if (i > runStart) inlineChange.retain(i - runStart, parts.inlineAttributes);
                    if (i < text.size()) inlineChange.retain(1);
                    runStart = i + 1;
                }
            }
            change = inlineChange.chop();
        }
    }
    if (!parts.lineAttributes.empty()) {
        // Every line the selection touches, through the break of its last one.
        Delta lineChange;
        qint64 position = 0;
        // `this->` is needed because the local `document`, a Delta, hides the method of that name.
        // An end offset at the start of a line counts that line as touched.
        const QTextBlock first = this->document()->findBlock(int(start));
        const QTextBlock last = this->document()->findBlock(int(end));
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            // A block's length includes its break, so this is the offset of the break itself. For
            // lines "abc" and "de" the breaks are at 3 and 6: retain 3, format 1, then retain 2,
            // format 1.
            const qint64 breakAt = block.position() + block.length() - 1;
            lineChange.retain(breakAt - position).retain(1, parts.lineAttributes);
            position = breakAt + 1;
            if (block == last) break;
        }
        // Both parts hold only retains, so neither moves the offsets the other was written for.
        change = change.isEmpty() ? lineChange : change.compose(lineChange);
    }
    // Also the way out when only the pending typing attributes were set: nothing is composed, so
    // no undo step appears.
    if (change.isEmpty()) return;
    // Has to come before compose, since the history takes the kind when the change reaches it.
    history().markNextEdit(EditKind::other);
    controller_->compose(change, selection);
}

Json RichTextEditor::attributesAtSelection() const {
    const Selection selection = viewSelection();
    CommonAttributes inlineCommon;
    CommonAttributes lineCommon;
    if (selection.isCollapsed()) {
        // Uses the typing attributes, so a button pressed with no text selected shows its new
        // state at once.
        inlineCommon.visit(typingAttributes());
    } else {
        const Delta selected = controller_->document().slice(selection.start(), selection.end());
        for (const auto& op : selected.ops()) {
            // A break on its own is skipped, as its attributes would otherwise remove the inline
            // ones that the text around it shares.
            if (op.isText() && op.text() == QLatin1String("\n")) continue;
            inlineCommon.visit(op.attributes());
        }
    }
    const QTextBlock last = document()->findBlock(int(selection.end()));
    for (QTextBlock block = document()->findBlock(int(selection.start())); block.isValid(); block = block.next()) {
        lineCommon.visit(text_format::attributesOf(block.blockFormat(), text_format::kLineAttributes));
        if (block == last) break;
    }
    Json result = inlineCommon.result();
    const Json lines = lineCommon.result();
    // Line values come from the block formats and replace any value the inline part has under the
    // same key.
    for (const auto& [key, value] : lines.items())
        if (text_format::isLineAttribute(QString::fromStdString(key))) result[key] = value;
    return result;
}

}  // namespace platform::richtext
