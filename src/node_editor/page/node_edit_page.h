#pragma once

#include "node_editor/content/node_content_state.h"
#include "node_editor/page/node_edit_content_access.h"
#include "node_editor/page/node_edit_dirty.h"
#include "platform/state/subscription.h"
#include "platform/ui/themed.h"
#include "spectrum_editor/session/locate/issue_locate_records.h"
#include "spectrum_editor/session/node_sessions/node_edit_session.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace platform::richtext {
class RichTextController;
}
namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class Button;
}
namespace content::editor {
class NodeTitleRichField;
}

namespace node_editor {

class NodeBodyEditor;
class NodeEditViewport;

enum class NodeEditorConfirmButtonVariant { primaryEnabled, outlineEnabled, outlineDisabled };
enum class NodeEditorConfirmPressSemantics { commitSave, zeroWritePop, none };
struct NodeEditorConfirmState {
    NodeEditorConfirmButtonVariant variant = NodeEditorConfirmButtonVariant::outlineDisabled;
    bool enabled = false;
    NodeEditorConfirmPressSemantics semantics = NodeEditorConfirmPressSemantics::none;
    friend bool operator==(const NodeEditorConfirmState&, const NodeEditorConfirmState&) = default;
};
// Disabled until the baseline is taken; then save when the node is pending
// or dirty, else leave-only in the page frame and disabled in the panel.
[[nodiscard]] NodeEditorConfirmState confirmStateOf(const NodeEditorSessionDirtyState& dirty, bool pending,
                                                    bool embedded);

enum class NodeKindClass { problem, section, directory };
// A node of an unknown kind counts as a problem node.
[[nodiscard]] NodeKindClass kindClassOf(const NodePtr& node);

// The opener's save of a confirmed node.
using NodeEditSave = std::function<QCoro::Task<>(NodePtr node, std::shared_ptr<editor::NodeEditSeed> seed)>;

struct NodeEditPageInputs {
    std::shared_ptr<const PreviewContentArgs> args;
    NodeEditSave onSave;
    // A seed prepared by the opener (a new child), and the node in whose
    // context this one is edited.
    std::shared_ptr<editor::NodeEditSeed> seed;
    NodePtr contextNode;
    // Inside the workspace panel rather than a page of its own.
    bool embedded = false;
    bool closeOnConfirm = true;
    bool active = true;
    // An issue to show once the content is there (a locate that opened the page).
    std::optional<editor::IssueNavigationRequest> locateRequest;
};

// One node's editor: its title and, below, the body editor of its kind
// (from the registered factory) and the single "确定" button. It loads the
// node's content (a skeleton meanwhile, the error view on a failure), opens
// the node's edit session in the session stack after the frame, and tracks
// whether the node changed against a baseline taken after the frame. The
// opener's save runs on a confirm; the page never saves by itself, except
// the 400 ms commit of a node already pending in the mind map (page frame).
class NodeEditPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    NodeEditPage(platform::state::Container& container, NodeEditPageInputs inputs, QWidget* parent = nullptr);
    ~NodeEditPage() override;

    [[nodiscard]] const NodeEditPageInputs& inputs() const { return inputs_; }
    [[nodiscard]] const std::optional<Uuid>& nodeId() const { return nodeId_; }
    [[nodiscard]] const QString& editorNodeKey() const { return editorNodeKey_; }
    [[nodiscard]] bool hasContent() const { return contentBuilt_; }
    [[nodiscard]] bool isBusy() const { return busy_; }
    [[nodiscard]] NodeEditorConfirmState confirmState() const { return confirmState_; }
    [[nodiscard]] platform::ui::Button* confirmButton() const { return confirmButton_; }
    [[nodiscard]] content::editor::NodeTitleRichField* titleField() const { return titleField_; }
    [[nodiscard]] const std::shared_ptr<platform::richtext::RichTextController>& titleController() const {
        return titleController_;
    }
    [[nodiscard]] NodeBodyEditor* bodyEditor() const { return body_; }
    [[nodiscard]] const std::shared_ptr<editor::NodeEditSeed>& seed() const { return seed_; }
    // False once another editor of the node (a full page opened over the
    // panel) has taken the node's session over, or the page has confirmed and
    // is going: it then holds no draft and leaves the node's dirty state to
    // the editor that has the session.
    [[nodiscard]] bool holdsNodeSession() const { return *sessionOpen_; }
    // The page's entry in the covering floating toolbar's registry.
    [[nodiscard]] NodeEditViewport* viewport() const { return viewport_; }

    // The title as normalised delta JSON, and the node to save.
    [[nodiscard]] QString titleJson() const;
    [[nodiscard]] NodePtr buildEditedNode() const;
    // What the save and the session read of the page (its content loaded).
    [[nodiscard]] NodeEditContentAccess contentAccess() const;
    [[nodiscard]] NodeEditFingerprint currentFingerprint() const;

    // The press of "确定".
    QCoro::Task<> confirmNodeEdit();
    // Flushes the flow drafts into the seed (run before every commit).
    QCoro::Task<> preSaveNodeEdit();
    // Whether the node is among the pending node ids of the spectrum in edit.
    [[nodiscard]] bool isPending() const;

    // A jump into this node (the workspace panel's): its problem selected,
    // then the field it names shown after the frame, once per request id
    // and once the content shows; `onHandled` hears the id after.
    void setLocateRequest(std::optional<editor::IssueNavigationRequest> request,
                          std::function<void(std::int64_t requestId)> onHandled);

signals:
    void contentShown();
    void confirmStateChanged();

private:
    void updateFromState();
    void showSkeleton();
    void showError(std::exception_ptr error, const platform::StackTrace& stack);
    void buildContent(const NodeContentState& content);
    void clearColumn();
    void pushSessionAfterFrame();
    void takeBaselineAfterFrame();
    void reportViewportAfterFrame();
    void onContentChanged(QWidget* focus);
    // The recompute after the frame, with the fingerprint a change has just
    // taken when given: nothing that a recompute reads changes before the
    // frame without asking for a recompute again, which drops it.
    void scheduleRecompute(std::optional<NodeEditFingerprint> taken = std::nullopt);
    void markOnce(QWidget* focus);
    void bridgeStep();
    void refreshConfirmButton();
    [[nodiscard]] std::shared_ptr<NodeEditorSessionDirtyNotifier> dirtyNotifier() const;
    [[nodiscard]] bool isSectionLike() const;
    void applyLocateRequest();
    QCoro::Task<> locateInFlow(editor::IssueNavigationRequest request);

    platform::state::Container& container_;
    NodeEditPageInputs inputs_;
    EditContentKey contentKey_;
    QString editorNodeKey_;
    std::shared_ptr<editor::NodeEditSeed> seed_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* stateView_ = nullptr;
    enum class Shown { nothing, skeleton, error, content } shown_ = Shown::nothing;

    std::optional<NodeContentState> content_;
    std::optional<Uuid> nodeId_;
    bool contentBuilt_ = false;
    std::shared_ptr<platform::richtext::RichTextController> titleController_;
    std::shared_ptr<editor::LiveTitle> titleHolder_;
    platform::state::Subscription titleSubscription_;
    content::editor::NodeTitleRichField* titleField_ = nullptr;
    NodeBodyEditor* body_ = nullptr;
    platform::ui::Button* confirmButton_ = nullptr;
    NodeEditViewport* viewport_ = nullptr;
    std::optional<NodeEditFingerprint> initialFingerprint_;
    std::optional<Uuid> baselineNodeId_;
    // The problems whose editor states the page read; released with it.
    mutable QSet<QString> usedProblemKeys_;
    bool markedOnce_ = false;
    bool recomputeScheduled_ = false;
    std::optional<NodeEditFingerprint> recomputeFingerprint_;
    bool busy_ = false;
    NodeEditorConfirmState confirmState_;
    // Guards every deferred step: it is gone once the page is.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::optional<editor::IssueNavigationRequest> locateRequest_;
    std::function<void(std::int64_t)> onLocateHandled_;
    std::optional<std::int64_t> handledLocateId_;
    // The node and serial of the last session this page pushed: the page
    // takes only its own session off the stack when it goes.
    std::optional<std::pair<Uuid, qint64>> pushedSession_;
    // Shared by every session this page pushed: cleared once the page has
    // confirmed and closes, or goes, or another editor took the node over.
    std::shared_ptr<bool> sessionOpen_ = std::make_shared<bool>(true);
};

}  // namespace node_editor
