#pragma once

#include "node_editor/page/node_edit_page.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace app::shared_views {
class HelpTopicCard;
}
namespace platform::ui {
class Label;
class ScrollArea;
}  // namespace platform::ui

namespace node_editor {

// The header texts of a node's kind.
struct NodeEditFrameTexts {
    QString title;
    QString leaveText;
};
// A child title needs a context node, and neither the section nor the directory kind.
[[nodiscard]] NodeEditFrameTexts frameTextsOf(const NodePtr& node, bool hasContextNode);

// The full page a node opens in from the workspace: a header with the back
// button, the title by kind and the kind's help card, and the node edit
// page in a scroll view. The route never closes by itself: the back button,
// Escape and the back key all run handleBack, which commits a draft already
// pending in the mind map, asks "确认返回" before dropping unconfirmed
// changes, and checks running uploads before it leaves.
class NodeEditPageScaffold : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    NodeEditPageScaffold(platform::state::Container& container, NodeEditPageInputs inputs, QWidget* parent = nullptr);
    ~NodeEditPageScaffold() override;

    [[nodiscard]] NodeEditPage* page() const { return page_; }
    [[nodiscard]] app::shared_views::HelpTopicCard* helpCard() const { return card_; }
    [[nodiscard]] platform::ui::Label* titleLabel() const { return title_; }

    QCoro::Task<> handleBack();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<bool> askAndLeave();
    QCoro::Task<> commitAndLeave();
    // Leaves once the upload check lets it.
    QCoro::Task<> leaveAfterUploadCheck();
    void updateFromState();
    void startFirstEnterGuide();

    struct Pin;
    platform::state::Container& container_;
    NodeEditPageInputs inputs_;
    NodeEditFrameTexts texts_;
    std::unique_ptr<Pin> pin_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    platform::ui::Label* title_ = nullptr;
    app::shared_views::HelpTopicCard* card_ = nullptr;
    platform::ui::ScrollArea* scroll_ = nullptr;
    NodeEditPage* page_ = nullptr;
    bool pending_ = false;
    bool handlingBack_ = false;
    std::shared_ptr<bool> guideCancelled_;
};

}  // namespace node_editor
