#pragma once

#include "spectrum_editor/views/library/spectrum_cover_preview.h"

#include <QWidget>

// What the spectrum's name, description and header image form shows while
// its values load.
namespace spectrum_editor::views::library {

// The header image's place, sized as the cover box, filled with a muted box
// keyed "spectrum-header-image-skeleton".
class SpectrumHeaderImageSkeleton : public SpectrumCoverPreview {
    Q_OBJECT

public:
    static constexpr auto kKey = "spectrum-header-image-skeleton";
    explicit SpectrumHeaderImageSkeleton(QWidget* parent = nullptr);
};

// The whole form's placeholder, keyed "edit-spectrum-view-skeleton": the
// header image at its widest, "题谱名称" over a short line, "题谱描述" over a
// 180 high box. Scrollable: the column scrolls vertically.
class SpectrumInfoFields : public QWidget {
    Q_OBJECT

public:
    static constexpr auto kKey = "edit-spectrum-view-skeleton";
    explicit SpectrumInfoFields(bool scrollable, QWidget* parent = nullptr);
};

}  // namespace spectrum_editor::views::library
