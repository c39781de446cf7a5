/*
 * Lays out the loading placeholder once, in the constructor: bars from top to bottom in a box of
 * fixed size, with no state to update later.
 */
#include "library/pages/published_metadata_errata_skeleton.h"

#include "app/shared_views/skeletons.h"

#include <QVBoxLayout>

namespace library::pages {

PublishedMetadataErrataSkeleton::PublishedMetadataErrataSkeleton(QWidget* parent) : QWidget(parent) {
    using app::shared_views::SkeletonBar;
    using app::shared_views::SkeletonLine;
    setObjectName(QStringLiteral("published-metadata-errata-skeleton"));
    setFixedSize(360, 180);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SkeletonBar(std::nullopt, 80, 6));
    column->addSpacing(12);
    column->addWidget(new SkeletonLine(220, 14), 0, Qt::AlignLeft);
    column->addSpacing(10);
    // The gap comes before the second and third bars only, so three bars get two gaps of 6.
    for (int line = 0; line < 3; ++line) {
        if (line > 0) column->addSpacing(6);
        column->addWidget(new SkeletonBar(std::nullopt, 12, 6));
    }
    column->addStretch();
}

}  // namespace library::pages
