#pragma once

#include "platform/richtext/rich_text_editor.h"

#include <QObject>
#include <QTextObjectInterface>

namespace platform::richtext {

class EmbedView;
class RichTextEditor;

// How far above the text's baseline an inline view's top sits: its own
// baseline, raised by whatever of its depth the text's descent `descent`
// cannot hold. The document gives objects no descent, so a deeper view
// (a matrix, a cases grid) would otherwise reach into the next line.
[[nodiscard]] double inlineObjectAscent(const EmbedView& view, double lineWidth, double descent);

// Whether the object at `position` ends its line after other content: a
// view that takes the whole line is then shown below that line (in the
// block's bottom margin) rather than wrapped onto a line of its own, since
// the document would still grow the line it left to the view's height.
[[nodiscard]] bool endsLineAfterContent(const QTextDocument& document, int position);

// Whether the object at `position` is being measured for a line that holds
// content before it: while its block is laid out, the line laid out last.
[[nodiscard]] bool isTriedAfterContent(const QTextDocument& document, int position);

// Measures and paints the object characters of one editor: embeds through
// their views, and U+FFFC (or another character the document would turn
// into a block break) that is text, drawn as that text.
class EmbedObjectHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit EmbedObjectHandler(RichTextEditor& editor);

    QSizeF intrinsicSize(QTextDocument* document, int positionInDocument, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int positionInDocument,
                    const QTextFormat& format) override;

    // The width a line offers an embed that takes it whole.
    [[nodiscard]] double lineWidth() const;
    // The width an embed's view is measured for: the line, or the room left
    // beside the text before it.
    [[nodiscard]] double widthFor(const RichTextEditor::EmbedEntry& entry) const;

private:
    RichTextEditor& editor_;
};

}  // namespace platform::richtext
