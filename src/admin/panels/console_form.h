#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

namespace platform::ui {
class Label;
}

namespace admin {

// The console pages' one column: fills `page` with a scroll area whose body
// has the pages' inner margin of 16 and the given spacing, and gives the
// body's layout. The page adds its blocks and, last, a stretch.
[[nodiscard]] QVBoxLayout* consolePageColumn(QWidget* page, int spacing);

// The small pieces every console form is made of.
[[nodiscard]] platform::ui::Label* consoleTitle(const QString& text);
[[nodiscard]] platform::ui::Label* consoleHeading(const QString& text);
// A field under its label, in one column.
[[nodiscard]] QWidget* labelled(const QString& label, QWidget* field);
// A hidden, wrapping line in the destructive colour.
[[nodiscard]] platform::ui::Label* errorLine(const QString& key);

}  // namespace admin
