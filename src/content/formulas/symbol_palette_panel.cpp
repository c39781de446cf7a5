/*
 * Builds a fixed palette of characters in titled grids and hands each clicked character to the
 * callback given at construction. The panel keeps no selection and does not close itself; what
 * follows a click is up to its owner.
 */
#include "content/formulas/symbol_palette_panel.h"

#include "platform/ui/button.h"
#include "platform/ui/label.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace content::formulas {

namespace {
constexpr int kGroupSpacing = 12;
constexpr int kColumns = 8;
constexpr int kCellSize = 32;

// Cuts the text into single UTF-16 units. That suits the characters listed below, which take one
// unit each; one outside the Basic Multilingual Plane would fall into two broken halves.
QStringList split(const QString& characters) {
    QStringList list;
    for (const QChar c : characters) list.push_back(QString(c));
    return list;
}
}  // namespace

const std::vector<SymbolGroup>& symbolGroups() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::vector<SymbolGroup> groups{
        {QStringLiteral("希腊字母（小写）"), split(QStringLiteral("αβγδεζηθικλμνξοπρστυφχψω"))},
        {QStringLiteral("希腊字母（大写）"), split(QStringLiteral("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ"))},
        {QStringLiteral("常用符号"), split(QStringLiteral("±×÷√∞≠≤≥≈∑∏∫∂∇∈∉∅∩∪⊂⊃⊆⊇→←↔⇒⇐⇔"))},
    };
    return groups;
}

SymbolPalettePanel::SymbolPalettePanel(std::function<void(const QString&)> onSelect, QWidget* parent)
    : QWidget(parent), onSelect_(std::move(onSelect)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGroupSpacing);
    for (const auto& group : symbolGroups()) {
        auto* title = new platform::ui::Label(group.title, platform::ui::TextRole::label,
                                             platform::ui::ColorRole::mutedForeground, this);
        column->addWidget(title);
        auto* grid = new QGridLayout;
        grid->setSpacing(2);
        int index = 0;
        for (const auto& character : group.characters) {
            auto* cell = new platform::ui::Button(character, platform::ui::ButtonVariant::ghost, this);
            cell->setSize(platform::ui::ButtonSize::icon);
            cell->setFixedSize(kCellSize, kCellSize);
            cell->setAccessibleName(character);
            // The character is captured by value, so each button carries its own copy.
            connect(cell, &QAbstractButton::clicked, this, [this, character] {
                if (onSelect_) onSelect_(character);
            });
            // Cells fill row by row: index 10 lands in row 1, column 2, and a group of 24 letters
            // takes three full rows.
            grid->addWidget(cell, index / kColumns, index % kColumns);
            ++index;
        }
        column->addLayout(grid);
    }
}

}  // namespace content::formulas
