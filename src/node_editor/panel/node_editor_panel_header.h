#pragma once

#include "platform/state/subscription.h"
#include "platform/ui/themed.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"
#include "spectrum_editor/session/route/editor_session_providers.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;

namespace app::shared_views {
class HelpTopicCard;
}
namespace content::toolbar {
class NodeEditorHeaderBar;
}
namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace node_editor {

class NodeEditPage;

// The right pane back to the selected node's preview.
void showPreviewPane(editor::WorkspaceRightPaneNotifier& notifier);

// The arguments of the node as edited now; none (or a throw) falls back to
// the ones the view was built with.
using PageArgsGetter = std::function<std::optional<editor::PreviewContentArgs>()>;

// The node's kind chip and its title on a secondary button; a press opens
// the node's page (its preview, with the "编辑" of previewed nodes).
class NodeTitleLink : public QWidget {
    Q_OBJECT

public:
    NodeTitleLink(editor::PreviewContentArgs args, PageArgsGetter argsGetter, QWidget* parent = nullptr);

    // The stored title shown (the title field's while the author types).
    void setTitle(const QString& storedTitle);
    [[nodiscard]] const QString& title() const { return title_; }
    [[nodiscard]] QAbstractButton* button() const;
    // What a press opens.
    [[nodiscard]] editor::PreviewContentArgs pressedArgs() const;

private:
    void rebuild();

    editor::PreviewContentArgs args_;
    PageArgsGetter argsGetter_;
    QString title_;
    QWidget* tile_ = nullptr;
};

struct NodeEditorPanelHeaderInputs {
    std::int64_t spectrumId = 0;
    editor::PreviewContentArgs args;
    std::optional<editor::WorkspaceSelectedNode> selection;
    PageArgsGetter argsGetter;
    // The warnings above the editor (the host takes it), or none.
    QWidget* issueList = nullptr;
    bool isSection = false;
    bool isProblem = false;
    bool isDirectory = false;
};

// The header above a node's editor in the workspace panel: "返回预览" (which
// asks before dropping unconfirmed changes), the title link, the device-local
// marks with the content-scope note and its memo, the kind's help card, and
// the warnings below. Built again when the capabilities allow or forbid the
// marks or the node's memo appears or goes.
class NodeEditorPanelHeaderHost : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    NodeEditorPanelHeaderHost(platform::state::Container& container, NodeEditorPanelHeaderInputs inputs,
                              QWidget* parent = nullptr);
    ~NodeEditorPanelHeaderHost() override;

    // The title link follows the page's title field from now on.
    void followTitleOf(NodeEditPage* page);
    // Replaces the warnings (none: no warnings).
    void setIssueList(QWidget* issueList);

    [[nodiscard]] content::toolbar::NodeEditorHeaderBar* bar() const { return bar_; }
    [[nodiscard]] NodeTitleLink* titleLink() const { return title_; }
    [[nodiscard]] app::shared_views::HelpTopicCard* helpCard() const { return card_; }
    [[nodiscard]] QWidget* issueList() const { return issueList_; }
    // The leave question of the node's kind.
    [[nodiscard]] const QString& leaveText() const { return leaveText_; }

    // The return action: asks first when the node is pending or its session
    // is tracked and dirty; then shows the preview.
    QCoro::Task<> returnToPreview();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void update();
    void rebuildBar();
    void attachTitle();

    platform::state::Container& container_;
    NodeEditorPanelHeaderInputs inputs_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    QString leaveText_;
    content::toolbar::NodeEditorHeaderBar* bar_ = nullptr;
    NodeTitleLink* title_ = nullptr;
    app::shared_views::HelpTopicCard* card_ = nullptr;
    QWidget* below_ = nullptr;
    QWidget* issueList_ = nullptr;
    QPointer<NodeEditPage> page_;
    platform::state::Subscription titleSubscription_;
    QMetaObject::Connection contentShown_;
    // What the bar was built for: the marks allowed and a memo present.
    std::optional<std::pair<bool, bool>> builtFor_;
    bool marksExpanded_ = false;
    bool returning_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace node_editor
