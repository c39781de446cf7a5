/*
 * Two bordered widgets that stack wrapped, selectable labels and draw their own outline around
 * them. The status box starts hidden and is filled again by each call of present, while the
 * diagnostic tile takes its texts once, in its constructor. Both keep only what decides the accent
 * and look the colour up in the theme when painting.
 */
#include "admin/ai_debug/ai_debug_status_box.h"

#include "platform/ui/label.h"
#include "platform/ui/theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace admin {

namespace {

// The half-pixel inset centres the 1-wide pen inside the edge pixels: a box 100 wide gets its
// sides at 0.5 and 99.5, so no half of the line falls outside the widget.
void paintBorder(QWidget& widget, const QColor& color) {
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(widget.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// The label has no parent yet; the layout it is added to hands it to the box, which then deletes
// it.
platform::ui::Label* wrapping(const QString& text, platform::ui::TextRole role) {
    auto* label = new platform::ui::Label(text, role);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

AiDebugStatusBox::AiDebugStatusBox(QWidget* parent)
    : Themed(parent), title_(wrapping(QString(), platform::ui::TextRole::bodyMedium)),
      message_(wrapping(QString(), platform::ui::TextRole::bodyMedium)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(4);
    title_->setObjectName(QStringLiteral("ai-debug-status-title"));
    title_->setWeight(700);
    message_->setObjectName(QStringLiteral("ai-debug-status-message"));
    column->addWidget(title_);
    column->addWidget(message_);
    hide();
}

// The border is painted, not a child, so a changed accent needs the explicit update.
void AiDebugStatusBox::present(AiDebugAccent accent, const QString& title, const QString& message) {
    accent_ = accent;
    title_->setText(title);
    message_->setText(message);
    setVisible(true);
    update();
}

QString AiDebugStatusBox::title() const { return title_->text(); }
QString AiDebugStatusBox::message() const { return message_->text(); }

void AiDebugStatusBox::paintEvent(QPaintEvent*) {
    paintBorder(*this, accent_ == AiDebugAccent::error ? theme().colors.destructive : theme().colors.primary);
}

// Severity is compared exactly and with case: "hard" gives the error colour, while "Hard" or an
// unknown word gives the primary one.
AiDebugDiagnosticTile::AiDebugDiagnosticTile(const protocol::models::AdminAiDebugDiagnostic& diagnostic, QWidget* parent)
    : Themed(parent), hard_(diagnostic.severity() == QStringLiteral("hard")) {
    setObjectName(QStringLiteral("ai-debug-diagnostic-tile"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(4);
    auto* head = wrapping(diagnostic.severity() + QStringLiteral(" · ") + diagnostic.code(), platform::ui::TextRole::bodyMedium);
    head->setWeight(600);
    column->addWidget(head);
    column->addWidget(wrapping(diagnostic.message(), platform::ui::TextRole::bodyMedium));
    if (diagnostic.path())
        column->addWidget(wrapping(QStringLiteral("路径：") + *diagnostic.path(), platform::ui::TextRole::bodySmall));
}

void AiDebugDiagnosticTile::paintEvent(QPaintEvent*) {
    paintBorder(*this, hard_ ? theme().colors.destructive : theme().colors.primary);
}

}  // namespace admin
