/*
 * Lays out an icon beside two stacked labels and keeps their colours in step with the variant and
 * the theme. The constructor and setVariant both set the title's role and then run themeChanged,
 * which recolours the icon and the description. paintEvent works out the box's colours afresh from
 * the variant and theme at each paint, so none are stored.
 */
#include "platform/ui/alert.h"

#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/surface.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace platform::ui {

Alert::Alert(const QString& title, const QString& description, AlertVariant variant, QWidget* parent)
    : Themed<QWidget>(parent), variant_(variant) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    // The variant picks the icon's name only here. setVariant recolours the icon but keeps its
    // name, so a caller that wants another symbol calls setIcon.
    icon_ = new IconView(variant == AlertVariant::destructive ? icons::errorOutline : icons::info, 18, this);
    row->addWidget(icon_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    title_ = new Label(title, TextRole::label, ColorRole::foreground, this);
    description_ = new Label(description, TextRole::bodyMedium, ColorRole::mutedForeground, this);
    title_->setWordWrap(true);
    description_->setWordWrap(true);
    // A hidden label takes no room in the layout, so an alert with one text has neither an empty
    // line nor the 4 px gap.
    title_->setVisible(!title.isEmpty());
    description_->setVisible(!description.isEmpty());
    texts->addWidget(title_);
    texts->addWidget(description_);
    row->addLayout(texts, 1);
    setTitleRole();
    // Needs icon_ and description_ to exist, so it comes last. A virtual call made in a
    // constructor runs this class's own override.
    themeChanged();
}

void Alert::setTitle(const QString& title) {
    title_->setText(title);
    title_->setVisible(!title.isEmpty());
}

void Alert::setDescription(const QString& description) {
    description_->setText(description);
    description_->setVisible(!description.isEmpty());
}

void Alert::setIcon(const QString& icon) {
    icon_->setName(icon);
    icon_->setVisible(!icon.isEmpty() && !iconWidget_);
}

void Alert::setIconWidget(QWidget* icon) {
    if (iconWidget_ == icon) return;
    // Deleting a widget also takes it out of its layout and its parent, so the old view needs no
    // separate removal. On the first call the pointer is null and delete does nothing.
    delete iconWidget_;
    iconWidget_ = icon;
    if (icon) {
        static_cast<QHBoxLayout*>(layout())->insertWidget(0, icon, 0, Qt::AlignTop);
        icon->show();
    }
    icon_->setVisible(!iconWidget_ && !icon_->name().isEmpty());
}

void Alert::setVariant(AlertVariant variant) {
    variant_ = variant;
    setTitleRole();
    themeChanged();
}

// The title's role follows the variant alone, not the theme: set here, a
// role a caller gives the title afterwards survives a change of theme.
void Alert::setTitleRole() {
    title_->setColorRole(variant_ == AlertVariant::destructive ? ColorRole::destructive : ColorRole::foreground);
}

void Alert::themeChanged() {
    const bool destructive = variant_ == AlertVariant::destructive;
    const ThemeColors& c = theme().colors;
    icon_->setColor(destructive ? c.destructive : c.foreground);
    description_->setColor(destructive ? withOpacity(c.destructive, 0.9) : QColor());
    Themed<QWidget>::themeChanged();
}

void Alert::paintEvent(QPaintEvent*) {
    const Theme& theme = this->theme();
    const QColor border = variant_ == AlertVariant::destructive ? withOpacity(theme.colors.destructive, 0.5)
                                                                 : theme.colors.border;
    QPainter painter(this);
    paintSurface(painter, QRectF(rect()), theme.colors.card, border, theme.metrics.borderWidth, theme.metrics.radius);
}

}  // namespace platform::ui
