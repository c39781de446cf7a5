#pragma once

#include "platform/ui/button.h"
#include "protocol/uuid.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace platform::async {
class Completion;
}
namespace platform::ui {
class Popover;
}

namespace solution_flow::flow_editor {

class SegmentTypePopoverPanel;

// "插入下一步" or "添加并列环节": a press opens the segment-type popover
// (209 wide) after the anchor. One press is handled at a time: a press while
// one runs only waits for it. With a first-click guide the press asks it
// first and opens (never closes) the popover, whose help shows itself when
// the guide says so; without one the press toggles the popover.
class InsertStepButton : public platform::ui::Button {
    Q_OBJECT

public:
    struct Inputs {
        std::optional<protocol::Uuid> anchor;
        bool parallel = false;
        std::function<void(const protocol::Uuid& anchor, bool parallel, bool narrative)> onInsert;
        QString label;
        QString tooltip;
        std::function<QCoro::Task<bool>()> firstClickGuide;
        std::function<void()> onGuideShown;
        platform::ui::ButtonVariant variant = platform::ui::ButtonVariant::outline;
    };
    explicit InsertStepButton(Inputs inputs, QWidget* parent = nullptr);
    ~InsertStepButton() override;

    QCoro::Task<> press();
    [[nodiscard]] bool isPopoverOpen() const;
    void closePopover();
    [[nodiscard]] SegmentTypePopoverPanel* panel() const { return panel_; }
    [[nodiscard]] bool guideActive() const { return guideActive_; }

private:
    void choose(bool narrative);

    Inputs inputs_;
    platform::ui::Popover* popover_ = nullptr;
    SegmentTypePopoverPanel* panel_ = nullptr;
    bool guideActive_ = false;
    // The press being handled, if any.
    std::shared_ptr<platform::async::Completion> pressing_;
};

}  // namespace solution_flow::flow_editor
