/*
 * Lays out a row of tab buttons in one of two forms and reports which one the user activates. A
 * click or key in a button runs its callback, which emits tabActivated with the button's index.
 * The bar does not select that tab itself: the selection moves when setCurrentIndex() is called,
 * which updates each button. The buttons paint themselves and carry their badges, and the bar adds
 * a one-pixel border line in a margin kept free for it.
 */
#include "platform/ui/tab_bar.h"

#include "platform/ui/icons.h"
#include "platform/ui/tooltip.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <functional>

namespace platform::ui {

namespace {
constexpr int kBottomHeight = 60;
constexpr int kTopHeight = 44;
constexpr qreal kIconSize = 24;
constexpr int kUnderline = 2;
}  // namespace

// One tab: painted, focusable, pressed with the mouse or Enter and Space.
class TabBarButton : public Themed<QWidget> {
public:
    // The item is moved into item_, so the body has to read item_ and not the emptied parameter.
    // In the bottom form the buttons share the width of the bar; in the top form each keeps the
    // width of its label.
    TabBarButton(TabBarItem item, TabBarForm form, QWidget* parent) : Themed(parent), item_(std::move(item)), form_(form) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setAccessibleName(item_.label);
        setSizePolicy(form == TabBarForm::bottom ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
        if (!item_.tooltip.isEmpty()) tooltip_ = new Tooltip(this, item_.tooltip);
    }

    std::function<void()> onActivated;

    void setSelected(bool selected) {
        if (selected_ == selected) return;
        selected_ = selected;
        update();
    }
    // Deletes the badge shown before and takes the new one as a child; null just removes. badge_
    // is a QPointer, so a badge that was destroyed elsewhere reads as null here and is not deleted
    // twice.
    void setBadge(QWidget* badge) {
        delete badge_.data();
        badge_ = badge;
        if (badge) {
            badge->setParent(this);
            badge->show();
            placeBadge();
        }
    }
    [[nodiscard]] QWidget* badge() const { return badge_; }
    [[nodiscard]] Tooltip* tooltip() const { return tooltip_; }

    [[nodiscard]] QSize sizeHint() const override {
        const QFontMetrics metrics(labelFont());
        const int textWidth = metrics.horizontalAdvance(item_.label);
        // A floor of 64 px: a label 30 px wide still gets 64, one of 50 px gets 74.
        if (form_ == TabBarForm::bottom) return {std::max(64, textWidth + 24), kBottomHeight};
        return {textWidth + 32, kTopHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme& theme = this->theme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = selected_ ? theme.colors.primary : theme.colors.mutedForeground;
        // Painted first, so the hover tint lies under the focus ring, icon and label.
        if (underMouse()) painter.fillRect(rect(), withOpacity(theme.colors.accent, 0.6));
        if (hasFocus()) {
            painter.setPen(QPen(theme.colors.ring, theme.metrics.focusRingWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
        }
        painter.setFont(labelFont());
        painter.setPen(color);
        if (form_ == TabBarForm::bottom) {
            paintIcon(painter, iconRect(), item_.icon, color, kIconSize);
            // The icon spans 8 to 32, so the label starts 4 px below it. At the height of 60 its
            // box is 20 px high and ends 4 px above the edge.
            painter.drawText(QRect(0, 36, width(), height() - 40), Qt::AlignHCenter | Qt::AlignTop, item_.label);
            return;
        }
        // Centred in the space above the underline, which is left free on unselected tabs too, so
        // that labels line up.
        painter.drawText(rect().adjusted(0, 0, 0, -kUnderline), Qt::AlignCenter, item_.label);
        if (selected_) painter.fillRect(QRect(12, height() - kUnderline, width() - 24, kUnderline), theme.colors.primary);
    }
    void resizeEvent(QResizeEvent*) override { placeBadge(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Letting go outside the button cancels the press.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) activate();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
            activate();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void themeChanged() override {
        Themed::themeChanged();
        // The new theme may change the badge's size, and its position depends on that.
        placeBadge();
    }

private:
    // Used for measuring as well as painting, so the two agree; the selected tab is heavier.
    [[nodiscard]] QFont labelFont() const {
        TextStyle style = form_ == TabBarForm::bottom ? theme().text.small : theme().text.label;
        if (selected_) style.weight = 600;
        return theme().font(style);
    }
    [[nodiscard]] QRectF iconRect() const { return {(width() - kIconSize) / 2.0, 8, kIconSize, kIconSize}; }
    // Bottom form: the badge is centred on the icon's right edge and sits 2 px below centre on its
    // top edge. In a tab 64 px wide the icon spans 20 to 44, so a 16 by 16 badge goes to (36, 2).
    // Top form: it is centred 12 px from the right edge, where the underline ends.
    void placeBadge() {
        if (!badge_) return;
        badge_->adjustSize();
        const QSize size = badge_->sizeHint();
        if (form_ == TabBarForm::bottom) {
            const QRectF icon = iconRect();
            badge_->move(int(icon.right()) - size.width() / 2, int(icon.top()) - size.height() / 2 + 2);
        } else {
            badge_->move(width() - 12 - size.width() / 2, 8);
        }
        badge_->raise();
    }
    void activate() {
        if (onActivated) onActivated();
    }

    TabBarItem item_;
    TabBarForm form_;
    bool selected_ = false;
    QPointer<QWidget> badge_;
    Tooltip* tooltip_ = nullptr;
};

TabBar::TabBar(std::vector<TabBarItem> items, TabBarForm form, QWidget* parent) : Themed(parent), form_(form) {
    auto* row = new QHBoxLayout(this);
    // One pixel stays free for the border line: above the buttons in the bottom form, below them
    // in the top form.
    row->setContentsMargins(form == TabBarForm::bottom ? QMargins(8, 1, 8, 0) : QMargins(0, 0, 0, 1));
    row->setSpacing(form == TabBarForm::bottom ? 0 : 4);
    for (auto& item : items) {
        // Taken before the push, so it equals the button's slot in buttons_; the callback keeps
        // its own copy.
        const int index = static_cast<int>(buttons_.size());
        auto* button = new TabBarButton(std::move(item), form, this);
        button->onActivated = [this, index] { emit tabActivated(index); };
        row->addWidget(button);
        buttons_.push_back(button);
    }
    // Takes up the spare width, so the tabs stay together at the start.
    if (form == TabBarForm::top) row->addStretch();
    setCurrentIndex(0);
}

void TabBar::setCurrentIndex(int index) {
    // With no tabs the upper bound below would be -1, and std::clamp needs its bounds in order.
    if (buttons_.empty()) return;
    // Out-of-range values go to the nearest tab: with three tabs, 7 selects index 2. No signal is
    // emitted.
    current_ = std::clamp(index, 0, count() - 1);
    for (int i = 0; i < count(); ++i) buttons_[i]->setSelected(i == current_);
}

void TabBar::setBadge(int index, QWidget* badge) {
    if (index < 0 || index >= count()) {
        // The bar owns the badge even when no tab has this index, so it is deleted rather than
        // leaked.
        delete badge;
        return;
    }
    buttons_[index]->setBadge(badge);
}

QWidget* TabBar::badge(int index) const { return index < 0 || index >= count() ? nullptr : buttons_[index]->badge(); }

QWidget* TabBar::tabButton(int index) const { return index < 0 || index >= count() ? nullptr : buttons_[index]; }

Tooltip* TabBar::tooltip(int index) const { return index < 0 || index >= count() ? nullptr : buttons_[index]->tooltip(); }

QSize TabBar::sizeHint() const {
    // The extra pixel is the border line: 61 px for the bottom form, 45 for the top.
    return {QWidget::sizeHint().width(), (form_ == TabBarForm::bottom ? kBottomHeight : kTopHeight) + 1};
}

void TabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Theme& theme = this->theme();
    if (form_ == TabBarForm::bottom) {
        painter.fillRect(rect(), theme.colors.background);
        painter.fillRect(QRect(0, 0, width(), 1), theme.colors.border);
    } else {
        // The top form fills no background, so whatever lies behind the bar shows through.
        painter.fillRect(QRect(0, height() - 1, width(), 1), theme.colors.border);
    }
}

}  // namespace platform::ui
