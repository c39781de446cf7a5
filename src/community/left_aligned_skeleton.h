#pragma once

#include "app/shared_views/skeletons.h"

#include <QHBoxLayout>
#include <QWidget>

namespace community {

// A skeleton block of a fixed size at the start of a stretching row: what a
// tile's title or subtitle slot holds while its text loads, so that the row
// does not spread its fixed parts apart.
inline QWidget* leftAlignedSkeleton(qreal width, qreal height, qreal radius) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new app::shared_views::SkeletonBar(width, height, radius));
    row->addStretch(1);
    holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return holder;
}

}  // namespace community
