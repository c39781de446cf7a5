/*
 * Builds the bar under the library's pages from a zero-based current index and a page count.
 * Without pages it holds just the add button; one page adds the position text and the order
 * button; from two pages on, arrows and page dots join them. The contents are fixed at
 * construction, so a page change needs a new bar. Clicks and the Return or Enter key call the
 * supplied actions directly, and those actions are expected to do the paging.
 */
#include "spectrum_editor/views/library/spectrum_library_bottom_bar.h"

#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/tooltip.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace spectrum_editor::views::library {

namespace {

constexpr int kDotWindow = 7;

// A page dot: 8 across for the current page, 6 otherwise, 8 padding round.
class SpectrumPageDot : public platform::ui::Themed<QWidget> {
public:
    // The index is zero-based in the object name and one-based in the accessible name: index 2 of
    // 9 is "spectrum_dot_2", read as "跳到第 3 页 / 共 9 页". The fixed box of 24 is larger than the
    // dot, and all of it takes clicks.
    SpectrumPageDot(int index, int count, bool current, std::function<void(int)> jump, QWidget* parent = nullptr)
        : Themed(parent), index_(index), current_(current), jump_(std::move(jump)) {
        setObjectName(QStringLiteral("spectrum_dot_%1").arg(index));
        setAccessibleName(QStringLiteral("跳到第 %1 页 / 共 %2 页").arg(index + 1).arg(count));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(24, 24);
    }
    [[nodiscard]] bool isCurrent() const { return current_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(current_ ? theme().colors.foreground : theme().colors.mutedForeground);
        const qreal diameter = current_ ? 8 : 6;
        // drawEllipse() takes radii, hence the halves. The centre comes from QRectF because
        // QRect::center() works in whole pixels and would give 11 instead of 12 in a box of 24,
        // setting the dot off centre.
        painter.drawEllipse(QRectF(rect()).center(), diameter / 2, diameter / 2);
        if (hasFocus()) platform::ui::paintFocusRing(painter, QRectF(rect()).adjusted(2, 2, -2, -2), 10, theme());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Letting go outside the dot cancels the click. jump_ is called without a check, so it
        // must not be empty.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) jump_(index_);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            jump_(index_);
            return;
        }
        // The base class ignores other keys, which lets them travel on to the parent widget.
        QWidget::keyPressEvent(event);
    }

private:
    int index_;
    bool current_;
    std::function<void(int)> jump_;
};

// A small faded dot that says more pages lie beyond the window.
class SpectrumPageOverflowDot : public platform::ui::Themed<QWidget> {
public:
    explicit SpectrumPageOverflowDot(const QString& key, QWidget* parent = nullptr) : Themed(parent) {
        setObjectName(key);
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(platform::ui::withOpacity(theme().colors.mutedForeground, 0.5));
        painter.drawEllipse(QRectF(rect()).center(), 2, 2);
    }
};

// Installs the row as the owner's layout, so the owner must not have one yet.
QHBoxLayout* centredRow(QWidget* owner, const QMargins& margins) {
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(margins);
    row->setSpacing(0);
    row->setAlignment(Qt::AlignCenter);
    return row;
}

}  // namespace

// The options are moved into options_ first, and the body reads only that copy. Without an action
// the button is disabled, takes no focus and keeps the plain arrow cursor; paintEvent() fades its
// icon to match.
BottomToolbarIconButton::BottomToolbarIconButton(Options options, QWidget* parent)
    : Themed(parent), options_(std::move(options)) {
    setObjectName(options_.key);
    setAccessibleName(options_.label);
    setEnabled(hasAction());
    setFocusPolicy(hasAction() ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(hasAction() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (options_.showTooltip) new platform::ui::Tooltip(this, options_.label);
}

QSize BottomToolbarIconButton::sizeHint() const {
    // Leaves 4 around the icon on each side: an icon of 20 gives a button of 28.
    const int side = int(options_.iconSize) + 8;
    return {side, side};
}

void BottomToolbarIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor muted = theme().colors.mutedForeground;
    const QColor color = hasAction() ? muted : platform::ui::withOpacity(muted, 0.4);
    // Pressed, the content shrinks to 0.88 of its size.
    const qreal size = options_.iconSize * (pressed_ ? 0.88 : 1.0);
    // A mirrored icon is flipped only in a right-to-left layout, where "previous" has to point the
    // other way.
    platform::ui::paintIcon(painter, QRectF(rect()), options_.icon, color, size,
                            options_.mirrored && layoutDirection() == Qt::RightToLeft);
    if (hasFocus()) platform::ui::paintFocusRing(painter, QRectF(rect()).adjusted(1, 1, -1, -1), 6, theme());
}

void BottomToolbarIconButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !hasAction()) return;
    pressed_ = true;
    update();
}

void BottomToolbarIconButton::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left press on a button with an action sets pressed_, so a release without such a
    // press does nothing.
    if (!pressed_) return;
    pressed_ = false;
    update();
    // The action comes last: the pressed look is already reset, and no member is used after a call
    // that may replace the whole bar. A release outside the button just restores the look.
    if (rect().contains(event->position().toPoint()) && hasAction()) options_.action();
}

void BottomToolbarIconButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && hasAction()) {
        options_.action();
        return;
    }
    QWidget::keyPressEvent(event);
}

BottomToolbarIconButton* makeAddSpectrumButton(const QString& key, std::function<void()> action, bool showTooltip) {
    // Designated initializers must follow the order in which Options declares its fields, so keep
    // this order when adding one.
    return new BottomToolbarIconButton({.key = key,
                                        .action = std::move(action),
                                        .label = QString::fromUtf8(kAddSpectrumText),
                                        .showTooltip = showTooltip,
                                        .icon = QStringLiteral("add"),
                                        .iconSize = 20});
}

int pageDotWindowStart(int currentIndex, int pageCount) {
    // Subtracting 3 puts the current page in the middle of the seven dots, and the clamp holds the
    // window inside the pages. With 20 pages, index 10 starts at 7, index 1 at 0 and index 19 at
    // 13. The inner max keeps the upper bound from going negative with fewer than seven pages,
    // since std::clamp needs its bounds in order.
    return std::clamp(currentIndex - 3, 0, std::max(0, pageCount - kDotWindow));
}

SpectrumPageDots::SpectrumPageDots(int currentIndex, int pageCount, std::function<void(int)> jump, QWidget* parent)
    : Themed(parent) {
    auto* row = centredRow(this, {});
    // Up to seven pages all get a dot and need no overflow marks; zero pages leave the row empty.
    if (pageCount <= kDotWindow) {
        for (int page = 0; page < pageCount; ++page) row->addWidget(new SpectrumPageDot(page, pageCount, page == currentIndex, jump));
        return;
    }
    const int first = pageDotWindowStart(currentIndex, pageCount);
    const int last = first + kDotWindow - 1;
    // An overflow dot appears only on a side with hidden pages. Of 20 pages, index 10 shows 7 to
    // 13 with a mark on both sides, while index 2 shows 0 to 6 with a mark on the right alone.
    if (first > 0) row->addWidget(new SpectrumPageOverflowDot(QStringLiteral("bottom_toolbar_overflow_dot_left")));
    for (int page = first; page <= last; ++page) row->addWidget(new SpectrumPageDot(page, pageCount, page == currentIndex, jump));
    if (last < pageCount - 1) row->addWidget(new SpectrumPageOverflowDot(QStringLiteral("bottom_toolbar_overflow_dot_right")));
}

SpectrumLibraryBottomBar::SpectrumLibraryBottomBar(int currentIndex, int pageCount, SpectrumLibraryBarActions actions,
                                                   QWidget* parent)
    : Themed(parent) {
    auto* row = centredRow(this, {4, 6, 4, 6});
    // Labels are decoded as UTF-8 because they hold Chinese text, whereas keys and icon names are
    // plain ASCII. Tooltip and icon size stay at the defaults of Options.
    const auto barButton = [](const char* key, const char* label, const char* icon, std::function<void()> action,
                              bool mirrored = false) {
        return new BottomToolbarIconButton({.key = QString::fromLatin1(key),
                                            .action = std::move(action),
                                            .label = QString::fromUtf8(label),
                                            .icon = QString::fromLatin1(icon),
                                            .mirrored = mirrored});
    };
    const bool paged = pageCount > 1;
    if (paged) {
        // The bar does not compare the index with the first or last page; whether an arrow is
        // enabled follows from the action it is given.
        row->addWidget(barButton("bottom_toolbar_prev_button", "上一页题谱", "chevron_left", actions.previous, true));
        row->addSpacing(4);
        row->addWidget(new SpectrumPageDots(currentIndex, pageCount, actions.jump));
        row->addSpacing(4);
    }
    auto* add = makeAddSpectrumButton(QStringLiteral("bottom_toolbar_add_button"), actions.add, true);
    // With no page the add button is the empty state's business.
    if (pageCount == 0) add->setAccessibleName(QString());
    row->addWidget(add);
    if (paged) {
        row->addSpacing(4);
        row->addWidget(barButton("bottom_toolbar_next_button", "下一页题谱", "chevron_right", actions.next, true));
    }
    // With no pages there is nothing to order, and the position text would read "1/0" for index 0.
    if (pageCount > 0) {
        row->addSpacing(12);
        auto* dot = new platform::ui::Label(QStringLiteral("·"), platform::ui::TextRole::bodyMedium,
                                            platform::ui::ColorRole::mutedForeground);
        dot->setObjectName(QStringLiteral("bottom_toolbar_separator_dot"));
        dot->setAccessibleName(QString());
        row->addWidget(dot);
        row->addSpacing(12);
        auto* indicator = new platform::ui::Label(QStringLiteral("%1/%2").arg(currentIndex + 1).arg(pageCount),
                                                  platform::ui::TextRole::bodySmall,
                                                  platform::ui::ColorRole::mutedForeground);
        indicator->setObjectName(QStringLiteral("bottom_toolbar_indicator_text"));
        // Spells out the short text for screen readers: index 2 of 9 shows "3/9" and is read as
        // "当前第 3 页，共 9 页".
        indicator->setAccessibleName(QStringLiteral("当前第 %1 页，共 %2 页").arg(currentIndex + 1).arg(pageCount));
        row->addWidget(indicator);
        row->addSpacing(8);
        row->addWidget(barButton("bottom_toolbar_manage_order_button", "管理题谱顺序", "format_list_numbered",
                                 actions.manageOrder));
    }
}

}  // namespace spectrum_editor::views::library
