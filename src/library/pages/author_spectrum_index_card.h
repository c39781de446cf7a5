#pragma once

#include "protocol/models/editing_sync.h"

#include <QWidget>

#include <functional>

namespace learning::views {
class SpectrumCoverView;
}
namespace platform::state {
class Container;
}
namespace platform::ui {
class HoverCardFrame;
class Label;
}  // namespace platform::ui

namespace library::pages {

// One spectrum of the author's index as a large tappable card: the cover,
// then "题谱 " and the name on one line. It shows no state of the spectrum;
// a caller that needs marks (the published list's moderation badge) lays
// them over it. The cover's address is asked for once per spectrum id and
// cover key.
class AuthorSpectrumIndexCard : public QWidget {
    Q_OBJECT

public:
    AuthorSpectrumIndexCard(platform::state::Container& container,
                            protocol::models::Ptr<protocol::models::AuthorSpectrumIndexItem> item,
                            std::function<void()> onTap, QWidget* parent = nullptr);

    [[nodiscard]] learning::views::SpectrumCoverView* cover() const { return cover_; }
    [[nodiscard]] platform::ui::Label* title() const { return title_; }
    [[nodiscard]] platform::ui::HoverCardFrame* frame() const { return frame_; }
    // The cover's height for the height the card is given now.
    [[nodiscard]] int coverHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    learning::views::SpectrumCoverView* cover_;
    platform::ui::Label* title_;
    platform::ui::HoverCardFrame* frame_;
};

}  // namespace library::pages
