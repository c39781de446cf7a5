#pragma once

#include "spectrum_editor/session/common/records.h"

#include <QWidget>

namespace platform::ui {
class ListTile;
}

namespace workspace {

// The kinds a new node can have, each a tile with its kind chip, title,
// subtitle and a chevron; with `canPick`, a fourth tile "从暂存库获取"
// (PasteBoardPickTile) that takes a node from the staging library instead.
class AddChildNodeKindMenu : public QWidget {
    Q_OBJECT

public:
    explicit AddChildNodeKindMenu(bool canPick, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::ListTile* tileFor(editor::models::ServerNodeKind kind) const;
    [[nodiscard]] platform::ui::ListTile* pickTile() const { return pickTile_; }

signals:
    void kindChosen(editor::models::ServerNodeKind kind);
    void pickChosen();

private:
    std::vector<std::pair<editor::models::ServerNodeKind, platform::ui::ListTile*>> tiles_;
    platform::ui::ListTile* pickTile_ = nullptr;
};

inline constexpr char kPasteBoardPickTitle[] = "从暂存库获取";

}  // namespace workspace
