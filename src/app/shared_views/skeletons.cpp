/*
 * Draws the grey shapes that stand in for content while it loads. SkeletonBar does the painting of
 * the shapes, and the other classes arrange bars and lines into rows, lists, cards and tiles. Most
 * leave the placing to layouts. The spectrum card and grid place their children in resizeEvent
 * instead, and there heightForWidth has to use the same arithmetic, or the shapes would not fit
 * the height that was asked for.
 */
#include "app/shared_views/skeletons.h"

#include "app/shared_views/bare_column.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/surface.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace app::shared_views {

namespace {

// A placeholder is as tall as its shapes: extra height must not open its
// gaps.
void keepNaturalHeight(QWidget* host) { host->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum); }


// A square mark, a gap and a line that takes exactly what remains.
void fillMarkAndLine(QHBoxLayout* row) {
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new SkeletonBar(20, 20, 4), 0, Qt::AlignVCenter);
    // The stretch of 1 gives the line the rest: in a row 300 wide holding just these two, 300 - 20
    // - 12 = 268.
    row->addWidget(new SkeletonLine(std::nullopt, 14), 1, Qt::AlignVCenter);
}

// The fixed list placeholders (the seat grants' two, the merge dialog's,
// the trash list's) differ only in their key, length and spacing.
void buildFixedList(QWidget* host, const QString& key, int rows = 4, int spacing = 10) {
    host->setObjectName(key);
    keepNaturalHeight(host);
    auto* column = bareColumn(host, spacing);
    for (int i = 0; i < rows; ++i) {
        auto* row = new QWidget(host);
        // The rows are named from the key and a count from 0, such as
        // "recycle-bin-skeleton-row-0".
        row->setObjectName(key + QStringLiteral("-row-") + QString::number(i));
        fillMarkAndLine(new QHBoxLayout(row));
        column->addWidget(row);
    }
}

}  // namespace

// A given width is fixed, while none lets the bar grow with its layout. The height is fixed either
// way, so a subclass or host that wants another height must lift the limits itself.
SkeletonBar::SkeletonBar(std::optional<qreal> width, qreal height, qreal radius, QWidget* parent)
    : Themed<QWidget>(parent), width_(width), height_(height), radius_(radius) {
    setFixedHeight(qRound(height));
    if (width) {
        setFixedWidth(qRound(*width));
    } else {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumWidth(0);
    }
}

QSize SkeletonBar::sizeHint() const { return {qRound(width_.value_or(0)), qRound(height_)}; }

void SkeletonBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The colour is read at each paint, so a repaint after a theme change needs no stored brush to
    // be updated.
    painter.setBrush(theme().colors.muted);
    painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
}

SkeletonRow::SkeletonRow(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    fillMarkAndLine(row);
    // Comes third in the row just filled and has no stretch, so the line before it gives way to
    // it.
    row->addWidget(new SkeletonLine(56, 12), 0, Qt::AlignVCenter);
}

SkeletonRows::SkeletonRows(const QString& key, const QString& rowKeyPrefix, int rowCount, int rowSpacing,
                           std::optional<QMargins> inset, QWidget* parent)
    : QWidget(parent) {
    keepNaturalHeight(this);
    setObjectName(key);
    auto* column = bareColumn(this, rowSpacing);
    // An inset replaces the column's margins; without one they stay as bareColumn set them.
    if (inset) {
        column->setContentsMargins(*inset);
    }
    for (int i = 0; i < rowCount; ++i) {
        auto* row = new SkeletonRow(this);
        row->setObjectName(rowKeyPrefix + QStringLiteral("-row-") + QString::number(i));
        column->addWidget(row);
    }
}

// Each axis is decided by itself: an unbounded width with a height limit of 200 and a fallback of
// 320 x 180 gives 320 x 200.
QSizeF mediaPlaceholderSize(QSizeF maxSize, QSizeF fallback) {
    return {std::isfinite(maxSize.width()) ? maxSize.width() : fallback.width(),
            std::isfinite(maxSize.height()) ? maxSize.height() : fallback.height()};
}

MediaPlaceholderSkeleton::MediaPlaceholderSkeleton(qreal fallbackWidth, qreal fallbackHeight, QWidget* parent)
    : SkeletonBar(std::nullopt, fallbackHeight, 4, parent), fallback_(qRound(fallbackWidth), qRound(fallbackHeight)) {
    setObjectName(QStringLiteral("app-media-placeholder-skeleton"));
    // A box of its own takes what it is allowed; the fallback stands where
    // the space is unbounded (the size hint, in a scrolling column).
    setMinimumSize(0, 0);
    // SkeletonBar's constructor fixed the height by making minimum and maximum equal. Both have to
    // be opened again, or the expanding policy below could not change the height.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The shapes sit in an inner widget with a name of its own, so that the content can be found apart
// from the skeleton around it.
RichTextBodySkeleton::RichTextBodySkeleton(const QString& key, QWidget* parent) : QWidget(parent) {
    keepNaturalHeight(this);
    setObjectName(key);
    auto* outer = bareColumn(this, 0);
    auto* content = new QWidget(this);
    content->setObjectName(QString::fromLatin1(kRichTextBodySkeletonContentKey));
    auto* column = bareColumn(content, 12);
    column->addWidget(new SkeletonLine(96, 14));
    column->addWidget(new SkeletonBar(std::nullopt, 140, 6));
    outer->addWidget(content);
}

namespace {
constexpr int kCardGap = 8;
constexpr int kCardLineHeight = 14;
// Keeps the bar at 16:9, so a width of 160 gives a height of 90.
int cardBarHeight(int width) { return qRound(width * 9.0 / 16.0); }
}  // namespace

SpectrumCardSkeleton::SpectrumCardSkeleton(const QString& key, QWidget* parent)
    : QWidget(parent), bar_(new SkeletonBar(std::nullopt, 0, 8, this)), line_(new SkeletonLine(std::nullopt, 14, this)) {
    setObjectName(key);
    // Sized here from the card's width, not by a layout.
    bar_->setMinimumSize(0, 0);
    // The bar was made with a height of 0, which fixed it there. Qt holds setGeometry to the size
    // limits, so without this the bar would stay flat in resizeEvent.
    bar_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    line_->setMinimumSize(0, 0);
    line_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Layouts ask a widget without a layout of its own for heightForWidth only when its policy
    // carries this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// For a width of 160 this is 90 + 8 + 14 = 112. It must stay in step with resizeEvent, which
// places the same parts.
int SpectrumCardSkeleton::heightForWidth(int width) const { return cardBarHeight(width) + kCardGap + kCardLineHeight; }

QSize SpectrumCardSkeleton::sizeHint() const { return {160, heightForWidth(160)}; }

void SpectrumCardSkeleton::resizeEvent(QResizeEvent*) {
    const int w = width();
    bar_->setGeometry(0, 0, w, cardBarHeight(w));
    // At a width of 160 the line starts at 90 + 8 = 98 and is 112 wide.
    line_->setGeometry(0, cardBarHeight(w) + kCardGap, qRound(0.7 * w), kCardLineHeight);
}

SpectrumGridSkeleton::SpectrumGridSkeleton(std::optional<QMargins> inset, QWidget* parent)
    : QWidget(parent), inset_(inset.value_or(QMargins())) {
    setObjectName(QStringLiteral("app-spectrum-grid-skeleton"));
    // The cards' height follows their width, so the grid's does too; the
    // grid places them itself.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The height and placing code below counts on exactly four cards in two columns, and reads the
    // first for the height of all.
    for (int i = 0; i < 4; ++i) {
        cards_.push_back(
            new SpectrumCardSkeleton(QStringLiteral("app-spectrum-card-skeleton-") + QString::number(i), this));
    }
}

int SpectrumGridSkeleton::cardWidth(int width) const {
    // Integer division drops an odd pixel, so 301 pixels left for two cards give 150 each. A grid
    // narrower than its insets and gap gets 0, not a negative width.
    return std::max(0, (width - inset_.left() - inset_.right() - kGridGap) / 2);
}

int SpectrumGridSkeleton::heightForWidth(int width) const {
    // Two rows of cards with one gap between them, plus the insets; the cards are equally wide and
    // so equally tall.
    return inset_.top() + inset_.bottom() + 2 * cards_.front()->heightForWidth(cardWidth(width)) + kGridGap;
}

QSize SpectrumGridSkeleton::sizeHint() const { return {328, heightForWidth(328)}; }

void SpectrumGridSkeleton::resizeEvent(QResizeEvent*) {
    const int w = cardWidth(width());
    const int h = cards_.front()->heightForWidth(w);
    for (int i = 0; i < 4; ++i) {
        // The remainder picks the column and the quotient the row: card 2 goes to column 0 of row
        // 1, card 3 to column 1 of row 1.
        cards_[static_cast<std::size_t>(i)]->setGeometry(inset_.left() + (i % 2) * (w + kGridGap),
                                                         inset_.top() + (i / 2) * (h + kGridGap), w, h);
    }
}

// Uses a real list tile with lines in its title, subtitle and trailing places, so the spacing
// between them is the tile's own.
AccessRequestSkeletonTile::AccessRequestSkeletonTile(const QString& key, QWidget* parent) : QWidget(parent) {
    setObjectName(key);
    auto* column = bareColumn(this, 0);
    auto* tile = new platform::ui::ListTile();
    tile->setTitleWidget(new SkeletonLine(120, 16));
    auto* subtitle = new QWidget();
    auto* lines = bareColumn(subtitle, 4);
    lines->addWidget(new SkeletonLine(220, 12));
    lines->addWidget(new SkeletonLine(160, 12));
    tile->setSubtitleWidget(subtitle);
    tile->setTrailing(new SkeletonLine(80, 32));
    column->addWidget(tile);
}

namespace {
// A full-width rule in the middle of a 24 px band.
class SkeletonDivider : public platform::ui::Themed<QWidget> {
public:
    SkeletonDivider() { setFixedHeight(24); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // In the 24 px band the rule runs from 11.5 to 12.5, half a pixel to each side of the
        // middle.
        painter.fillRect(QRectF(0, height() / 2.0 - 0.5, width(), 1), theme().colors.border);
    }
};
}  // namespace

AccessRequestSkeleton::AccessRequestSkeleton(QWidget* parent) : QWidget(parent) {
    keepNaturalHeight(this);
    setObjectName(QStringLiteral("access-request-skeleton"));
    auto* column = bareColumn(this, 0);
    column->setContentsMargins(12, 12, 12, 12);
    for (int i = 0; i < 5; ++i) {
        // Dividers stand only between tiles, so five tiles get four.
        if (i > 0) {
            column->addWidget(new SkeletonDivider());
        }
        column->addWidget(new AccessRequestSkeletonTile(QStringLiteral("access-request-skeleton-tile-") +
                                                        QString::number(i)));
    }
}

SeatGrantPageSkeleton::SeatGrantPageSkeleton(QWidget* parent) : QWidget(parent) {
    keepNaturalHeight(this);
    setObjectName(QStringLiteral("seat-grant-dialog-skeleton"));
    auto* column = bareColumn(this, 12);
    // Each block is a short line above a full-width bar, 14 + 8 + 40 = 62 high, so two blocks with
    // their gap take 136.
    for (int i = 0; i < 2; ++i) {
        auto* block = new QWidget();
        auto* lines = bareColumn(block, 8);
        lines->addWidget(new SkeletonLine(48, 14));
        lines->addWidget(new SkeletonBar(std::nullopt, 40, 6));
        column->addWidget(block);
    }
}

MergeSpectrumsSkeleton::MergeSpectrumsSkeleton(QWidget* parent) : QWidget(parent) {
    // The defaults apply: four rows of 20 with three gaps of 10 make 110.
    buildFixedList(this, QStringLiteral("merge-spectrums-skeleton"));
}

RecycleBinSkeleton::RecycleBinSkeleton(QWidget* parent) : QWidget(parent) {
    // Five rows of 20 with four gaps of 12 make 148.
    buildFixedList(this, QStringLiteral("recycle-bin-skeleton"), 5, 12);
}

TodoListSkeletonRow::TodoListSkeletonRow(int index, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("todo-list-skeleton-row-") + QString::number(index));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Aligned to the top so that the mark stands beside the first line; centred, it would sit
    // between the two.
    row->addWidget(new SkeletonBar(20, 20, 4), 0, Qt::AlignTop);
    auto* lines = new QWidget(this);
    auto* column = bareColumn(lines, 6);
    column->addWidget(new SkeletonLine(std::nullopt, 14));
    column->addWidget(new SkeletonLine(280, 12));
    // The stretch gives the lines the width that the mark and the gap leave.
    row->addWidget(lines, 1);
}

TodoListSkeleton::TodoListSkeleton(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("todo-list-skeleton"));
    keepNaturalHeight(this);
    auto* column = bareColumn(this, 8);
    // A row is as tall as its two lines, 14 + 6 + 12 = 32, so five rows with four gaps of 8 take
    // 192.
    for (int i = 0; i < 5; ++i) column->addWidget(new TodoListSkeletonRow(i, this));
}

SeatGrantBankListSkeleton::SeatGrantBankListSkeleton(QWidget* parent) : QWidget(parent) {
    buildFixedList(this, QStringLiteral("seat-grant-fixed-bank-skeleton"));
}

// Differs from the bank list in the key alone, which also keeps the row names of the two lists
// apart.
SeatGrantViewerListSkeleton::SeatGrantViewerListSkeleton(QWidget* parent) : QWidget(parent) {
    buildFixedList(this, QStringLiteral("seat-grant-fixed-viewer-skeleton"));
}

}  // namespace app::shared_views
