/*
 * Wraps a plain-text editor in a self-painted field box whose height follows the text. Each text
 * change leads to fitHeight(), which counts the laid-out lines, holds the count within the two
 * bounds and fixes the widget's height to match. A theme change takes the same path, since the
 * font decides the line height. An event filter on the editor catches focus changes, resizes and
 * Enter.
 */
#include "platform/ui/text_area.h"

#include "platform/ui/text_field.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

namespace platform::ui {

namespace {

constexpr int kHorizontalInset = 12;
constexpr int kVerticalInset = 8;

}  // namespace

TextArea::TextArea(int minLines, int maxLines, QWidget* parent)
    : Themed<QWidget>(parent), minLines_(std::max(1, minLines)), maxLines_(std::max(std::max(1, minLines), maxLines)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kHorizontalInset - 4, kVerticalInset, kHorizontalInset - 4, kVerticalInset);
    edit_ = new QPlainTextEdit(this);
    edit_->setFrameShape(QFrame::NoFrame);
    edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Tab moves on to the next widget instead of typing a tab character.
    edit_->setTabChangesFocus(true);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area paints its own box; the editor stays transparent inside it.
    edit_->viewport()->setAutoFillBackground(false);
    edit_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none; padding: 0; }"));
    edit_->document()->setDocumentMargin(2);
    column->addWidget(edit_);
    edit_->installEventFilter(this);
    setFocusProxy(edit_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(edit_, &QPlainTextEdit::textChanged, this, [this] {
        // Fitted before the signal, so listeners already find the new height.
        fitHeight();
        emit textChanged();
    });
    // Sets the first font, palette and height; it uses edit_, so it has to come after the editor
    // is set up.
    themeChanged();
}

void TextArea::setError(bool error) {
    error_ = error;
    update();
}

// Rounded up so the last line is not cut. With a line spacing of 20, two lines take 40, the
// document margin of 2 on both sides makes 44, and the insets of 8 above and below make 60.
int TextArea::heightFor(int lines) const {
    const QFontMetricsF metrics(edit_->font());
    const qreal margin = edit_->document()->documentMargin();
    return int(std::ceil(lines * metrics.lineSpacing() + 2 * margin)) + 2 * kVerticalInset;
}

// Counts lines as wrapped, not paragraphs: two short ones and one that wraps into three give 5. A
// block without a layout yet counts as one, as does an empty text.
int TextArea::textLines() const {
    int lines = 0;
    for (auto block = edit_->document()->begin(); block.isValid(); block = block.next()) {
        const auto* layout = block.layout();
        lines += layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
    }
    return lines;
}

int TextArea::shownLines() const { return std::clamp(textLines(), minLines_, maxLines_); }

void TextArea::fitHeight() {
    // A scroll bar only once the text outgrows the greatest height.
    edit_->setVerticalScrollBarPolicy(textLines() > maxLines_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const int height = heightFor(shownLines());
    // Fixing the height resizes the editor, which leads back here through the event filter; this
    // check ends the loop.
    if (height != this->height()) {
        setFixedHeight(height);
        updateGeometry();
    }
}

QSize TextArea::sizeHint() const { return {240, heightFor(shownLines())}; }

QSize TextArea::minimumSizeHint() const { return {80, heightFor(minLines_)}; }

void TextArea::themeChanged() {
    const Theme& theme = this->theme();
    edit_->setFont(theme.font(theme.text.bodyMedium));
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Text, theme.colors.foreground);
    palette.setColor(QPalette::PlaceholderText, theme.colors.mutedForeground);
    palette.setColor(QPalette::Highlight, withOpacity(theme.colors.primary, 0.35));
    palette.setColor(QPalette::HighlightedText, theme.colors.foreground);
    // Lets the box painted by the area show behind the text.
    palette.setColor(QPalette::Base, Qt::transparent);
    edit_->setPalette(palette);
    Themed<QWidget>::themeChanged();
    // Last, because the height is computed from the font set above.
    fitHeight();
}

bool TextArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_) {
        // The focus look belongs to the area's box, which would not repaint by itself when the
        // editor's focus changes.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) update();
        if (event->type() == QEvent::Resize) fitHeight();
        if (event->type() == QEvent::KeyPress) {
            // Enter with or without Ctrl is a line break here, never a submit of
            // the form around the area.
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
                // Replaces a selection, as typing would. In a read-only area the key is swallowed
                // without effect.
                if (!edit_->isReadOnly()) edit_->textCursor().insertText(QStringLiteral("\n"));
                return true;
            }
        }
    }
    return Themed<QWidget>::eventFilter(watched, event);
}

void TextArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!isEnabled()) painter.setOpacity(0.5);
    paintFieldBox(painter, QRectF(rect()), theme(), edit_->hasFocus(), error_);
}

}  // namespace platform::ui
