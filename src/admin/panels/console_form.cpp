/*
 * Makes the shared building blocks of the console's forms: the scrolling page column, headings,
 * labelled fields and error lines. The pieces are returned without a parent and get one when the
 * page adds them to a layout.
 */
#include "admin/panels/console_form.h"

#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"

#include <QVBoxLayout>
#include <QWidget>

namespace admin {

// `page` must not have a layout yet, as Qt doesn't replace an existing one. The margin sits on the
// body and not on the page, so it scrolls with the content.
QVBoxLayout* consolePageColumn(QWidget* page, int spacing) {
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* area = new platform::ui::ScrollArea;
    outer->addWidget(area);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(spacing);
    area->setWidget(body);
    return column;
}

platform::ui::Label* consoleTitle(const QString& text) {
    return new platform::ui::Label(text, platform::ui::TextRole::titleLarge);
}

platform::ui::Label* consoleHeading(const QString& text) {
    auto* label = new platform::ui::Label(text, platform::ui::TextRole::titleMedium);
    label->setWeight(600);
    return label;
}

QWidget* labelled(const QString& label, QWidget* field) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new platform::ui::Label(label, platform::ui::TextRole::label));
    column->addWidget(field);
    return box;
}

// Being hidden, the line takes no room in its layout until the page sets a text and shows it.
platform::ui::Label* errorLine(const QString& key) {
    auto* label = new platform::ui::Label(QString(), platform::ui::TextRole::bodySmall, platform::ui::ColorRole::destructive);
    label->setObjectName(key);
    label->setWordWrap(true);
    label->hide();
    return label;
}

}  // namespace admin
