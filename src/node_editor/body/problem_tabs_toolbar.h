#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

#include <functional>

namespace platform::ui {
class Button;
}
namespace content::toolbar {
class ToolbarIconButton;
}

namespace node_editor::body {

// The row above the question tabs: the name button, and while the problem
// list may change, the move buttons (two problems or more), add and delete
// ("至少保留一题" with a single problem); on the right the help of the
// red dot while some problem is dirty, and the tabs' help. The row holds no
// state of its own: its owner sets what it shows after every change.
class ProblemTabsToolbar : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    static constexpr int kHeight = 44;

    struct Shown {
        int count = 1;
        int current = 0;
        bool editable = true;
        bool anyDirty = false;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    explicit ProblemTabsToolbar(QWidget* parent = nullptr);

    void setShown(const Shown& shown);
    [[nodiscard]] const Shown& shown() const { return shown_; }

    [[nodiscard]] platform::ui::Button* nameButton() const;
    [[nodiscard]] platform::ui::Button* moveFrontButton() const;
    [[nodiscard]] platform::ui::Button* moveBackButton() const;
    [[nodiscard]] platform::ui::Button* addButton() const;
    [[nodiscard]] content::toolbar::ToolbarIconButton* deleteButton() const { return delete_; }
    [[nodiscard]] QWidget* dirtyHelp() const { return dirtyHelp_; }
    [[nodiscard]] QWidget* tabsHelp() const { return tabsHelp_; }

signals:
    void nameRequested();
    void moveRequested(int from, int to);
    void addRequested();
    void deleteRequested();

private:
    void refresh();

    Shown shown_;
    content::toolbar::ToolbarIconButton* name_;
    QWidget* editDivider_;
    content::toolbar::ToolbarIconButton* front_;
    QWidget* betweenMovesGap_;
    content::toolbar::ToolbarIconButton* back_;
    QWidget* moveGap_;
    content::toolbar::ToolbarIconButton* add_;
    QWidget* beforeDeleteGap_;
    content::toolbar::ToolbarIconButton* delete_;
    QWidget* helpDivider_;
    QWidget* dirtyHelp_;
    QWidget* helpGap_;
    QWidget* tabsHelp_;
};

}  // namespace node_editor::body
