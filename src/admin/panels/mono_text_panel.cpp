/*
 * Shows selectable monospaced text on a rounded, bordered panel that is visible only while it has
 * text. A child QLabel holds the text, the panel paints the background, and both take their
 * colours from the theme.
 */
#include "admin/panels/mono_text_panel.h"

#include "platform/ui/theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace admin {

namespace {

constexpr int kInset = 12;

}  // namespace

MonoTextPanel::MonoTextPanel(QWidget* parent) : Themed(parent), text_(new QLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kInset, kInset, kInset, kInset);
    text_->setObjectName(QStringLiteral("admin-mono-text"));
    // Text such as "<b>" is shown literally and not read as markup.
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font(QStringLiteral("Noto Sans Mono CJK SC"));
    // Asks for another monospaced font where the named family isn't installed.
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(12);
    text_->setFont(font);
    layout->addWidget(text_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Called once by hand, so the label has the theme's colours before any change of theme.
    themeChanged();
    // An explicit hide keeps the empty panel hidden when its parent is shown.
    hide();
}

void MonoTextPanel::setText(const QString& text) {
    text_->setText(text);
    setVisible(!text.isEmpty());
}

QString MonoTextPanel::text() const { return text_->text(); }

// The label draws from its own palette, so the colours are copied into it on each change;
// paintEvent() reads the theme directly.
void MonoTextPanel::themeChanged() {
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, theme().colors.foreground);
    palette.setColor(QPalette::Highlight, platform::ui::withOpacity(theme().colors.primary, 0.3));
    palette.setColor(QPalette::HighlightedText, theme().colors.foreground);
    text_->setPalette(palette);
    Themed::themeChanged();
}

void MonoTextPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme().colors.border, 1));
    painter.setBrush(theme().colors.muted);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

}  // namespace admin
