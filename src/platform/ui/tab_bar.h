#pragma once

#include "platform/ui/themed.h"

#include <QString>
#include <QWidget>

#include <vector>

namespace platform::ui {

class Tooltip;

// The top form: labels in a row with an underline under the current one (the
// tabs of a page). The bottom form: an icon above each label, filling the
// width (the sections of a home screen).
enum class TabBarForm { top, bottom };

struct TabBarItem {
    QString label;
    QString icon;     // a ligature name of the icon font; none in the top form
    QString tooltip;  // none when empty
};

class TabBarButton;

// The program's one tab bar. It shows the current index and reports the
// user's choice; the host keeps the index and sets it back.
class TabBar : public Themed<QWidget> {
    Q_OBJECT

public:
    TabBar(std::vector<TabBarItem> items, TabBarForm form, QWidget* parent = nullptr);

    void setCurrentIndex(int index);
    [[nodiscard]] int currentIndex() const { return current_; }
    [[nodiscard]] int count() const { return static_cast<int>(buttons_.size()); }
    [[nodiscard]] TabBarForm form() const { return form_; }

    // A badge at the top right of the tab's icon (of its label in the top
    // form); the bar takes ownership, and null removes the one shown.
    void setBadge(int index, QWidget* badge);
    [[nodiscard]] QWidget* badge(int index) const;
    [[nodiscard]] QWidget* tabButton(int index) const;
    // The tooltip that the tab's icon and label share; null without a text.
    [[nodiscard]] Tooltip* tooltip(int index) const;

    [[nodiscard]] QSize sizeHint() const override;

signals:
    // A tab was pressed or activated with the keyboard, even the current one.
    void tabActivated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TabBarForm form_;
    std::vector<TabBarButton*> buttons_;
    int current_ = 0;
};

}  // namespace platform::ui
