/*
 * Turns a parsed HTML tree into a Delta. htmlToDelta walks the nodes with an explicit stack and
 * keeps a second stack of inline formats, while DeltaBuilder keeps the stack of open blocks and
 * the line being written. Text and images collect in that line with their inline attributes; when
 * a block starts or ends, or a break comes, the line moves to the output, followed by a "\n" that
 * carries the attributes of the blocks open at that moment. Each enterBlock therefore needs its
 * exitBlock, and finish comes last.
 */
#include "platform/richtext/html_to_delta.h"

#include <gumbo.h>

#include <QRegularExpression>

#include <cstring>
#include <optional>
#include <vector>

namespace platform::richtext {

namespace {

using platform::json::Json;

// The text is converted into a string of its own, so nothing in the Delta points into the parser's
// tree.
QString utf8Text(const char* text) { return QString::fromUtf8(text, qsizetype(std::strlen(text))); }

// A missing attribute gives nullopt, while one that is present but empty gives an empty string;
// alignOf and the link code tell the two apart.
std::optional<QString> attributeOf(const GumboElement& element, const char* name) {
    const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, name);
    if (!attribute) return std::nullopt;
    return utf8Text(attribute->value);
}

// The declarations of a style attribute, names in lower case, values trimmed
// and without "!important".
struct StyleDeclarations {
    // Kept in source order with duplicates, which the backward search in value() relies on.
    std::vector<std::pair<QString, QString>> entries;

    [[nodiscard]] std::optional<QString> value(QLatin1String name) const {
        // The last declaration of a property wins, as in CSS.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->first == name) return it->second;
        return std::nullopt;
    }
};

// For example, "Font-Weight: BOLD !important" is stored as "font-weight" and "bold". Because
// values are lowered here, later comparisons can use lower-case literals only.
StyleDeclarations styleOf(const GumboElement& element) {
    StyleDeclarations style;
    const auto text = attributeOf(element, "style");
    if (!text) return style;
    for (const QString& declaration : text->split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
        // Skips a piece with no colon (-1) and one with an empty name (0).
        if (colon <= 0) continue;
        QString value = declaration.mid(colon + 1).trimmed();
        if (value.endsWith(QLatin1String("!important"), Qt::CaseInsensitive))
            value = value.chopped(10).trimmed();
        style.entries.emplace_back(declaration.left(colon).trimmed().toLower(), value.toLower());
    }
    return style;
}

// 600 and above is bold, so "600" gives true and "500" false. Other words, such as "inherit", give
// nullopt, and the caller then leaves the state as it was.
std::optional<bool> boldOfWeight(const QString& weight) {
    if (weight == QLatin1String("bold") || weight == QLatin1String("bolder")) return true;
    if (weight == QLatin1String("normal") || weight == QLatin1String("lighter")) return false;
    bool ok = false;
    const int number = weight.toInt(&ok);
    if (ok) return number >= 600;
    return std::nullopt;
}

// The inline formats in force at one element. Each element starts from a copy of its parent's
// state, so leaving it only means dropping the copy.
struct InlineState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool code = false;
    QString script;  // "sub", "super" or empty
    std::optional<QString> link;
    bool preserveSpace = false;

    // Gives a null Json rather than an empty object when no format is set. Inside a code block
    // "code" is left out, since the line's "code-block" already says it.
    [[nodiscard]] Json attributes(bool inCodeBlock) const {
        Json out = Json::object();
        if (bold) out["bold"] = true;
        if (italic) out["italic"] = true;
        if (underline) out["underline"] = true;
        if (strike) out["strike"] = true;
        if (!script.isEmpty()) out["script"] = script.toStdString();
        if (code && !inCodeBlock) out["code"] = true;
        if (link) out["link"] = link->toStdString();
        return out.empty() ? Json() : out;
    }
};

// The builder gives list, listItem, preformatted and row a meaning of their own; container and
// line act alike there and both just end lines.
enum class BlockKind { container, line, listItem, list, preformatted, row };

// What one open block adds to the lines that end while it is open. Frames stay on the builder's
// stack from enterBlock to exitBlock.
struct BlockFrame {
    BlockKind kind = BlockKind::container;
    int header = 0;
    bool ordered = false;  // for lists
    bool blockquote = false;
    // Three cases: nullopt leaves the outer block's alignment, an empty string resets it to the
    // default, and any other value replaces it.
    std::optional<QString> align;
    // Paragraphs that office programs write as list items.
    int officeListLevel = 0;
    // Still empty when the frame is pushed; the walk fills it in before the paragraph's line ends,
    // and lineAttributes reads it then.
    QString officeListMarker;
};

// The walk never enters such a subtree, so neither its text nor its images or breaks reach the
// builder.
bool isSkippedSubtree(const GumboNode* node) {
    if (node->type == GUMBO_NODE_TEMPLATE) return true;
    if (node->type != GUMBO_NODE_ELEMENT) return false;
    const GumboElement& element = node->v.element;
    if (element.tag_namespace != GUMBO_NAMESPACE_HTML) return true;  // svg, math
    switch (element.tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_SVG:
    case GUMBO_TAG_MATH:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_CANVAS:
    case GUMBO_TAG_VIDEO:
    case GUMBO_TAG_AUDIO:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_NOEMBED: return true;
    default: return false;
    }
}

// nullopt means an inline element, whose content flows on in the current line. Table cells are
// among these: cell() parts them, not a block.
std::optional<BlockKind> blockKindOf(GumboTag tag) {
    switch (tag) {
    case GUMBO_TAG_P:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_FIGCAPTION: return BlockKind::line;
    case GUMBO_TAG_LI: return BlockKind::listItem;
    case GUMBO_TAG_UL:
    case GUMBO_TAG_OL: return BlockKind::list;
    case GUMBO_TAG_PRE: return BlockKind::preformatted;
    case GUMBO_TAG_TR: return BlockKind::row;
    case GUMBO_TAG_DL:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_BODY: return BlockKind::container;
    default: return std::nullopt;
    }
}

int headerLevelOf(GumboTag tag) {
    switch (tag) {
    case GUMBO_TAG_H1: return 1;
    case GUMBO_TAG_H2: return 2;
    case GUMBO_TAG_H3: return 3;
    case GUMBO_TAG_H4: return 4;
    case GUMBO_TAG_H5: return 5;
    case GUMBO_TAG_H6: return 6;
    default: return 0;
    }
}

// The align attribute counts only when the style has no text-align, whatever value that
// declaration holds.
std::optional<QString> alignOf(const GumboElement& element, const StyleDeclarations& style) {
    std::optional<QString> value = style.value(QLatin1String("text-align"));
    if (!value) {
        if (const auto attribute = attributeOf(element, "align")) value = attribute->trimmed().toLower();
    }
    if (!value) return std::nullopt;
    if (*value == QLatin1String("center") || *value == QLatin1String("right") || *value == QLatin1String("justify"))
        return *value;
    // left, start and anything unknown: the default alignment.
    return QString();
}

// The no-break space is not in this set, so it survives collapsing and counts as content.
bool isAsciiSpace(QChar c) {
    const ushort u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f';
}

// Builds the Delta line by line while the tree is walked.
class DeltaBuilder {
public:
    // A row inside a row (a nested table) takes the first branch too, so rowDepth_ is never above
    // 1 and the inner cells join the outer row's line.
    void enterBlock(BlockFrame frame) {
        if (rowDepth_ > 0) {
            // Inside a table row everything is one line: blocks only part words.
            breakWords();
            // Pushed even here, so that a pre in a cell still keeps its text exact. The frame is
            // gone again when the row's line ends, so its header or alignment does not reach that
            // line.
            blocks_.push_back(frame);
            ++nestedInRow_.back();
            return;
        }
        // Must run before the push: text before the block belongs to the outer blocks and must not
        // take this block's attributes.
        endLine();
        if (frame.kind == BlockKind::row) {
            ++rowDepth_;
            nestedInRow_.push_back(0);
            cellsInRow_ = 0;
        }
        blocks_.push_back(std::move(frame));
    }

    // A count above zero means the top frame is a block inside the row; at zero it is the row
    // itself, which ends the line.
    void exitBlock() {
        if (rowDepth_ > 0 && !nestedInRow_.empty() && nestedInRow_.back() > 0) {
            --nestedInRow_.back();
            blocks_.pop_back();
            breakWords();
            return;
        }
        // Must run before the pop, since the line takes its attributes from the frames still on
        // the stack.
        endLine();
        if (!blocks_.empty() && blocks_.back().kind == BlockKind::row) {
            --rowDepth_;
            nestedInRow_.pop_back();
        }
        blocks_.pop_back();
    }

    void horizontalRule() {
        if (rowDepth_ > 0) {
            breakWords();
            return;
        }
        endLine();
        // A rule becomes an empty line. It is written straight to the output because endLine has
        // just left the current line empty.
        out_.insert(QStringLiteral("\n"), lineAttributes());
    }

    void lineBreak() {
        if (rowDepth_ > 0) {
            breakWords();
            return;
        }
        // A lone <br> gives an empty line, but in "<p>a<br></p>" the break ends the line "a" and
        // the closing p then finds nothing to end, so only one "\n" results.
        endLine(true);
    }

    // The tab goes before every cell but the first, so cells "a", empty and "b" give "a\t\tb".
    // Spaces on either side of the tab are dropped: the pending one here, later ones through
    // afterSeparator_.
    void cell() {
        if (rowDepth_ == 0) return;
        if (cellsInRow_++ > 0) {
            pendingSpace_.reset();
            line_.insert(QStringLiteral("\t"));
            hasContent_ = true;
            afterSeparator_ = true;
        }
    }

    // Exact text is cut at its line breaks and otherwise kept. Other text has each run of white
    // space reduced to one space; a run at either edge is only noted as pending, because whether
    // it shows depends on what stands next to it in other nodes.
    void text(const QString& text, const InlineState& state) {
        const bool exact = inCodeBlock() || state.preserveSpace;
        const Json attributes = state.attributes(inCodeBlock());
        if (exact) {
            qsizetype start = 0;
            // Runs one step past the end so that the last piece is appended as well. "a\r\nb"
            // gives "a", one line end, then "b", as the "\r\n" pair is taken as a single break.
            for (qsizetype i = 0; i <= text.size(); ++i) {
                if (i < text.size() && text.at(i) != QLatin1Char('\n') && text.at(i) != QLatin1Char('\r')) continue;
                appendText(text.mid(start, i - start), attributes);
                if (i < text.size()) {
                    if (text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
                    if (rowDepth_ > 0) breakWords();
                    else endLine(true);
                }
                start = i + 1;
            }
            return;
        }
        QString collapsed;
        collapsed.reserve(text.size());
        bool space = false;
        for (const QChar c : text) {
            if (isAsciiSpace(c)) {
                space = true;
                continue;
            }
            if (space) {
                // White space at the start of the node: it may follow a word from the node before,
                // or stand at the start of a line, where spaceBefore drops it.
                if (collapsed.isEmpty()) spaceBefore(attributes);
                else collapsed += QLatin1Char(' ');
                space = false;
            }
            collapsed += c;
        }
        if (collapsed.isEmpty()) {
            if (space) spaceBefore(attributes);
            return;
        }
        appendText(collapsed, attributes);
        if (space) spaceBefore(attributes);
    }

    // An image counts as content, so a line that holds nothing else is still written, and a
    // pending space before it is kept.
    void embed(const Json& value) {
        flushSpace();
        line_.insertEmbed(value);
        hasContent_ = true;
        afterSeparator_ = false;
    }

    // Text that an office program writes as the marker of a list paragraph.
    void officeListMarker(const QString& text) {
        // The innermost list paragraph gets the marker; when no open block is one, the marker text
        // is dropped.
        for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it) {
            if (it->officeListLevel > 0) {
                it->officeListMarker += text;
                return;
            }
        }
    }

    [[nodiscard]] Delta finish() {
        endLine();
        // The last line break is the paste's own only when it carries a format.
        const auto& ops = out_.ops();
        // Every write to the output ends in "\n", so when the last op is text without attributes
        // its last character is that break, and it is cut off below. A closing header line, for
        // instance, keeps its break because "header" sits on it.
        if (ops.empty() || !ops.back().isText() || ops.back().hasAttributes()) return out_;
        Delta trimmed;
        for (std::size_t i = 0; i + 1 < ops.size(); ++i) trimmed.push(ops[i]);
        trimmed.insert(ops.back().text().chopped(1));
        return trimmed;
    }

private:
    // Looks at the whole stack, so a div inside a pre is still code.
    [[nodiscard]] bool inCodeBlock() const {
        for (const auto& block : blocks_)
            if (block.kind == BlockKind::preformatted) return true;
        return false;
    }

    // Does nothing at the start of a line or after a tab. A second call replaces the first, so "a
    // " in bold followed by a plain " " leaves one plain space.
    void spaceBefore(const Json& attributes) {
        if (!hasContent_ || afterSeparator_) return;
        pendingSpace_ = attributes;
    }

    // The gap that stands in for a line end inside a row: "<p>a</p><p>b</p>" in a cell gives "a
    // b", with an unformatted space.
    void breakWords() {
        if (hasContent_ && !afterSeparator_) pendingSpace_ = Json();
    }

    // Called just before content is added, so a space that nothing follows on its line is never
    // written.
    void flushSpace() {
        if (!pendingSpace_) return;
        line_.insert(QStringLiteral(" "), *pendingSpace_);
        pendingSpace_.reset();
    }

    void appendText(const QString& text, const Json& attributes) {
        // An empty piece must not count as content. A blank line in a pre still appears, because
        // text() ends it with endLine(true).
        if (text.isEmpty()) return;
        flushSpace();
        line_.insert(text, attributes);
        hasContent_ = true;
        afterSeparator_ = false;
    }

    // Goes from the outermost block to the innermost, so inner blocks overwrite outer ones. An li
    // in an ol that itself sits in a ul's li gives "list" "ordered" and "indent" 1: two lists are
    // open, and the inner one sets the kind.
    [[nodiscard]] Json lineAttributes() const {
        Json attributes = Json::object();
        int listDepth = 0;
        bool ordered = false;
        for (const auto& block : blocks_) {
            if (block.kind == BlockKind::list) {
                ++listDepth;
                ordered = block.ordered;
            }
            if (block.header > 0) attributes["header"] = block.header;
            if (block.kind == BlockKind::listItem) {
                attributes["list"] = ordered ? "ordered" : "bullet";
                if (listDepth > 1) attributes["indent"] = listDepth - 1;
                else attributes.erase("indent");
            }
            if (block.officeListLevel > 0) {
                // "1." or "a)" with spaces around it is ordered; a bullet sign, or an "o" with no
                // dot or bracket after it, is not.
                static const QRegularExpression orderedMarker(QStringLiteral(R"(^[\s\x{00A0}]*[0-9a-zA-Z]{1,4}[.)][\s\x{00A0}]*$)"));
                attributes["list"] = orderedMarker.match(block.officeListMarker).hasMatch() ? "ordered" : "bullet";
                if (block.officeListLevel > 1) attributes["indent"] = block.officeListLevel - 1;
            }
            if (block.blockquote) attributes["blockquote"] = true;
            if (block.kind == BlockKind::preformatted) attributes["code-block"] = true;
            if (block.align) {
                // An inner "left" has to remove an outer "center" rather than add a value of its
                // own.
                if (block.align->isEmpty()) attributes.erase("align");
                else attributes["align"] = block.align->toStdString();
            }
        }
        return attributes.empty() ? Json() : attributes;
    }

    // Ends the current line; an empty one only when `evenEmpty` (a <br>).
    void endLine(bool evenEmpty = false) {
        // White space at the end of a line is dropped here, also when the line turns out to be
        // empty.
        pendingSpace_.reset();
        if (!hasContent_ && !evenEmpty) return;
        // The inline ops go first and the break after them, since in a Delta the line's attributes
        // sit on its "\n".
        for (const auto& op : line_.ops()) out_.push(op);
        out_.insert(QStringLiteral("\n"), lineAttributes());
        line_ = Delta();
        hasContent_ = false;
        afterSeparator_ = false;
    }

    // Finished lines only; the open line stays in line_ until endLine moves it over.
    Delta out_;
    Delta line_;
    // True once the line holds text, an image or a tab, so a row of empty cells still gives a
    // line.
    bool hasContent_ = false;
    // True right after a cell's tab, where a space would only pad the next cell.
    bool afterSeparator_ = false;
    // Set when a space is due but not yet written; the value holds its attributes and may be null
    // for a plain space.
    std::optional<Json> pendingSpace_;
    std::vector<BlockFrame> blocks_;
    int rowDepth_ = 0;
    // For the open row, how many blocks inside it are still open.
    std::vector<int> nestedInRow_;
    int cellsInRow_ = 0;
};

// Takes the parent's state by value, applies the tag and then the style. Formats that neither
// mentions stay inherited.
InlineState inlineStateOf(const GumboElement& element, const StyleDeclarations& style, InlineState state) {
    switch (element.tag) {
    case GUMBO_TAG_B:
    case GUMBO_TAG_STRONG: state.bold = true; break;
    case GUMBO_TAG_I:
    case GUMBO_TAG_EM: state.italic = true; break;
    case GUMBO_TAG_U:
    case GUMBO_TAG_INS: state.underline = true; break;
    case GUMBO_TAG_S:
    case GUMBO_TAG_STRIKE:
    case GUMBO_TAG_DEL: state.strike = true; break;
    case GUMBO_TAG_SUB: state.script = QStringLiteral("sub"); break;
    case GUMBO_TAG_SUP: state.script = QStringLiteral("super"); break;
    case GUMBO_TAG_CODE:
    case GUMBO_TAG_TT:
    case GUMBO_TAG_KBD:
    case GUMBO_TAG_SAMP: state.code = true; break;
    case GUMBO_TAG_A:
        // An a element without href leaves an outer link in force.
        if (const auto href = attributeOf(element, "href")) state.link = href->trimmed();
        break;
    default: break;
    }
    // A declaration beats its tag: office programs wrap whole fragments in
    // <b style="font-weight:normal">.
    if (const auto weight = style.value(QLatin1String("font-weight")))
        if (const auto bold = boldOfWeight(*weight)) state.bold = *bold;
    if (const auto fontStyle = style.value(QLatin1String("font-style"))) {
        if (*fontStyle == QLatin1String("italic") || *fontStyle == QLatin1String("oblique")) state.italic = true;
        else if (*fontStyle == QLatin1String("normal")) state.italic = false;
    }
    for (const char* property : {"text-decoration", "text-decoration-line"}) {
        const auto decoration = style.value(QLatin1String(property));
        if (!decoration) continue;
        // "none" is handled first and clears both lines. Other values only add, so "line-through"
        // inside underlined text gives both.
        if (decoration->contains(QLatin1String("none"))) state.underline = state.strike = false;
        if (decoration->contains(QLatin1String("underline"))) state.underline = true;
        if (decoration->contains(QLatin1String("line-through"))) state.strike = true;
    }
    if (const auto vertical = style.value(QLatin1String("vertical-align"))) {
        if (*vertical == QLatin1String("sub")) state.script = QStringLiteral("sub");
        else if (*vertical == QLatin1String("super")) state.script = QStringLiteral("super");
        else if (*vertical == QLatin1String("baseline")) state.script.clear();
    }
    if (const auto whiteSpace = style.value(QLatin1String("white-space"))) {
        // Any declared value decides anew: "pre-wrap" turns exact text on, "normal" turns an
        // inherited one off. A pre element does not need this flag, as the builder knows it by its
        // block kind.
        state.preserveSpace = whiteSpace->startsWith(QLatin1String("pre")) ||
                              *whiteSpace == QLatin1String("break-spaces");
    }
    return state;
}

BlockFrame blockFrameOf(BlockKind kind, const GumboElement& element, const StyleDeclarations& style) {
    BlockFrame frame;
    frame.kind = kind;
    frame.header = headerLevelOf(element.tag);
    frame.ordered = element.tag == GUMBO_TAG_OL;
    frame.blockquote = element.tag == GUMBO_TAG_BLOCKQUOTE;
    frame.align = alignOf(element, style);
    if (element.tag == GUMBO_TAG_P) {
        if (const auto list = style.value(QLatin1String("mso-list"))) {
            static const QRegularExpression level(QStringLiteral(R"(level(\d+))"));
            const auto match = level.match(*list);
            // "l0 level2 lfo1" gives level 2, which becomes "indent" 1. Level 0, or a number too
            // large for int (toInt then gives 0), becomes 1, as 0 would mean no list paragraph.
            if (match.hasMatch()) frame.officeListLevel = std::clamp(match.captured(1).toInt(), 1, 9);
        }
    }
    return frame;
}

// One node on the walk's stack: the index of its next child, and two flags for what must be undone
// when the node is left.
struct WalkFrame {
    const GumboNode* node;
    unsigned next = 0;
    bool block = false;
    bool styled = false;
};

// Office programs write the marker of a list paragraph between the comments
// "[if !supportLists]" and "[endif]".
bool opensOfficeMarker(const QString& comment) { return comment.trimmed() == QLatin1String("[if !supportLists]"); }
// Other conditional comments end with the same text; outside a marker this only clears a flag that
// is already false.
bool closesOfficeMarker(const QString& comment) { return comment.trimmed() == QLatin1String("[endif]"); }

}  // namespace

Delta htmlToDelta(const HtmlDocument& document) {
    const GumboNode* root = document.documentNode();
    if (!root) return Delta();
    DeltaBuilder builder;
    // The base entry is never popped, so back() is valid for text outside any styled element.
    std::vector<InlineState> inlineStates{InlineState{}};
    std::vector<WalkFrame> stack{WalkFrame{root}};
    bool inOfficeMarker = false;

    while (!stack.empty()) {
        WalkFrame& frame = stack.back();
        const GumboNode* node = frame.node;
        const GumboVector* children = node->type == GUMBO_NODE_DOCUMENT ? &node->v.document.children
                                      : node->type == GUMBO_NODE_ELEMENT ? &node->v.element.children
                                                                         : nullptr;
        if (children && frame.next < children->length) {
            // The index moves on before anything is pushed: push_back may move the stack's
            // storage, and frame must not be used after it.
            const auto* child = static_cast<const GumboNode*>(children->data[frame.next++]);
            switch (child->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_WHITESPACE:
            case GUMBO_NODE_CDATA: {
                const QString text = utf8Text(child->v.text.text);
                // The marker's text goes to the paragraph's frame instead of the line, because the
                // "list" attribute replaces it.
                if (inOfficeMarker) builder.officeListMarker(text);
                else builder.text(text, inlineStates.back());
                break;
            }
            case GUMBO_NODE_COMMENT: {
                const QString comment = utf8Text(child->v.text.text);
                if (opensOfficeMarker(comment)) inOfficeMarker = true;
                else if (closesOfficeMarker(comment)) inOfficeMarker = false;
                break;
            }
            case GUMBO_NODE_ELEMENT: {
                if (isSkippedSubtree(child)) break;
                const GumboElement& element = child->v.element;
                if (inOfficeMarker) {
                    // Elements inside a marker are entered only for their text and for the closing
                    // comment. Both flags stay false, as no inline state or block was opened for
                    // them.
                    stack.push_back(WalkFrame{child});
                    break;
                }
                if (element.tag == GUMBO_TAG_BR) {
                    builder.lineBreak();
                    break;
                }
                if (element.tag == GUMBO_TAG_HR) {
                    builder.horizontalRule();
                    break;
                }
                if (element.tag == GUMBO_TAG_IMG) {
                    // A blank src gives no image; otherwise the value is passed on untrimmed.
                    if (const auto src = attributeOf(element, "src"); src && !src->trimmed().isEmpty())
                        builder.embed(Json{{"image", src->toStdString()}});
                    break;
                }
                if (element.tag == GUMBO_TAG_TD || element.tag == GUMBO_TAG_TH) builder.cell();
                const StyleDeclarations style = styleOf(element);
                WalkFrame next{child};
                if (const auto kind = blockKindOf(element.tag)) {
                    builder.enterBlock(blockFrameOf(*kind, element, style));
                    next.block = true;
                }
                // The parent's state is copied into the call before push_back can move the
                // vector's storage.
                inlineStates.push_back(inlineStateOf(element, style, inlineStates.back()));
                next.styled = true;
                stack.push_back(next);
                break;
            }
            default: break;  // the document node never appears as a child
            }
            continue;
        }
        // All children are done. The flags undo just what this node opened, which keeps both
        // stacks in step with the tree.
        if (frame.styled) inlineStates.pop_back();
        if (frame.block) builder.exitBlock();
        stack.pop_back();
    }
    return builder.finish();
}

}  // namespace platform::richtext
