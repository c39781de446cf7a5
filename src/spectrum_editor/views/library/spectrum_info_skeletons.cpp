/*
 * Builds loading placeholders whose proportions come from SpectrumCoverPreview, so they match the
 * real cover frame. One reuses the preview itself with a bar in the image's place; the other
 * stacks bars under real labels, with or without a scroll area.
 */
#include "spectrum_editor/views/library/spectrum_info_skeletons.h"

#include "app/shared_views/bare_column.h"
#include "app/shared_views/skeletons.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"

namespace spectrum_editor::views::library {

namespace ui = platform::ui;
using app::shared_views::SkeletonBar;
using app::shared_views::SkeletonLine;

namespace {

// A bar that takes whatever box the cover frame gives it.
SkeletonBar* frameFillingBar() {
    auto* bar = new SkeletonBar(std::nullopt, 0, SpectrumCoverPreview::kRadius);
    bar->setObjectName(QString::fromLatin1(SpectrumHeaderImageSkeleton::kKey));
    // The preview sizes its image with setGeometry(), which a widget's minimum and maximum size
    // restrict, so both limits are opened here.
    bar->setMinimumSize(0, 0);
    bar->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return bar;
}

}  // namespace

// The bar is passed as the image, so the preview builds no empty box and the empty key goes
// unused.
SpectrumHeaderImageSkeleton::SpectrumHeaderImageSkeleton(QWidget* parent)
    : SpectrumCoverPreview(frameFillingBar(), nullptr, nullptr, QString(), parent) {
    setObjectName(QStringLiteral("spectrum-header-image-skeleton-frame"));
}

SpectrumInfoFields::SpectrumInfoFields(bool scrollable, QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromLatin1(kKey));
    auto* fields = new QWidget;
    auto* column = app::shared_views::bareColumn(fields, 8);
    // The header image at 0.9 of the widest form.
    const QSizeF image = SpectrumCoverPreview::frameSizeFor(SpectrumCoverPreview::kMaxWidth);
    // A width of 520 gives a bar of 468 by 263.25.
    column->addWidget(new SkeletonBar(image.width(), image.height(), SpectrumCoverPreview::kRadius));
    column->addWidget(new ui::Label(QStringLiteral("题谱名称"), ui::TextRole::label));
    column->addWidget(new SkeletonLine(220, 14));
    column->addWidget(new ui::Label(QStringLiteral("题谱描述"), ui::TextRole::label));
    column->addWidget(new SkeletonBar(std::nullopt, 180, 6));
    column->addStretch(1);
    auto* outer = app::shared_views::bareColumn(this);
    if (!scrollable) {
        outer->addWidget(fields);
        return;
    }
    auto* scroll = new ui::ScrollArea;
    // The fields follow the viewport's width, which matters because the horizontal scroll bar is
    // off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(fields);
    outer->addWidget(scroll);
}

}  // namespace spectrum_editor::views::library
