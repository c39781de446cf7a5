#pragma once

#include "platform/ui/themed.h"

#include <QString>
#include <QWidget>

#include <vector>

namespace admin {

// One tool of the console's home: a tile that goes to its path.
struct AdminHomeEntry {
    QString title;
    QString description;
    QString path;
    QString icon;
};

// The console's tools in the order the home lists them.
[[nodiscard]] const std::vector<AdminHomeEntry>& adminHomeEntries();

// "/admin": the title, a line and one tile per tool. A tile replaces the
// location with the tool's path (nothing is stacked).
class AdminHomePage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit AdminHomePage(const QString& title, QWidget* parent = nullptr);
};

}  // namespace admin
