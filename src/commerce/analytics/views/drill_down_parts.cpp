/*
 * Holds the building blocks of the drill-down pages: a pressable row, a tinted box, text helpers,
 * the header with its back button and the page shown for unusable data. The row funnels mouse and
 * keyboard into press(), while its hover flag and focus decide whether a background is painted.
 * The colours painted here are read from the theme at paint time and not stored.
 */
#include "commerce/analytics/views/drill_down_parts.h"

#include "app/shared_views/small_shared_views.h"
#include "commerce/analytics/views/dashboard_parts.h"
#include "platform/ui/label.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/theme.h"
#include "spectrum_editor/views/staging/rich_title_line.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace commerce::analytics::views {

using platform::ui::ColorRole;
using platform::ui::Label;
using platform::ui::TextRole;

PressableRow::PressableRow(std::function<void()> onPress, QWidget* parent)
    : Themed(parent), onPress_(std::move(onPress)) {
    // Without an action the row gets neither the hand cursor nor a focus policy, so Tab and clicks
    // do not focus it.
    if (onPress_) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    setAttribute(Qt::WA_Hover);
}

void PressableRow::press() {
    if (onPress_) onPress_();
}

void PressableRow::paintEvent(QPaintEvent*) {
    // Focus gets the same background as hover, so a keyboard user can see which row Enter would
    // press.
    if (!hovered_ && !hasFocus()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme().colors.secondary);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

void PressableRow::enterEvent(QEnterEvent*) {
    // Tied to the action, so a row that only shows text never lights up under the pointer.
    hovered_ = onPress_ != nullptr;
    update();
}

void PressableRow::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

void PressableRow::mouseReleaseEvent(QMouseEvent* event) {
    // The press counts on release and only inside the row, so dragging off it before letting go
    // cancels. The position is local to the widget, as is rect().
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) press();
}

void PressableRow::keyPressEvent(QKeyEvent* event) {
    // Qt reports the main key as Key_Return and the keypad one as Key_Enter. Other keys, and both
    // of these on a row without an action, go to the base class, which lets them travel on to the
    // parent.
    if (onPress_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) press();
    else QWidget::keyPressEvent(event);
}

SecondaryBox::SecondaryBox(QWidget* parent) : Themed(parent) {
    // Callers add their content through column(); its margins keep that content off the rounded
    // edge painted below.
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(16, 16, 16, 16);
    column_->setSpacing(0);
}

void SecondaryBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme().colors.secondary);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

Label* sectionTitle(const QString& text) {
    auto* label = new Label(text, TextRole::titleMedium, ColorRole::mutedForeground);
    label->setWeight(600);
    return label;
}

QWidget* sectionMessage(const QString& text) {
    auto* label = new Label(text, TextRole::bodyMedium, ColorRole::mutedForeground);
    label->setContentsMargins(0, 16, 0, 16);
    return label;
}

Label* mutedText(const QString& text) { return new Label(text, TextRole::small, ColorRole::mutedForeground); }

QWidget* nodeTitleLine(const QString& storedTitle, int weight, int maxLines) {
    // The text is passed on in its stored form, so callers should not flatten it first. The size
    // is fixed at 14 pixels; only weight and line count vary.
    return new workspace::RichTitleLine(storedTitle, {.pixelSize = 14, .weight = weight, .maxLines = maxLines});
}

platform::ui::PageHeader* detailHeader(const QString& title) {
    auto* header = new platform::ui::PageHeader(title);
    header->addLeading(new app::shared_views::AppBackButton);
    return header;
}

QWidget* brokenDataPage() {
    auto* page = new QWidget;
    auto* column = bareColumn(page, 0);
    // The title is empty, but the header still carries the back button, so the reader can leave
    // the page.
    column->addWidget(detailHeader(QString()));
    column->addWidget(new Label(QStringLiteral("题谱数据异常")), 1, Qt::AlignCenter);
    return page;
}

}  // namespace commerce::analytics::views
