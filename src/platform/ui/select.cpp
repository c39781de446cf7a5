/*
 * Paints a field with the chosen option's text and, on a click or key, builds a popup with one row
 * per option. The popup is rebuilt from options_ at each opening, so changed options or a changed
 * value show up the next time it opens. Releasing the mouse on a row calls choose(), which stores
 * the value, hides the popup and emits chosen.
 */
#include "platform/ui/select.h"

#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/popover.h"
#include "platform/ui/scroll_area.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace platform::ui {

namespace {
constexpr int kHeight = 36;
constexpr int kPaddingX = 12;
constexpr int kRowHeight = 34;
constexpr int kCheckSize = 16;

// A row of the popup: the option's view, pressed to choose.
class SelectRow : public Themed<QWidget> {
public:
    SelectRow(QWidget* content, bool selected, std::function<void()> onPress)
        : selected_(selected), onPress_(std::move(onPress)) {
        auto* layout = new QVBoxLayout(this);
        // Room at the end for the chosen option's check mark.
        layout->setContentsMargins(kPaddingX, 0, kPaddingX + kCheckSize + 4, 0);
        layout->addWidget(content);
        // The option's view lets the mouse through, so hover and clicks reach the row whatever
        // widget the caller supplied.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedHeight(kRowHeight);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the row when the pointer enters or leaves, which the underMouse() test
        // in paintEvent() relies on.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!selected_ && !underMouse()) return;
        QPainter painter(this);
        painter.fillRect(rect(), theme().colors.accent);
        if (selected_) {
            // The mark starts 12 + 16 = 28 pixels from the right edge; the layout keeps 32 free,
            // leaving 4 between content and mark.
            paintIcon(painter, QRectF(width() - kPaddingX - kCheckSize, (height() - kCheckSize) / 2.0, kCheckSize, kCheckSize),
                      icons::check, theme().colors.accentForeground);
        }
    }

public:
    [[nodiscard]] bool isChosen() const { return selected_; }

private:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Letting go outside the row chooses nothing, so a press can still be called off.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onPress_();
    }

    bool selected_;
    std::function<void()> onPress_;
};
}  // namespace

Select::Select(QWidget* parent) : Themed<QWidget>(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(kHeight);
}

void Select::setHint(const QString& hint) {
    hint_ = hint;
    update();
}

void Select::setOptions(std::vector<Option> options, OptionView view) {
    options_ = std::move(options);
    view_ = std::move(view);
    update();
}

void Select::setValue(const QVariant& value) {
    value_ = value;
    update();
}

// With duplicate values the first option wins. An invalid or unknown value gives an empty text,
// for which paintEvent() shows the hint.
QString Select::shownText() const {
    for (const auto& option : options_)
        if (value_.isValid() && option.value == value_) return option.text;
    return {};
}

QSize Select::sizeHint() const { return {220, kHeight}; }

void Select::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& colors = theme().colors;
    QPainterPath path;
    // The half-pixel inset puts the one-pixel border on whole pixels and keeps it inside the
    // widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(path, colors.background);
    painter.setPen(QPen(hasFocus() ? colors.ring : colors.input, 1));
    painter.drawPath(path);
    const QString text = shownText();
    painter.setPen(text.isEmpty() ? colors.mutedForeground : colors.foreground);
    // The text ends 32 pixels from the right and the 18-pixel arrow begins at 30, so the two never
    // overlap.
    const QRect textRect = rect().adjusted(kPaddingX, 0, -kPaddingX - 20, 0);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text.isEmpty() ? hint_ : text, Qt::ElideRight, textRect.width()));
    paintIcon(painter, QRectF(width() - kPaddingX - 18, (height() - 18) / 2.0, 18, 18), QStringLiteral("expand_more"),
              colors.mutedForeground, 18);
}

void Select::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) open();
}

void Select::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Down) {
        open();
        return;
    }
    Themed<QWidget>::keyPressEvent(event);
}

bool Select::isOpen() const { return popover_ && popover_->controller()->isOpen(); }

void Select::open() {
    // The old popover is deleted later, from the event loop; popover_ points to the new one before
    // this method returns.
    if (popover_) popover_->deleteLater();
    // These are plain pointers into the old popup, so they must go along with it.
    rows_.clear();
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    for (const auto& option : options_) {
        QWidget* content = view_ ? view_(option) : new Label(option.text);
        // The row holds its own copy of the value, so it does not depend on options_ staying as it
        // is while the popup is open.
        auto* row = new SelectRow(content, value_.isValid() && option.value == value_,
                                  [this, value = option.value] { choose(value); });
        column->addWidget(row);
        rows_.push_back(row);
    }
    auto* scroll = new ScrollArea;
    scroll->setWidget(list);
    // The extra 8 is the column's margins, 4 above and 4 below. Five options need 5 * 34 + 8 =
    // 178; nine would need 314 and are held to the default limit of 300, with the rest reached by
    // scrolling.
    scroll->setFixedHeight(std::min(popupMaxHeight_, int(options_.size()) * kRowHeight + 8));
    popover_ = new Popover(this, scroll);
    // A field 220 wide passes 220 and 320; one 400 wide passes 400 for both.
    popover_->setWidthRange(width(), std::max(width(), 320));
    popover_->setGap(4);
    popover_->controller()->show();
}

void Select::choose(const QVariant& value) {
    // Stored before the signal, so a slot that reads value() gets the new choice. setValue() emits
    // nothing, which means chosen reports only picks from the popup.
    setValue(value);
    if (popover_) popover_->controller()->hide();
    emit chosen(value);
}

}  // namespace platform::ui
