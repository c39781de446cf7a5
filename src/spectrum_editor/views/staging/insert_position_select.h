#pragma once

#include "spectrum_editor/session/common/records.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace platform::ui {
class Select;
}

namespace workspace {

class AddChildNodeKindMenu;

// The content of the add-node sheets: where among the siblings the new node
// goes, what the three node kinds are for, and the kind menu that creates
// it. The chosen position counts from 1; nothing chosen means the end.
class InsertPositionSelect : public QWidget {
    Q_OBJECT

public:
    struct Options {
        // The number of siblings + 1.
        int positionCount = 1;
        bool showPositionSelect = true;
        // Whether the kind menu offers "从暂存库获取".
        bool canPick = false;
    };
    explicit InsertPositionSelect(Options options, QWidget* parent = nullptr);

    [[nodiscard]] int position() const { return position_; }
    [[nodiscard]] platform::ui::Select* select() const { return select_; }
    [[nodiscard]] AddChildNodeKindMenu* kindMenu() const { return menu_; }

signals:
    // A kind was chosen in the menu, with the position to put the node at.
    void kindChosen(editor::models::ServerNodeKind kind, int position);
    void pickChosen(int position);

private:
    int position_;
    platform::ui::Select* select_ = nullptr;
    AddChildNodeKindMenu* menu_ = nullptr;
};

// The label of a 0-based insert option: "末尾" for the last one.
[[nodiscard]] QString insertPositionLabel(int value, int positionCount);

}  // namespace workspace
