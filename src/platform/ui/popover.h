#pragma once

#include <map>
#include <vector>

#include "platform/ui/animation.h"
#include "platform/ui/themed.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QGraphicsOpacityEffect;

namespace platform::ui {

// Opens and closes a popover from code.
class PopoverController : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void show() { setOpen(true); }
    // Starts hiding (animated); not awaited.
    void hide() { setOpen(false); }
    void toggle() { setOpen(!open_); }
    void setOpen(bool open);
    [[nodiscard]] bool isOpen() const { return open_; }

signals:
    void openChanged(bool open);

private:
    bool open_ = false;
};

// `rightStart` puts the panel's top-left corner at the anchor's top-right
// (a submenu beside its entry).
enum class PopoverPlacement { belowStart, belowEnd, aboveStart, aboveEnd, belowCenter, rightStart };

// A panel of content attached to an anchor widget, in the anchor's overlay
// layer, shown and hidden through its controller (fading over 150 ms). A
// press anywhere outside both the panel and the anchor closes it.
class Popover : public QObject {
    Q_OBJECT

public:
    // The popover takes ownership of `content`.
    Popover(QWidget* anchor, QWidget* content);
    ~Popover() override;

    [[nodiscard]] PopoverController* controller() const { return controller_; }
    void setPlacement(PopoverPlacement placement);
    void setGap(int gap);
    void setWidthRange(int minimum, int maximum);
    void setCloseOnOutsidePress(bool close) { closeOnOutsidePress_ = close; }
    // A press inside `companion`'s panel does not count as outside (a
    // submenu of this popover's menu).
    void addCompanion(Popover* companion);
    // The panel around the content (exists from construction; hidden while
    // closed).
    [[nodiscard]] QWidget* panel() const { return panel_; }
    [[nodiscard]] bool isShown() const;

signals:
    // The hide animation has finished and the panel is hidden.
    void hidden();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(bool open);
    void place();

    QPointer<QWidget> anchor_;
    QPointer<QWidget> panel_;
    QWidget* content_;
    PopoverController* controller_;
    PopoverPlacement placement_ = PopoverPlacement::belowStart;
    int gap_ = 4;
    int minWidth_ = 0;
    int maxWidth_ = QWIDGETSIZE_MAX;
    bool closeOnOutsidePress_ = true;
    std::vector<QPointer<Popover>> companions_;
    QGraphicsOpacityEffect* fade_ = nullptr;
    Animation presence_;
};

// One entry of a popover menu; an entry without an action is disabled.
struct PopoverMenuItem {
    QString label;
    QString icon;
    std::function<void()> action;
};

// A popover holding a list of entries. Choosing an enabled entry starts
// hiding the menu, then runs the entry's action.
class PopoverMenu : public QObject {
    Q_OBJECT

public:
    PopoverMenu(QWidget* anchor, std::vector<PopoverMenuItem> items);

    [[nodiscard]] PopoverController* controller() const { return popover_->controller(); }
    [[nodiscard]] Popover* popover() const { return popover_; }
    // The entry views, in order (buttons, for tests and focus).
    [[nodiscard]] QList<QWidget*> entries() const { return entries_; }
    // Turns the entry at `index` into the opener of a submenu of `items`,
    // which shows beside it (to the right, top-aligned); the entry is enabled
    // while one of the items is. Choosing an item hides both menus first.
    PopoverMenu* setSubmenu(int index, std::vector<PopoverMenuItem> items);
    // The submenu of the entry at `index`, or null.
    [[nodiscard]] PopoverMenu* submenuAt(int index) const;

signals:
    // The menu's hiding has finished (after a choice, an outside press or
    // hide()).
    void hidden();

private:
    PopoverMenu(QWidget* anchor, std::vector<PopoverMenuItem> items, PopoverMenu* owner);
    void closeAll();

    Popover* popover_;
    QList<QWidget*> entries_;
    std::map<int, PopoverMenu*> submenus_;
    PopoverMenu* owner_ = nullptr;
};

}  // namespace platform::ui
