/*
 * Draws one issue as a custom-painted button and runs a callback when it is clicked. Whether the
 * row can be located is settled once in the constructor, and that flag then drives focus, mouse
 * handling, colours, the trailing chevron and the room left for the label. Measuring and painting
 * share labelRect and kTextFlags, so the text wraps the same way in both.
 */
#include "content/toolbar/pending_issue_row.h"

#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/theme.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace content::toolbar {

namespace {
constexpr qsizetype kSemanticsCut = 120;
constexpr qreal kIcon = 14;
constexpr qreal kGap = 8;
constexpr qreal kInset = 4;
constexpr int kTextFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter;
}  // namespace

QString issueSemanticsLabel(const QString& label) {
    QString shown = label;
    if (label.size() > kSemanticsCut) {
        qsizetype cut = kSemanticsCut;
        // With a surrogate pair at indexes 119 and 120 the cut moves from 120 to 119, so the whole
        // pair is dropped.
        if (label.at(cut - 1).isHighSurrogate() && label.at(cut).isLowSurrogate()) --cut;
        shown = label.left(cut) + QStringLiteral("…");
    }
    return QStringLiteral("前往待补充位置，") + shown;
}

// canLocate is asked only here, and an empty function counts as not locatable; a later change in
// its answer does not reach the row.
PendingIssueRow::PendingIssueRow(QString label, std::function<bool()> canLocate, std::function<void()> onLocate,
                                 QWidget* parent)
    : Themed<QAbstractButton>(parent),
      label_(std::move(label)),
      onLocate_(std::move(onLocate)),
      locatable_(canLocate && canLocate()) {
    setText(label_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (locatable_) {
        setAccessibleName(issueSemanticsLabel(label_));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (onLocate_) onLocate_();
        });
    } else {
        setAccessibleName(label_);
        setFocusPolicy(Qt::NoFocus);
        // Mouse events pass to the widget beneath, so the row can be neither hovered nor clicked.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

// The height is left at 0 for the caller to set. At width 320 the label gets 276 when locatable
// (22 taken on each side) and 298 otherwise; the minimum of 1 keeps very narrow rows from a
// negative width.
QRectF PendingIssueRow::labelRect(int width) const {
    const qreal left = kIcon + kGap;
    const qreal right = locatable_ ? kGap + kIcon : 0;
    return QRectF(left, kInset, std::max<qreal>(width - left - right, 1), 0);
}

// The 10000 leaves the wrapped text room to grow downwards. A text 30 high gives 38 with both
// insets, and a text lower than the icon still gives 22.
int PendingIssueRow::heightForWidth(int width) const {
    const QRectF area = labelRect(width);
    const QRectF text = QFontMetricsF(font()).boundingRect(QRectF(0, 0, area.width(), 10000), kTextFlags, label_);
    return int(std::ceil(std::max(text.height(), kIcon) + 2 * kInset));
}

QSize PendingIssueRow::sizeHint() const { return {320, heightForWidth(320)}; }

void PendingIssueRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& colors = theme().colors;
    if (locatable_ && (hovered_ || isDown()))
        painter.fillRect(rect(), platform::ui::withOpacity(colors.secondary, 0.8));
    const QColor text = locatable_ ? colors.foreground : colors.mutedForeground;
    const qreal middle = height() / 2.0;
    platform::ui::paintIcon(painter, QRectF(0, middle - kIcon / 2, kIcon, kIcon), QStringLiteral("error_outline"),
                            colors.destructive, kIcon);
    QRectF area = labelRect(width());
    area.setTop(kInset);
    area.setBottom(height() - kInset);
    painter.setPen(text);
    painter.drawText(area, kTextFlags, label_);
    if (locatable_)
        platform::ui::paintIcon(painter, QRectF(width() - kIcon, middle - kIcon / 2, kIcon, kIcon),
                                QStringLiteral("chevron_right"), colors.mutedForeground, kIcon);
    if (hasFocus()) platform::ui::paintFocusRing(painter, QRectF(rect()), 6, theme());
}

// click() emits clicked, so Enter takes the same path as the mouse; other keys, such as Space, go
// to the base class.
void PendingIssueRow::keyPressEvent(QKeyEvent* event) {
    if (locatable_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        click();
        return;
    }
    Themed<QAbstractButton>::keyPressEvent(event);
}

void PendingIssueRow::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void PendingIssueRow::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

}  // namespace content::toolbar
