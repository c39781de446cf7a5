#pragma once

#include "platform/richtext/embed_view.h"
#include "solution_flow/model/proposition_refs.h"

#include <QFont>
#include <QPalette>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;

namespace platform::richtext {
class RichTextEditor;
}

// One rich-text field of a card, prepared once and painted: the stored text
// read into the program's editor binding (read-only, never shown), laid out
// at the card's width and drawn with its embeds' views. A field costs one
// layout per width; painting reuses it.
namespace solution_flow::segments {

class CardFieldDocument {
public:
    CardFieldDocument(const QString& stored, platform::richtext::EmbedBuilderList builders, const QPalette& palette,
                      const QFont& font, std::optional<model::PropositionRefFieldKind> clueField = std::nullopt);
    ~CardFieldDocument();
    CardFieldDocument(const CardFieldDocument&) = delete;
    CardFieldDocument& operator=(const CardFieldDocument&) = delete;

    // Nothing but one line break.
    [[nodiscard]] bool isEmpty() const { return empty_; }
    // The height at that width.
    double layout(double width);
    [[nodiscard]] double height() const { return height_; }
    void paint(QPainter& painter, QPointF topLeft, const QRectF& clip, const QColor& textColor) const;
    // The embed view under a point of the field (its top-left at 0, 0), with
    // its document offset; null when the point is on text or nothing.
    [[nodiscard]] platform::richtext::EmbedView* embedAt(QPointF point, qint64* offset = nullptr) const;
    [[nodiscard]] QString plainText() const;
    [[nodiscard]] double width() const { return width_; }

    // Selecting text as a reader does: the document position nearest a point
    // of the field, the range shown selected (anchor and moving end; equal
    // ends show none), and a copy of it through the editors' copy.
    [[nodiscard]] int positionAt(QPointF point) const;
    void setSelection(int anchor, int position);
    [[nodiscard]] bool hasSelection() const { return selectionAnchor_ != selectionPosition_; }
    [[nodiscard]] QString selectedText() const;
    void copySelection() const;

private:
    [[nodiscard]] bool widthDrifted() const;
    [[nodiscard]] double bottomOfViewsBelowLines() const;
    void applyWidth() const;

    std::unique_ptr<platform::richtext::RichTextEditor> editor_;
    bool empty_ = true;
    int selectionAnchor_ = 0;
    int selectionPosition_ = 0;
    double width_ = -1;
    double height_ = 0;
};

}  // namespace solution_flow::segments
