#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

namespace content::formulas {

// A group of the palette: its title and characters, in order.
struct SymbolGroup {
    QString title;
    QStringList characters;
};

// The three groups: lower-case and upper-case Greek letters (the Greek
// code points, not Latin look-alikes) and common mathematical signs.
[[nodiscard]] const std::vector<SymbolGroup>& symbolGroups();

// The palette view: each group's title over its characters as buttons, 12
// apart; a tap on a character reports it.
class SymbolPalettePanel : public QWidget {
    Q_OBJECT

public:
    explicit SymbolPalettePanel(std::function<void(const QString&)> onSelect, QWidget* parent = nullptr);

private:
    std::function<void(const QString&)> onSelect_;
};

}  // namespace content::formulas
