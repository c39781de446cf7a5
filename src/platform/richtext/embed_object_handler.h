#pragma once

#include <QObject>
#include <QTextObjectInterface>

namespace platform::richtext {

class RichTextEditor;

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

private:
    RichTextEditor& editor_;
};

}  // namespace platform::richtext
