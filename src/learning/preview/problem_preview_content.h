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
class ProviderWatcher;
}  // namespace platform::state

namespace learning::preview {

class PreviewFlowBlock;

// One previewed problem over its previewProblemProvider state: its stem
// read-only ("题目内容"), then its flow ("途衡"), or "解析数据缺失或标识不完整"
// when the problem has no content id to find its flow by. The answer is
// not shown. The first load shows the stem's placeholder, a failure the
// error view; a reload keeps the last stem on screen.
class ProblemPreviewContent : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    ProblemPreviewContent(platform::state::Container& container, PreviewArgsPtr args, ProblemPtr problem,
                          QWidget* parent = nullptr);
    ~ProblemPreviewContent() override;

    // The controller of the stem on show; null before the first data.
    [[nodiscard]] const std::shared_ptr<platform::richtext::RichTextController>& stemController() const {
        return controller_;
    }
    // Null when the problem has no content id, and before the first data.
    [[nodiscard]] PreviewFlowBlock* flowBlock() const { return flow_; }

private:
    void update();
    void replaceStem(QWidget* stem);

    platform::state::Container& container_;
    PreviewArgsPtr args_;
    ProblemPtr problem_;
    platform::state::ProviderWatcher* watcher_;
    std::shared_ptr<platform::richtext::RichTextController> controller_;
    QWidget* stem_ = nullptr;
    QWidget* error_ = nullptr;
    QWidget* flowArea_ = nullptr;
    PreviewFlowBlock* flow_ = nullptr;
};

}  // namespace learning::preview
