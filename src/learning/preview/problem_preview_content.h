#pragma once

#include "learning/preview/preview_content_args.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <memory>

namespace platform::richtext {
class RichTextController;
}
namespace platform::state {
class Container;
}

namespace learning::preview {

class PreviewFlowBlock;

// One previewed problem: its stem read-only ("题目内容"), then its flow
// ("途衡"), or "解析数据缺失或标识不完整" when the problem has no content id to
// find its flow by. The answer is not shown. A stem that cannot be decoded
// shows an empty document.
class ProblemPreviewContent : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    ProblemPreviewContent(platform::state::Container& container, PreviewArgsPtr args, ProblemPtr problem,
                          QWidget* parent = nullptr);
    ~ProblemPreviewContent() override;

    [[nodiscard]] const std::shared_ptr<platform::richtext::RichTextController>& stemController() const {
        return controller_;
    }
    // Null when the problem has no content id.
    [[nodiscard]] PreviewFlowBlock* flowBlock() const { return flow_; }

private:
    std::shared_ptr<platform::richtext::RichTextController> controller_;
    PreviewFlowBlock* flow_ = nullptr;
};

}  // namespace learning::preview
