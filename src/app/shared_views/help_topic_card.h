#pragma once

#include "platform/ui/themed.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace platform::ui {
class IconView;
class Tooltip;
class TooltipController;
}  // namespace platform::ui

namespace app::shared_views {

// What outlives the help tip's view: a replay scheduled before the view
// went still records its request.
struct PopoverTriggerState {
    int lastHandledRequest = 0;
    QPointer<platform::ui::TooltipController> tooltip;
};

// The help icon beside a title: a tap opens the help dialog of one topic, a
// hover shows the label, and a host's replay request shows the label once by
// itself.
class HelpTopicCard : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    struct Options {
        QString key;
        QString title;
        QString body;
        QString topicKey;
        qreal iconSize = 16;
        QString label;
        int replayRequest = 0;
        std::function<void()> onReplayTaken;
        std::function<void()> onReplayShown;
        // The label written as a link in place of the icon, at the icon's size.
        bool showsLabel = false;
    };
    explicit HelpTopicCard(Options options, QWidget* parent = nullptr);

    // The host's rebuild with a new request.
    void setReplayRequest(int request);
    [[nodiscard]] const PopoverTriggerState& triggerState() const { return *state_; }
    [[nodiscard]] platform::ui::Tooltip* tooltip() const { return tooltip_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void considerReplay(int request);
    void openHelp();

    Options options_;
    std::shared_ptr<PopoverTriggerState> state_;
    platform::ui::IconView* icon_;
    platform::ui::Tooltip* tooltip_;
};

}  // namespace app::shared_views
