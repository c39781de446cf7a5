#pragma once

#include "platform/richtext/embed_view.h"
#include "protocol/models/solution_flow.h"
#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/locate/issue_locate_records.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace platform::state {
class Container;
}

// The 途衡 panel a problem editor shows under its fields. The flow views
// link after the node editors, so the panel comes through this slot, which
// the flow views fill at start-up; while it is empty the host shows only
// its save-first card.
namespace node_editor::body {

// The panel as its host sees it: told when what it resolves may have
// changed (the spectrum in edit, the node's session, a draft written by the
// flow editor).
class SolutionFlowPanelView : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    virtual void refresh() = 0;
};

struct SolutionFlowPanelRequest {
    platform::state::Container* container = nullptr;
    protocol::models::SolutionFlowScopeKind scopeKind = protocol::models::SolutionFlowScopeKind::problem;
    QString scopeRefId;
    std::int64_t spectrumId = 0;
    // The node whose problem it is; its children are what a flow's claims may name.
    editor::NodePtr node;
    // The flow to show now: the open session's draft, the page's draft, the
    // spectrum in edit, in that order. Called on every refresh.
    std::function<editor::FlowPtr()> resolveFlow;
    // The problem's stem, quoted by the flow's stem card.
    std::optional<QString> stemQuestion;
    platform::richtext::EmbedBuilderList embedBuilders;
    // "进入途衡编辑器", and a warning's locate, which opens the editor there.
    std::function<void(QWidget* context, const QString& scopeRefId)> onOpenEditor;
    std::function<void(QWidget* context, const QString& scopeRefId, const editor::SolutionFlowFocusRequest& request)>
        onLocateIssue;
    bool showEditorButton = true;
    // The host's key for the panel ("flow-draft-" + n): a new key, a new panel.
    QString viewKey;
};

using SolutionFlowPanelFactory = std::function<SolutionFlowPanelView*(SolutionFlowPanelRequest request, QWidget* parent)>;
void registerSolutionFlowPanelFactory(SolutionFlowPanelFactory factory);
[[nodiscard]] const SolutionFlowPanelFactory& solutionFlowPanelFactory();

}  // namespace node_editor::body
