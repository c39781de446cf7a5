#pragma once

#include "protocol/models/records_fwd.h"

#include <QWidget>

namespace learning::views {
class SpectrumCoverView;
}
namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class Label;
}

namespace library::pages {

// The description line of a summary: its plain text, trimmed, or "暂无描述".
[[nodiscard]] QString spectrumSummaryDescription(const std::optional<QString>& description);

// A compact row of one spectrum: a 96 × 54 cover thumbnail, then the name
// and the description. Not interactive. The cover is asked for only while
// someone is signed in, and again when the user changes.
class SpectrumSummaryRow : public QWidget {
    Q_OBJECT

public:
    SpectrumSummaryRow(platform::state::Container& container, protocol::models::Ptr<protocol::models::Spectrum> spectrum,
                       QWidget* parent = nullptr);

    [[nodiscard]] learning::views::SpectrumCoverView* thumbnail() const { return thumbnail_; }
    [[nodiscard]] platform::ui::Label* name() const { return name_; }
    [[nodiscard]] platform::ui::Label* description() const { return description_; }

private:
    void updateCover();

    protocol::models::Ptr<protocol::models::Spectrum> spectrum_;
    platform::state::ProviderWatcher* watcher_;
    learning::views::SpectrumCoverView* thumbnail_;
    platform::ui::Label* name_;
    platform::ui::Label* description_;
};

}  // namespace library::pages
