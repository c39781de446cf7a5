#pragma once

#include <QWidget>

namespace library::pages {

// The metadata errata dialog while it loads: a 360 × 180 box keyed
// "published-metadata-errata-skeleton" with a cover bar, a title line and
// three description lines.
class PublishedMetadataErrataSkeleton : public QWidget {
    Q_OBJECT

public:
    explicit PublishedMetadataErrataSkeleton(QWidget* parent = nullptr);
};

}  // namespace library::pages
