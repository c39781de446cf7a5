#pragma once

#include <QString>

class QWidget;

namespace platform::ui {
class Label;
}

namespace admin {

// The small pieces every console form is made of.
[[nodiscard]] platform::ui::Label* consoleTitle(const QString& text);
[[nodiscard]] platform::ui::Label* consoleHeading(const QString& text);
// A field under its label, in one column.
[[nodiscard]] QWidget* labelled(const QString& label, QWidget* field);
// A hidden, wrapping line in the destructive colour.
[[nodiscard]] platform::ui::Label* errorLine(const QString& key);

}  // namespace admin
