#include "admin/panels/mono_text_panel.h"

#include "platform/ui/theme.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace admin {

namespace {

constexpr int kInset = 12;

}  // namespace

MonoTextPanel::MonoTextPanel(QWidget* parent) : Themed(parent), editor_(new QPlainTextEdit(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kInset, kInset, kInset, kInset);
    editor_->setReadOnly(true);
    editor_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    editor_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor_->document()->setDocumentMargin(0);
    QFont font(QStringLiteral("Noto Sans Mono CJK SC"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(12);
    editor_->setFont(font);
    layout->addWidget(editor_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    themeChanged();
    hide();
}

void MonoTextPanel::setText(const QString& text) {
    editor_->setPlainText(text);
    setVisible(!text.isEmpty());
    fitHeight();
}

QString MonoTextPanel::text() const { return editor_->toPlainText(); }

void MonoTextPanel::themeChanged() {
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, theme().colors.foreground);
    palette.setColor(QPalette::Highlight, platform::ui::withOpacity(theme().colors.primary, 0.3));
    palette.setColor(QPalette::HighlightedText, theme().colors.foreground);
    editor_->setPalette(palette);
    Themed::themeChanged();
}

void MonoTextPanel::resizeEvent(QResizeEvent* event) {
    Themed::resizeEvent(event);
    fitHeight();
}

void MonoTextPanel::fitHeight() {
    // The plain text layout knows its line count only for a laid-out width.
    const QFontMetrics metrics(editor_->font());
    int lines = 0;
    const int width = std::max(1, editor_->viewport()->width());
    for (auto block = editor_->document()->begin(); block.isValid(); block = block.next()) {
        const int advance = metrics.horizontalAdvance(block.text());
        lines += std::max(1, (advance + width - 1) / width);
    }
    setFixedHeight(lines * metrics.lineSpacing() + 2 * kInset + 8);
}

void MonoTextPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme().colors.border, 1));
    painter.setBrush(theme().colors.muted);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

}  // namespace admin
