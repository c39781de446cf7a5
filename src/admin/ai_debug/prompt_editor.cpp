/*
 * Edits a prompt that may be very long by keeping it in one of two forms. Short text goes straight
 * into a real text area; text of kLightViewFrom characters or more stays a plain string, of which
 * only the lines in sight are laid out and painted. A press or a key in that light view moves the
 * string into the text area, where it stays until the next setText chooses again. The flag
 * editing_ says which form holds the text, and most handlers test it first.
 */
#include "admin/ai_debug/prompt_editor.h"

#include "platform/ui/text_area.h"
#include "platform/ui/text_field.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace admin {

namespace {

// The text area's insets, so that the text stands where it will once edited.
constexpr qreal kTextLeft = 14;
constexpr qreal kTextTop = 10;
constexpr int kVerticalInset = 8;
constexpr int kDocumentMargin = 2;
constexpr int kScrollBarWidth = 10;
// A line past this length is laid out only this far in the light view: the
// rest lies below the box, and the text area shows all of it.
constexpr qsizetype kLongestShownLine = 8192;
// Lines moved for one notch of the wheel.
constexpr int kWheelLines = 3;

}  // namespace

// The limits are put in order here, so (5, 2) becomes 5 and 5, because std::clamp in fitLightView
// needs a lower bound no greater than the upper. The scroll bar has to exist before setText, which
// uses it in both forms.
PromptEditor::PromptEditor(int minLines, int maxLines, QWidget* parent)
    : Themed<QWidget>(parent), minLines_(std::max(1, minLines)), maxLines_(std::max(std::max(1, minLines), maxLines)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->hide();
    // The bar's value is a line number, not a pixel offset.
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        firstLine_ = value;
        update();
    });
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::IBeamCursor);
    setText(QString());
}

// Builds the text area on first use and keeps it from then on; a placeholder or font set earlier
// is applied as it is made.
platform::ui::TextArea* PromptEditor::textArea() {
    if (area_) return area_;
    area_ = new platform::ui::TextArea(minLines_, maxLines_, this);
    area_->setPlaceholderText(placeholder_);
    area_->hide();
    layout()->addWidget(area_);
    if (fontSet_) area_->editor()->setFont(font_);
    // The area takes the theme's font when it restyles; the prompt keeps its own.
    area_->editor()->installEventFilter(this);
    // While editing_ is off, setText empties the area, and that must not be reported as an edit.
    connect(area_, &platform::ui::TextArea::textChanged, this, [this] {
        if (editing_) emit textChanged();
    });
    return area_;
}

// The text comes by value because the first step clears text_; a reference to that member would be
// emptied before it reached the area.
void PromptEditor::showInTextArea(QString text) {
    text_.clear();
    lineStarts_.clear();
    editing_ = true;
    scrollBar_->hide();
    // Lifts the fixed height that fitLightView set, so the text area can size the widget.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    setCursor(Qt::ArrowCursor);
    textArea()->setText(text);
    area_->show();
    setFocusProxy(area_);
    updateGeometry();
}

void PromptEditor::setText(const QString& text) {
    if (text.size() < kLightViewFrom) {
        showInTextArea(text);
        emit textChanged();
        return;
    }
    // Cleared before the area is emptied, so the connection in textArea stays silent. Emptying it
    // also avoids holding a second long text.
    editing_ = false;
    if (area_) {
        setFocusProxy(nullptr);
        area_->hide();
        area_->setText(QString());
    }
    setCursor(Qt::IBeamCursor);
    text_ = text;
    lineStarts_.clear();
    // Holds the offset at which each line begins: "ab\ncd" gives 0 and 3, and a final newline adds
    // an empty last line.
    lineStarts_.push_back(0);
    const QChar* data = text_.constData();
    for (qsizetype i = 0, n = text_.size(); i < n; ++i)
        if (data[i] == u'\n') lineStarts_.push_back(i + 1);
    firstLine_ = 0;
    fitLightView();
    update();
    emit textChanged();
}

QString PromptEditor::text() const { return editing_ ? area_->text() : text_; }

void PromptEditor::setPlaceholderText(const QString& text) {
    placeholder_ = text;
    if (area_) area_->setPlaceholderText(text);
}

void PromptEditor::setEditorFont(const QFont& font) {
    font_ = font;
    fontSet_ = true;
    if (area_) area_->editor()->setFont(font);
    if (!editing_) fitLightView();
    update();
}

void PromptEditor::scrollToLine(int line) {
    if (editing_) return;
    scrollBar_->setValue(std::clamp(line, 0, std::max(0, lineCount() - 1)));
}

QStringView PromptEditor::lineText(int line) const {
    const qsizetype start = lineStarts_[std::size_t(line)];
    const qsizetype end = line + 1 < lineCount() ? lineStarts_[std::size_t(line) + 1] - 1 : text_.size();
    return QStringView(text_).sliced(start, std::min(end - start, kLongestShownLine));
}

qreal PromptEditor::lineSpacing() const { return QFontMetricsF(fontSet_ ? font_ : font()).lineSpacing(); }

// With limits 8 and 20, 30 lines and a spacing of 16, the height is 20 * 16 + 4 + 16 = 340. Then
// (340 - 20) / 16 = 20 lines fit, and the bar shows since 30 > 20. Wrapped rows are not counted.
// Setting the height may cause a resize event that calls this again; it finds the same height, so
// the calls end.
void PromptEditor::fitLightView() {
    if (editing_) return;
    const int lines = std::clamp(lineCount(), minLines_, maxLines_);
    setFixedHeight(int(std::ceil(lines * lineSpacing() + 2 * kDocumentMargin)) + 2 * kVerticalInset);
    const int shown = std::max(1, int((height() - 2 * kTextTop) / lineSpacing()));
    scrollBar_->setRange(0, std::max(0, lineCount() - 1));
    scrollBar_->setPageStep(shown);
    scrollBar_->setSingleStep(1);
    scrollBar_->setValue(firstLine_);
    scrollBar_->setGeometry(width() - kScrollBarWidth - 4, kVerticalInset, kScrollBarWidth, height() - 2 * kVerticalInset);
    scrollBar_->setVisible(lineCount() > shown);
}

void PromptEditor::resizeEvent(QResizeEvent* event) {
    Themed<QWidget>::resizeEvent(event);
    fitLightView();
}

void PromptEditor::paintEvent(QPaintEvent*) {
    if (editing_) return;
    QPainter painter(this);
    if (!isEnabled()) painter.setOpacity(0.5);
    const auto& theme = this->theme();
    platform::ui::paintFieldBox(painter, QRectF(rect()), theme, hasFocus());
    const QFont font = fontSet_ ? font_ : this->font();
    painter.setFont(font);
    painter.setPen(theme.colors.foreground);
    const qreal right = width() - kTextLeft - (scrollBar_->isVisible() ? kScrollBarWidth + 4 : 0);
    const qreal bottom = height() - kVerticalInset;
    // The last row may reach past the bottom inset; the clip cuts it off there.
    painter.setClipRect(QRectF(0, kVerticalInset, width(), height() - 2 * kVerticalInset));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    shownLines_.clear();
    qreal y = kTextTop;
    // Only the lines in sight are laid out, each as its own paragraph.
    for (int line = firstLine_; line < lineCount() && y < bottom; ++line) {
        QTextLayout layout(lineText(line).toString(), font);
        layout.setTextOption(option);
        layout.setCacheEnabled(false);
        layout.beginLayout();
        qreal height = 0;
        // Stops at the bottom edge, so a long wrapped line costs only the rows that can be seen.
        while (y + height < bottom) {
            QTextLine row = layout.createLine();
            if (!row.isValid()) break;
            row.setLineWidth(right - kTextLeft);
            row.setPosition(QPointF(0, height));
            height += row.height();
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(kTextLeft, y));
        // Advances by at least one line spacing, so y grows even if a line yields no row. The
        // bottom edge stored next is what lineAt searches.
        y += std::max(height, lineSpacing());
        shownLines_.emplace_back(line, y);
    }
}

// Uses the edges from the last paint: with bottoms 26 and 42, a y of 30 falls on the second line.
// Below them all the last line is taken, and before any paint the first one in sight.
int PromptEditor::lineAt(qreal y) const {
    for (const auto& [line, bottom] : shownLines_)
        if (y < bottom) return line;
    return shownLines_.empty() ? firstLine_ : shownLines_.back().first;
}

void PromptEditor::startEditing(int line) {
    if (editing_ || !isEnabled()) return;
    const int first = firstLine_;
    showInTextArea(std::move(text_));
    auto* edit = area_->editor();
    // The same lines in sight, the cursor where the press was.
    edit->verticalScrollBar()->setValue(first);
    // The editor holds one block per line, so the line's index finds its block; the cursor goes to
    // the block's start.
    QTextCursor cursor(edit->document()->findBlockByNumber(line));
    edit->setTextCursor(cursor);
    edit->setFocus(Qt::OtherFocusReason);
}

void PromptEditor::mousePressEvent(QMouseEvent* event) {
    if (editing_) return Themed<QWidget>::mousePressEvent(event);
    startEditing(lineAt(event->position().y()));
}

void PromptEditor::keyPressEvent(QKeyEvent* event) {
    if (editing_) return Themed<QWidget>::keyPressEvent(event);
    startEditing(firstLine_);
    // The key goes on to the editor that now has the text.
    if (editing_ && !event->text().isEmpty()) {
        QKeyEvent again(event->type(), event->key(), event->modifiers(), event->text());
        QCoreApplication::sendEvent(area_->editor(), &again);
    }
}

void PromptEditor::focusInEvent(QFocusEvent* event) {
    Themed<QWidget>::focusInEvent(event);
    update();
}

void PromptEditor::wheelEvent(QWheelEvent* event) {
    if (editing_) return Themed<QWidget>::wheelEvent(event);
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0 || !scrollBar_->isVisible()) return event->ignore();
    scrollToLine(firstLine_ - steps * kWheelLines);
    event->accept();
}

void PromptEditor::changeEvent(QEvent* event) {
    Themed<QWidget>::changeEvent(event);
    // The light view is painted at half opacity while disabled.
    if (event->type() == QEvent::EnabledChange) update();
}

bool PromptEditor::eventFilter(QObject* watched, QEvent* event) {
    // setFont itself raises another FontChange; comparing the fonts first stops that from
    // repeating without end.
    if (area_ && watched == area_->editor() && event->type() == QEvent::FontChange && fontSet_ &&
        area_->editor()->font() != font_)
        area_->editor()->setFont(font_);
    return Themed<QWidget>::eventFilter(watched, event);
}

}  // namespace admin
