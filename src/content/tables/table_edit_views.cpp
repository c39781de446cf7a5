/*
 * Builds the widgets around the editable table and arranges them in the dialog. Toolbar groups go
 * into a strip that scrolls sideways, and the table goes into a canvas of two nested scroll areas,
 * one per direction. The surface stacks a height-limited header, holding caption, notices and
 * toolbar, over that canvas, and frameTableDialog puts the surface into the dialog with its save
 * and cancel buttons. Event filters keep the fixed heights of the sideways scroll areas in step
 * with their contents and report width changes of the canvas.
 */
#include "content/tables/table_edit_views.h"

#include "content/embeds/table_embed_routing.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"
#include "platform/ui/theme_lookup.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace content::tables {

namespace {

// Strip width in pixels below which the scroll hint shows: 479 shows it, 480 doesn't.
constexpr int kToolbarHintWidth = 480;
// The wide-table hint needs more columns than this, so it first shows at six.
constexpr int kWideColumns = 5;
// The header gets this share of the surface's inner height, but no more than kHeaderCap.
constexpr double kHeaderShare = 0.45;
constexpr int kHeaderCap = 240;
constexpr int kSurfacePadding = 12;

// QScrollArea fills the widget it is given; these show the surface under them.
void setScrolledWidget(QScrollArea* area, QWidget* widget) {
    area->setWidget(widget);
    // Must come after setWidget, which turns the fill on.
    widget->setAutoFillBackground(false);
}

QScrollArea* bareScroll(const QString& key, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setObjectName(key);
    area->setFrameShape(QFrame::NoFrame);
    area->setAutoFillBackground(false);
    // The viewport is a widget of its own with its own fill, so clearing the flag on the area
    // alone would still hide the surface.
    area->viewport()->setAutoFillBackground(false);
    return area;
}

}  // namespace

QLabel* tableMutedNote(const QString& text, const QString& key, QWidget* parent) {
    auto* label = new platform::ui::Label(text, platform::ui::TextRole::bodySmall, platform::ui::ColorRole::mutedForeground, parent);
    // The font is copied and only made italic, so the size that came with the text role is kept.
    QFont font = label->font();
    font.setItalic(true);
    label->setFont(font);
    label->setWordWrap(true);
    label->setObjectName(key);
    return label;
}

// The group is created without a parent and takes over the items through its layout; the group
// itself gets a parent when the strip lays it out.
QWidget* tableEditToolbarGroup(const QString& label, const QString& key, const std::vector<QWidget*>& items) {
    auto* group = new QWidget;
    group->setObjectName(key);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* title = new platform::ui::Label(label, platform::ui::TextRole::label, platform::ui::ColorRole::mutedForeground);
    title->setWeight(600);
    row->addWidget(title, 0, Qt::AlignVCenter);
    for (auto* item : items) row->addWidget(item, 0, Qt::AlignVCenter);
    // A fixed policy keeps the group at its size hint, so a narrow strip scrolls instead of
    // squeezing the buttons.
    group->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return group;
}

TableEditToolbarStrip::TableEditToolbarStrip(const std::vector<QWidget*>& groups, QWidget* parent)
    : QWidget(parent), scroll_(bareScroll(QStringLiteral("table-edit-toolbar"), this)),
      hint_(tableMutedNote(QStringLiteral("工具条可横滑"), QStringLiteral("table-edit-toolbar-scroll-hint"), this)) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    for (auto* group : groups) row->addWidget(group, 0, Qt::AlignVCenter);
    // On a wide strip the spare room goes to the right end and the groups stay together at the
    // left.
    row->addStretch(1);
    setScrolledWidget(scroll_, line);
    // The line widens to fill the viewport but doesn't shrink below its minimum width; past that
    // point it scrolls.
    scroll_->setWidgetResizable(true);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is kept visible so that the height fitLine reserves for it is right at every width.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    line->installEventFilter(this);
    // Needs the line to be set as the scrolled widget already, since fitLine reads it from
    // scroll_.
    fitLine();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(scroll_);
    column->addWidget(hint_);
    hint_->hide();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The line takes the least height its groups need at their width (a hint
// may wrap to two lines), plus the scroll bar.
void TableEditToolbarStrip::fitLine() {
    QWidget* line = scroll_->widget();
    const int width = line->sizeHint().width();
    const int height = line->hasHeightForWidth() ? line->heightForWidth(width) : line->sizeHint().height();
    // The larger of the two heights wins: with 40 for the width, a hint of 32 and a bar of 14, the
    // area becomes 54 high.
    scroll_->setFixedHeight(std::max(height, line->sizeHint().height()) + scroll_->horizontalScrollBar()->sizeHint().height());
}

bool TableEditToolbarStrip::eventFilter(QObject* watched, QEvent* event) {
    // A group that changes its size hint makes the layout post this event to the line, and the
    // strip's height is then worked out again.
    if (watched == scroll_->widget() && event->type() == QEvent::LayoutRequest) fitLine();
    return QWidget::eventFilter(watched, event);
}

// Only the width is tested, so the height that the hint adds when it appears can't switch it off
// again.
void TableEditToolbarStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    hint_->setVisible(width() < kToolbarHintWidth);
}

// The vertical area holds a box, the box holds the horizontal area, and that holds the content.
// The horizontal area starts without a parent and gets one from the box's layout.
TableEditScrollCanvas::TableEditScrollCanvas(QWidget* content, QWidget* parent)
    : QWidget(parent),
      wideHint_(tableMutedNote(QStringLiteral("表格较宽，可横向滚动"), QStringLiteral("table-edit-wide-table-hint"), this)),
      vertical_(bareScroll(QStringLiteral("table-edit-vertical-scroll"), this)),
      horizontal_(bareScroll(QStringLiteral("table-edit-horizontal-scroll"), nullptr)), content_(content) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("table-edit-scroll-canvas"));
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(0, 0, 0, 0);
    boxColumn->addWidget(horizontal_, 0, Qt::AlignTop);
    // Takes the height left under a short table, so the horizontal area stays at the top.
    boxColumn->addStretch(1);
    // The content keeps the size it gives itself; a table wider than the view is scrolled, not
    // squeezed.
    horizontal_->setWidgetResizable(false);
    horizontal_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontal_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setScrolledWidget(horizontal_, content_);
    content_->installEventFilter(this);
    // The viewport is watched instead of the canvas because its width already leaves out the
    // vertical scroll bar.
    vertical_->viewport()->installEventFilter(this);
    vertical_->setWidgetResizable(true);
    vertical_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setScrolledWidget(vertical_, box);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(wideHint_);
    column->addWidget(vertical_, 1);
    wideHint_->hide();
    // Sets a first height without waiting for the content's next resize or layout event.
    fitContent();
}

void TableEditScrollCanvas::setColumnCount(int columns) { wideHint_->setVisible(columns > kWideColumns); }

bool TableEditScrollCanvas::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) fitContent();
    if (watched == vertical_->viewport() && event->type() == QEvent::Resize && onWidthChanged_) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        // Changes of height alone are not passed on: 600x400 to 600x300 is silent, while a drop
        // from 600 to 585 wide calls back with 585. A width of zero is skipped too.
        if (resize->size().width() != resize->oldSize().width() && resize->size().width() > 0)
            onWidthChanged_(resize->size().width());
    }
    return QWidget::eventFilter(watched, event);
}

// The sideways view is exactly as high as its content and its bar, so only
// the outer view scrolls vertically.
void TableEditScrollCanvas::fitContent() {
    horizontal_->setFixedHeight(content_->height() + horizontal_->horizontalScrollBar()->sizeHint().height());
}

// The structure error and the two notices may be null; caption, toolbar and canvas are added
// without a test and must be given.
TableEditSurface::TableEditSurface(Parts parts, QSize size, QWidget* parent)
    : QWidget(parent), header_(bareScroll(QStringLiteral("table-edit-header-scroll"), this)) {
    setObjectName(QStringLiteral("table-edit-surface"));
    auto* headerBox = new QWidget;
    auto* head = new QVBoxLayout(headerBox);
    head->setContentsMargins(0, 0, 0, 0);
    // The gaps are added by hand next to each part, so a part that is null leaves no gap behind.
    head->setSpacing(0);
    head->addWidget(parts.caption);
    if (parts.structureError) {
        head->addSpacing(6);
        head->addWidget(parts.structureError);
    }
    if (parts.contentNotice) {
        head->addSpacing(8);
        head->addWidget(parts.contentNotice);
    }
    head->addSpacing(12);
    head->addWidget(parts.toolbar);
    if (parts.styleNotice) {
        head->addSpacing(8);
        head->addWidget(parts.styleNotice);
    }
    setScrolledWidget(header_, headerBox);
    header_->setWidgetResizable(true);
    header_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // For a height of 500 the inner height is 476 and the header may take 214; for 700 the share
    // would be 304, so the cap of 240 applies.
    const int inner = size.height() - 2 * kSurfacePadding;
    header_->setMaximumHeight(std::min(int(kHeaderShare * inner), kHeaderCap));
    // The header takes no more than its size hint, and the canvas, added with stretch 1, gets the
    // rest.
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSurfacePadding, kSurfacePadding, kSurfacePadding, kSurfacePadding);
    column->setSpacing(12);
    column->addWidget(header_);
    column->addWidget(parts.canvas, 1);
    setFixedSize(size);
}

void TableEditSurface::paintEvent(QPaintEvent*) {
    // The theme is looked up on every paint, so a changed palette takes effect with the next one.
    const auto theme = platform::ui::themeForPalette(palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(platform::ui::withOpacity(theme->colors.border, 0.28), 1));
    painter.setBrush(platform::ui::withOpacity(theme->colors.muted, 0.06));
    // A pen one pixel wide is centred on its path; moving the path in by half a pixel keeps the
    // whole border inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// The save button only runs onSave and doesn't close the dialog here, while cancel closes it with
// the cancelled result. The save button is returned so that the caller can reach it.
QWidget* frameTableDialog(platform::ui::Dialog& dialog, QWidget* titleAction, QWidget* surface, int width,
                          std::function<void()> onSave) {
    using platform::ui::Button;
    using platform::ui::ButtonVariant;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (titleAction) {
        // The title line: the kit's title filling it, then the action.
        auto* title = dialog.titleLabel();
        // The label leaves the dialog's own layout before it joins the new line, so that it
        // belongs to one layout at a time.
        dialog.layout()->removeWidget(title);
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        line->addWidget(title, 1);
        line->addWidget(titleAction, 0, Qt::AlignVCenter);
        column->addLayout(line);
    }
    column->addWidget(surface);
    dialog.setBody(body);
    dialog.setMaxWidth(width);
    // Keeps the minimum from exceeding the maximum: a width of 240 gives a minimum of 240, and 600
    // gives 280.
    dialog.setMinimumWidth(std::min(280, width));
    auto* save = new Button(QStringLiteral("保存"), ButtonVariant::primary);
    save->setObjectName(QStringLiteral("table-edit-save"));
    QObject::connect(save, &QAbstractButton::clicked, &dialog, std::move(onSave));
    auto* cancel = new Button(QStringLiteral("取消"), ButtonVariant::outline);
    cancel->setObjectName(QStringLiteral("table-edit-cancel"));
    // The dialog is also the context object, so the connection ends with it and the captured
    // reference isn't used afterwards.
    QObject::connect(cancel, &QAbstractButton::clicked, &dialog, [&dialog] {
        platform::ui::closeModalOf(&dialog, int(content::embeds::TableEditDialogResult::cancelled));
    });
    dialog.addAction(save);
    dialog.addAction(cancel);
    return save;
}

}  // namespace content::tables
