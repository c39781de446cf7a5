#pragma once

#include "node_editor/panel/node_editor_panel_selection.h"
#include "node_editor/panel/node_editor_session_pool.h"
#include "node_editor/panel/preview_args_cache.h"
#include "spectrum_editor/session/locate/issue_locate_target.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class QStackedLayout;
class QStackedWidget;

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class Label;
}

namespace node_editor {

class NodeEditPage;
class NodeEditorPanelHeaderHost;
class NodePreviewHeaderView;

// The right pane of the wide workspace: the node edit page of the node
// selected in the mind map, edited in place. Every node visited since the
// panel last bound to the spectrum keeps its own page, hidden while another
// is selected, so switching nodes neither saves, discards nor asks: the
// other page keeps its text, its scroll position and its open session.
// The pages are bound to one spectrum version (their keys carry it); when
// the version changes they start again, but only once no draft is pending.
class NodeEditorPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPoolCapacity = 6;

    explicit NodeEditorPanel(platform::state::Container& container, QWidget* parent = nullptr);
    ~NodeEditorPanel() override;

    [[nodiscard]] const NodeEditorSessionPool& pool() const { return pool_; }
    [[nodiscard]] const std::optional<std::int64_t>& boundVersion() const { return bound_; }
    [[nodiscard]] const PreviewArgsCache& previewArgsCache() const { return previewArgs_; }
    // How many times the panel has been built: typing in an editor changes
    // only its session and leaves this as it was.
    [[nodiscard]] int buildCount() const { return buildCount_; }
    // The page of a visited node, and the layer on show (none without one):
    // the node's editor, or its preview in the preview mode.
    [[nodiscard]] NodeEditPage* pageOf(const Uuid& nodeId) const;
    [[nodiscard]] QWidget* currentLayer() const;
    [[nodiscard]] NodePreviewHeaderView* previewOf(const Uuid& nodeId) const;
    [[nodiscard]] bool showsMissingNodeNotice() const;
    // The warning list above the node's editor (null without warnings).
    [[nodiscard]] QWidget* issueListOf(const Uuid& nodeId) const;
    // The header above the node's editor.
    [[nodiscard]] NodeEditorPanelHeaderHost* headerOf(const Uuid& nodeId) const;
    // The jump waiting for the node's page to show it.
    [[nodiscard]] std::optional<editor::IssueNavigationRequest> pendingRequestOf(const Uuid& nodeId) const;

    // Goes to the target's node: the dual layout, the node selected and
    // edited, and its page told where (once per request). The workspace's
    // pending target is cleared after, with `clearAfter` (the panel's own
    // rows leave it alone). A target of another spectrum waits for its own.
    void handleLocateTarget(std::optional<editor::IssueLocateTarget> target, bool clearAfter);
    // The page showed the request `seq` of the node: a toast confirms the
    // jump unless the page shows the place itself; a replaced request's
    // late answer does nothing.
    void onNavigationHandled(const Uuid& nodeId, std::int64_t seq);

private:
    void update();
    void showNotice(const QString& text);
    void showLoadFailure(std::exception_ptr error);
    void scheduleBindingCheck(std::optional<std::int64_t> version, bool pendingDrafts);
    void rebind(std::optional<std::int64_t> version);
    void dropLayer(const Uuid& nodeId);
    // The node's editor here holds no session and no other editor of the
    // node is open: the one that took the session over has gone.
    [[nodiscard]] bool editorLostItsSession(const Uuid& nodeId) const;
    QWidget* layerFor(const NodeEditorSessionEntry& entry);
    // The preview mode shows the node's preview over its hidden editor, so
    // that leaving it finds the editor as it was; the edit mode drops
    // every preview (the next one loads afresh).
    void showMode(const NodeEditorSessionEntry& entry, bool preview);
    void scheduleLocate();
    void executeLocate(const editor::IssueLocateTarget& target, const Uuid& nodeId, std::optional<int> problemIndex,
                       bool clearAfter);
    void clearTargetLater();
    // The selected node's warnings above its editor, rebuilt when they change.
    void refreshIssueList(const editor::EditMindmapState& state, std::int64_t spectrumId, const editor::NodePtr& node);

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    platform::ui::Label* notice_ = nullptr;
    QWidget* noticeBox_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* failed_ = nullptr;
    QWidget* editors_ = nullptr;
    QStackedWidget* layers_ = nullptr;
    QWidget* missingNotice_ = nullptr;

    struct Layer {
        QString viewKey;
        // The editor's scroll view and, in the preview mode, the preview.
        QPointer<QStackedWidget> widget;
        QPointer<QWidget> editor;
        QPointer<NodeEditPage> page;
        QPointer<NodePreviewHeaderView> preview;
        QPointer<NodeEditorPanelHeaderHost> header;
        QString issueKey;
    };
    std::map<Uuid, Layer> layersByNode_;
    NodeEditorSessionPool pool_;
    PreviewArgsCache previewArgs_;
    // The last full projection with a value, shown while a reload has none.
    std::optional<NodeEditorPanelSelection> lastSelection_;
    int buildCount_ = 0;
    std::optional<std::int64_t> bound_;
    bool bindingCheckScheduled_ = false;
    std::map<Uuid, editor::IssueNavigationRequest> requests_;
    std::int64_t locateSeq_ = 0;
    std::optional<QString> locateSignature_;
    bool locateScheduled_ = false;
    // Guards the deferred binding check: it is gone once the panel is.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace node_editor
