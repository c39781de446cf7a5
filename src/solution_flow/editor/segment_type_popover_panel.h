#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace app::shared_views {
class HelpTopicCard;
}
namespace platform::ui {
class Button;
}

namespace solution_flow::flow_editor {

// The insert buttons' popover: "逻辑环节" and "叙述环节", a divider and the
// help on choosing between them ("逻辑环节和叙述环节怎么选？"). While the
// guide is active the help shows its bubble by itself, once in the panel's
// life, and reports that through `onGuideShown`.
class SegmentTypePopoverPanel : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        // The narrative flag of the chosen entry.
        std::function<void(bool narrative)> onChoose;
        std::function<void()> onGuideShown;
        bool guideActive = false;
    };
    explicit SegmentTypePopoverPanel(Inputs inputs, QWidget* parent = nullptr);

    // The popover's rebuild with the button's current guide flag.
    void setGuideActive(bool active);
    [[nodiscard]] platform::ui::Button* logicalEntry() const { return logical_; }
    [[nodiscard]] platform::ui::Button* narrativeEntry() const { return narrative_; }
    [[nodiscard]] app::shared_views::HelpTopicCard* helpCard() const { return help_; }

private:
    Inputs inputs_;
    platform::ui::Button* logical_ = nullptr;
    platform::ui::Button* narrative_ = nullptr;
    app::shared_views::HelpTopicCard* help_ = nullptr;
    // Whether an automatic showing counts as the guide seen; outlives the
    // panel for a showing already scheduled.
    std::shared_ptr<bool> completeGuideOnShow_ = std::make_shared<bool>(false);
};

}  // namespace solution_flow::flow_editor
