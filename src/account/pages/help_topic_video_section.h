#pragma once

#include "app/shared_views/shared_view_factories.h"
#include "platform/ui/themed.h"

#include <QWidget>

namespace platform::state {
class Container;
}
namespace platform::ui {
class Button;
}

namespace account::pages {

// The videos of a help topic inside its dialog: loading, a quiet failure,
// nothing without a topic; the "播放说明视频" button with the link row when
// the topic has a video the program plays itself, else the channel list.
class HelpTopicVideoSection : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    HelpTopicVideoSection(const app::shared_views::HelpTopicResult& topic, platform::state::Container& container,
                          QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::Button* playButton() const { return play_; }

private:
    platform::ui::Button* play_ = nullptr;
};

}  // namespace account::pages
