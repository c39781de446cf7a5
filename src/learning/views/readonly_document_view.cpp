/*
 * Wraps a rich text editor so that its height follows its text, and can be switched to scroll
 * inside a given height instead. In the fitted mode a resize or a change of the document's size
 * leads to fitHeight(), which wraps the text at the viewport's width and fixes the height of both
 * editor and view. Those calls can trigger each other, so each step first compares with the
 * current value. setScrollable() lifts the fixed heights, after which fitHeight() does nothing.
 */
#include "learning/views/readonly_document_view.h"

#include "content/editor/editor_embed_builders.h"
#include "content/editor/rich_text_editor_field.h"
#include "platform/richtext/rich_text_editor.h"

#include <QAbstractTextDocumentLayout>
#include <QPalette>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

namespace learning::views {

ReadonlyDocumentView::ReadonlyDocumentView(std::shared_ptr<platform::richtext::RichTextController> controller,
                                           platform::richtext::EmbedBuilderList builders, QWidget* parent)
    : Themed<QWidget>(parent), editor_(new platform::richtext::RichTextEditor(std::move(controller))) {
    setObjectName(QStringLiteral("readonly-document-view"));
    content::editor::configureRichTextEditor(*editor_, std::move(builders));
    editor_->setEditorReadOnly(true);
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->viewport()->setAutoFillBackground(false);
    editor_->setAutoFillBackground(false);
    editor_->document()->setDocumentMargin(0);
    editor_->viewport()->setCursor(Qt::IBeamCursor);
    // The editor goes into the layout by way of this field, not directly.
    auto* field = new content::editor::RichTextEditorField(editor_, QStringLiteral("readonly-rich-content"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(field);
    // Catches height changes that come without a resize, such as an edit through the controller.
    // The connection belongs to this one layout object, so a document or layout set later would
    // need its own.
    connect(editor_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { fitHeight(); });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Gives the document its first font. In a constructor this call runs the version of this
    // class, not one from a subclass.
    themeChanged();
}

ReadonlyDocumentView::~ReadonlyDocumentView() = default;

int ReadonlyDocumentView::heightForWidth(int width) const {
    // Laying out a long document is the costly part: the width asked for is
    // almost always the one it will get, so it stays set.
    auto* document = editor_->document();
    // At least 1, because a negative text width tells QTextDocument not to wrap at all.
    const qreal textWidth = std::max(width, 1);
    if (document->textWidth() != textWidth) document->setTextWidth(textWidth);
    // Rounded up so the last line is not clipped: 120.2 becomes 121.
    return int(std::ceil(document->size().height()));
}

QSize ReadonlyDocumentView::sizeHint() const {
    // A view narrower than 200 is measured as if it were 200 wide, since a tiny width would wrap
    // the text into a very tall column.
    const int width = std::max(this->width(), 200);
    return {width, heightForWidth(width)};
}

QSize ReadonlyDocumentView::minimumSizeHint() const { return {40, 0}; }

void ReadonlyDocumentView::resizeEvent(QResizeEvent* event) {
    Themed<QWidget>::resizeEvent(event);
    fitHeight();
}

void ReadonlyDocumentView::themeChanged() {
    Themed<QWidget>::themeChanged();
    editor_->document()->setDefaultFont(font());
    // The text shows on the surface around it: the viewport paints no ground.
    editor_->viewport()->setAutoFillBackground(false);
}

void ReadonlyDocumentView::setScrollable(bool scrollable) {
    scrollable_ = scrollable;
    editor_->setVerticalScrollBarPolicy(scrollable ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, scrollable ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    // fitHeight() has fixed the heights of both widgets; unless these limits are lifted, the view
    // would stay at its old height and could not take the room it is given.
    if (scrollable) {
        editor_->setMinimumHeight(0);
        editor_->setMaximumHeight(QWIDGETSIZE_MAX);
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
    fitHeight();
}

void ReadonlyDocumentView::fitHeight() {
    if (scrollable_) return;
    const qreal textWidth = std::max(editor_->viewport()->width(), 1);
    // Setting the width may change the document's size and so call this method again; the inner
    // call finds the width already set and does not set it again.
    if (editor_->document()->textWidth() != textWidth) editor_->document()->setTextWidth(textWidth);
    const int height = int(std::ceil(editor_->document()->size().height()));
    // Skipping an equal height ends the round from resize to fitHeight() and back. The editor is
    // fixed first, then the view around it, and the parent layout is told last.
    if (editor_->height() != height) {
        editor_->setFixedHeight(height);
        setFixedHeight(height);
        updateGeometry();
    }
}

}  // namespace learning::views
