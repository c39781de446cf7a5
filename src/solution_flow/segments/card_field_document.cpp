#include "solution_flow/segments/card_field_document.h"

#include "content/clipboard/editor_selection_copy.h"
#include "content/editor/app_quill_controller.h"
#include "content/editor/editor_embed_builders.h"
#include "content/format/stored_documents.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "solution_flow/model/proposition_embed_tone.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace solution_flow::segments {

namespace {
bool documentIsEmpty(const QTextDocument& document) { return document.characterCount() <= 1; }
}  // namespace

CardFieldDocument::CardFieldDocument(const QString& stored, platform::richtext::EmbedBuilderList builders,
                                     const QPalette& palette, const QFont& font,
                                     std::optional<model::PropositionRefFieldKind> clueField) {
    auto controller = content::editor::createAppQuillController(content::format::documentFromStoredText(stored));
    editor_ = std::make_unique<platform::richtext::RichTextEditor>(controller);
    if (clueField) model::setClueFieldKind(*editor_, *clueField);
    editor_->setAttribute(Qt::WA_DontShowOnScreen);
    editor_->setPalette(palette);
    editor_->setFont(font);
    content::editor::configureRichTextEditor(*editor_, std::move(builders));
    editor_->setEditorReadOnly(true);
    editor_->document()->setDocumentMargin(0);
    editor_->document()->setDefaultFont(font);
    const QString text = editor_->document()->toPlainText();
    empty_ = documentIsEmpty(*editor_->document()) || text == QStringLiteral("\n");
}

CardFieldDocument::~CardFieldDocument() = default;

double CardFieldDocument::layout(double width) {
    if (width != width_ || widthDrifted()) {
        width_ = width;
        applyWidth();
        height_ = std::max(editor_->document()->size().height(), bottomOfViewsBelowLines());
    }
    return height_;
}

// A view that ends a block after its text is shown below the line, in the
// block's bottom margin, which the document leaves out of its size when the
// block is the last: a trailing clue card, table or picture hung below the
// card.
double CardFieldDocument::bottomOfViewsBelowLines() const {
    double bottom = 0;
    const QTextDocument& document = *editor_->document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.length() < 3) continue;
        const int last = block.position() + block.length() - 2;
        if (document.characterAt(last) != QChar::ObjectReplacementCharacter) continue;
        bottom = std::max(bottom, editor_->embedDocumentRect(last).bottom());
    }
    return bottom;
}

// The hidden editor is a text edit, which lays its document out again at
// its own viewport's width whenever it is resized or polished, which can
// come after the card measured the field: the card's width is put back.
bool CardFieldDocument::widthDrifted() const {
    return width_ >= 0 && std::abs(editor_->document()->textWidth() - std::max(width_, 1.0)) > 0.5;
}

void CardFieldDocument::applyWidth() const {
    const double width = std::max(width_, 1.0);
    editor_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    editor_->setLineWrapColumnOrWidth(int(std::ceil(width)));
    editor_->document()->setTextWidth(width);
}

void CardFieldDocument::paint(QPainter& painter, QPointF topLeft, const QRectF& clip, const QColor& textColor) const {
    if (widthDrifted()) applyWidth();
    painter.save();
    painter.translate(topLeft);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = editor_->palette();
    context.palette.setColor(QPalette::Text, textColor);
    context.clip = clip.translated(-topLeft);
    if (hasSelection()) {
        QTextCursor cursor(editor_->document());
        cursor.setPosition(selectionAnchor_);
        cursor.setPosition(selectionPosition_, QTextCursor::KeepAnchor);
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = cursor;
        selection.format.setBackground(context.palette.color(QPalette::Highlight));
        selection.format.setForeground(context.palette.color(QPalette::HighlightedText));
        context.selections.push_back(selection);
    }
    editor_->document()->documentLayout()->draw(&painter, context);
    painter.restore();
}

platform::richtext::EmbedView* CardFieldDocument::embedAt(QPointF point, qint64* offset) const {
    const int position = editor_->document()->documentLayout()->hitTest(point, Qt::ExactHit);
    if (position < 0) return nullptr;
    // The object sits at the hit position or just before it.
    for (const int candidate : {position, position - 1}) {
        if (candidate < 0) continue;
        const QRectF rect = editor_->embedRect(candidate);
        if (!rect.isEmpty() && rect.adjusted(-2, -2, 2, 2).contains(point)) {
            if (offset) *offset = candidate;
            return editor_->embedViewAt(candidate);
        }
    }
    return nullptr;
}

QString CardFieldDocument::plainText() const { return editor_->document()->toPlainText(); }

int CardFieldDocument::positionAt(QPointF point) const {
    const int last = std::max(0, editor_->document()->characterCount() - 1);
    const int position = editor_->document()->documentLayout()->hitTest(point, Qt::FuzzyHit);
    return std::clamp(position < 0 ? last : position, 0, last);
}

void CardFieldDocument::setSelection(int anchor, int position) {
    const int last = std::max(0, editor_->document()->characterCount() - 1);
    selectionAnchor_ = std::clamp(anchor, 0, last);
    selectionPosition_ = std::clamp(position, 0, last);
}

QString CardFieldDocument::selectedText() const {
    QTextCursor cursor(editor_->document());
    cursor.setPosition(selectionAnchor_);
    cursor.setPosition(selectionPosition_, QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

void CardFieldDocument::copySelection() const {
    if (!hasSelection()) return;
    // The editors' copy reads its controller's selection: formulas, clue
    // cards and pictures go with the text as they would from a field.
    const auto controller = editor_->controller();
    controller->updateSelection(platform::richtext::Selection{selectionAnchor_, selectionPosition_});
    platform::async::startDetached(content::clipboard::copyEditorSelection(controller, false),
                                   QStringLiteral("CardFieldDocument.copySelection"));
}

}  // namespace solution_flow::segments
