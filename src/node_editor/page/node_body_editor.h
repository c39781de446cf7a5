#pragma once

#include "node_editor/content/node_content_state.h"
#include "node_editor/page/node_edit_fingerprint.h"
#include "spectrum_editor/session/edited_node/edited_node_builder.h"
#include "spectrum_editor/session/locate/issue_locate_records.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace platform::state {
class Container;
}

namespace node_editor {

// The editor below a node edit page's title: the section editor for section
// and directory nodes, the problem editor shell for every other kind. Its
// owner registers the factory; until then the page shows the title and the
// confirm button only and saves the body as it was loaded.
class NodeBodyEditor : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The intro editor of a section or directory body (none for problems,
    // whose editors are read from their editor states).
    [[nodiscard]] virtual std::optional<editor::NodeEditorDraftSource::IntroDraft> introDraft() const {
        return std::nullopt;
    }
    // What the dirty check compares of the body: the intro body's JSON for a
    // section-like node (none otherwise), one fingerprint per problem.
    [[nodiscard]] virtual std::optional<QString> bodyJson() const = 0;
    [[nodiscard]] virtual std::vector<ProblemEditFingerprint> problemFingerprints(
        const std::vector<FlowPtr>& seedFlows) const = 0;
    // Writes the field drafts still pending into the editor's state.
    virtual QCoro::Task<> flushDrafts() { co_return; }
    virtual void setActive(bool active) { (void)active; }
    // Shows a finding in the body's field that `displayKey` names (its
    // evidence selected, the field focused), with a toast when the evidence
    // is not found; nothing for a field the body does not hold.
    virtual void locateIssue(const editor::IssueFieldLocator& locator, const QString& displayKey) {
        (void)locator;
        (void)displayKey;
    }
    // Opens the shown problem's 途衡 editor at the place and ends when it
    // closes; nothing for a body without one.
    virtual QCoro::Task<> locateFlow(editor::SolutionFlowFocusRequest focus) {
        (void)focus;
        co_return;
    }

signals:
    // Any change of a document of the body (the page recomputes its state).
    void contentChanged();
};

struct NodeBodyEditorRequest {
    platform::state::Container* container = nullptr;
    std::shared_ptr<const PreviewContentArgs> args;
    NodeContentState content;
    std::shared_ptr<editor::NodeEditSeed> seed;
    // The page's key in the floating toolbar's registry.
    QString editorNodeKey;
    bool active = true;
    bool embedded = false;
};

using NodeBodyEditorFactory = std::function<NodeBodyEditor*(const NodeBodyEditorRequest& request, QWidget* parent)>;
void registerNodeBodyEditorFactory(NodeBodyEditorFactory factory);
[[nodiscard]] const NodeBodyEditorFactory& nodeBodyEditorFactory();

// Writes the flow editor's pending drafts into the page's seed before a
// save; registered by the flow editor's launch. Without it there is nothing
// to flush.
using FlowDraftFlusher = std::function<QCoro::Task<>(platform::state::Container& container)>;
void registerFlowDraftFlusher(FlowDraftFlusher flusher);
[[nodiscard]] const FlowDraftFlusher& flowDraftFlusher();

}  // namespace node_editor
