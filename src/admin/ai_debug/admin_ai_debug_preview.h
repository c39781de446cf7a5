#pragma once

#include "platform/ui/themed.h"
#include "protocol/models/ai_draft.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace editor {
struct ProductMindMap;
}
namespace platform::state {
class Container;
}
namespace platform::ui {
class Label;
}
namespace mindmap::canvas {
class MindmapView;
}

namespace admin {

// The read-only preview of a draft payload as a mind map. The map (a
// spectrum "AI 调试预览" and its index) is built once per payload object:
// handing the same payload again redraws nothing. A payload that cannot be
// indexed shows the index's error in the card; the next one is tried
// afresh. A section node's tap says it needs a real spectrum; any other
// opens the read-only node preview over the payload's solution flows.
class AdminAiDebugPreview : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit AdminAiDebugPreview(platform::state::Container& container, QWidget* parent = nullptr);
    ~AdminAiDebugPreview() override;

    void setPayload(protocol::models::Ptr<protocol::models::AiGenerationDraftPayload> payload,
                    std::optional<QString> debugPreviewId);
    [[nodiscard]] std::shared_ptr<const editor::ProductMindMap> map() const { return map_; }
    // The index's error for the current payload, empty when it built.
    [[nodiscard]] const QString& buildError() const { return buildError_; }
    // What a tap on the node does (the map's cards call this).
    void tapNode(const protocol::models::Ptr<protocol::models::ServerNode>& node);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    platform::state::Container& container_;
    QWidget* placeholder_;
    QWidget* ready_;
    platform::ui::Label* title_;
    platform::ui::Label* count_;
    platform::ui::Label* error_;
    mindmap::canvas::MindmapView* view_;
    protocol::models::Ptr<protocol::models::AiGenerationDraftPayload> payload_;
    std::shared_ptr<const editor::ProductMindMap> map_;
    QString buildError_;
};

}  // namespace admin
