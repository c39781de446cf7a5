#pragma once

#include "platform/ui/themed.h"
#include "spectrum_editor/session/common/records.h"

#include <QWidget>

#include <cstdint>
#include <memory>

namespace editor {
struct ProductMindMap;
}
namespace mindmap::canvas {
class MindmapView;
}
namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace library::products {

// "预览已发布题谱": a published product's mind map, read-only. "勘误" opens
// the errata workspace unless moderation is pending or rejected; over a
// rejected product's map "修改并重新发布" withdraws it for rework. A node
// tap opens the node's preview, its problems and flows from the product.
class PublishedSpectrumPreviewPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    PublishedSpectrumPreviewPage(platform::state::Container& container, std::int64_t spectrumProductId,
                                 QWidget* parent = nullptr);
    ~PublishedSpectrumPreviewPage() override;

    [[nodiscard]] mindmap::canvas::MindmapView* mindmap() const { return map_; }

private:
    void update();
    void showBody(QWidget* body);
    QWidget* mapBody(const std::shared_ptr<const editor::ProductMindMap>& product);

    platform::state::Container& container_;
    std::int64_t productId_;
    platform::state::ProviderWatcher* watcher_;
    QWidget* actions_;
    QWidget* body_ = nullptr;
    mindmap::canvas::MindmapView* map_ = nullptr;
    const void* shownProduct_ = nullptr;
};

// Opens the read-only preview of a node of the product's map.
void openProductNodePreview(QWidget* context, platform::state::Container& container,
                            const std::shared_ptr<const editor::ProductMindMap>& product, editor::NodePtr node);

}  // namespace library::products
