#include "node_editor/body/problem_flow_panel_host.h"

#include "app/dialogs/report_error.h"
#include "app/state/problem_id_mapping.h"
#include "node_editor/body/body_embed_builders.h"
#include "node_editor/body/flow_editor_entry.h"
#include "node_editor/body/problem_content_editor.h"
#include "node_editor/page/node_edit_leave.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/card.h"
#include "platform/ui/label.h"
#include "spectrum_editor/session/cloning/problem_slot_identity.h"
#include "spectrum_editor/session/node_sessions/node_session_providers.h"
#include "spectrum_editor/session/route/editor_session_providers.h"

#include <QPointer>
#include <QVBoxLayout>

namespace node_editor::body {

namespace ui = platform::ui;

ProblemFlowPanelHost::ProblemFlowPanelHost(std::optional<QString> scopeRefId, SolutionFlowPanelRequest request,
                                           QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("problem-flow-panel-host"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const auto& factory = solutionFlowPanelFactory();
    const bool hasId = scopeRefId && !scopeRefId->trimmed().isEmpty();
    if (!hasId || !factory) {
        auto* card = new ui::Card(this);
        card->setObjectName(QStringLiteral("problem-flow-save-first"));
        card->setPadding(QMargins(12, 12, 12, 12));
        auto* text = new ui::Label(kProblemFlowSaveFirstText, ui::TextRole::bodyMedium, ui::ColorRole::mutedForeground);
        text->setWordWrap(true);
        card->setContent(text);
        card_ = card;
        column->addWidget(card);
        return;
    }
    request.scopeRefId = *scopeRefId;
    auto* container = request.container;
    const auto nodeId = request.node ? std::optional(request.node->id()) : std::nullopt;
    panel_ = factory(std::move(request), this);
    if (!panel_) return;
    panel_->setObjectName(QStringLiteral("problem-flow-panel"));
    column->addWidget(panel_);
    if (!container) return;
    // What the panel resolves its flow from; it reads them itself.
    watcher_ = new platform::state::ProviderWatcher(this, *container, [this, nodeId] {
        (void)watcher_->watch(editor::editMindmapProvider);
        (void)watcher_->watch(app::state::problemIdMappingProvider);
        if (nodeId) (void)watcher_->watch(editor::sessionForNodeProvider(*nodeId));
        refresh();
    });
    watcher_->refresh();
}

void ProblemFlowPanelHost::refresh() {
    if (panel_) panel_->refresh();
}

ProblemFlowPanelHost* problemFlowPanelHost(const NodeBodyEditorRequest& request, ProblemContentEditor* editor,
                                           int generation) {
    const auto& state = editor->state();
    const auto& problem = state.problem;
    const auto scopeRefId = editor::ProblemSlotIdentity::contentIdOf(*problem);
    const auto& content = problem->content();
    QPointer<ProblemContentEditor> guarded(editor);
    // One opening at a time, from either action; a failed one says why.
    auto opening = std::make_shared<bool>(false);
    auto open = [request, guarded, opening](std::optional<editor::SolutionFlowFocusRequest> focus) {
        if (*opening || !guarded) return;
        *opening = true;
        auto run = [](NodeBodyEditorRequest request, QPointer<ProblemContentEditor> editor,
                      std::optional<editor::SolutionFlowFocusRequest> focus,
                      std::shared_ptr<bool> opening) -> QCoro::Task<> {
            std::exception_ptr failure;
            try {
                (void)co_await openProblemSolutionFlowEditor(request, editor, std::move(focus));
            } catch (...) {
                failure = std::current_exception();
            }
            *opening = false;
            if (failure && editor)
                app::dialogs::reportError(failure, QStringLiteral("ProblemFlowPanelHost"),
                                          app::dialogs::ErrorDisplayMode::toast, editor.data());
        };
        platform::async::startDetached(run(request, guarded, std::move(focus), opening),
                                       QStringLiteral("ProblemFlowPanelHost.open"));
    };

    SolutionFlowPanelRequest panel;
    panel.container = request.container;
    panel.scopeKind = protocol::models::SolutionFlowScopeKind::problem;
    panel.spectrumId = request.args ? resolveEditSpectrumId(*request.container, *request.args) : 0;
    panel.node = request.content.node;
    if (scopeRefId)
        panel.resolveFlow = [request, ref = *scopeRefId] { return problemFlowPanelSource(request, ref).resolveFlow(); };
    if (content) panel.stemQuestion = content->content();
    panel.embedBuilders =
        richBodyEmbedBuilders(*request.container, content ? content->cosIndexes() : content::records::CosIndexList{});
    // A page that cannot edit opens no editor.
    if (request.active) {
        panel.onOpenEditor = [open](QWidget*, const QString&) { open(std::nullopt); };
        panel.onLocateIssue = [open](QWidget*, const QString&, const editor::SolutionFlowFocusRequest& focus) {
            open(focus);
        };
    }
    panel.showEditorButton = request.active;
    panel.viewKey = QStringLiteral("flow-draft-%1").arg(generation);
    auto* host = new ProblemFlowPanelHost(scopeRefId, std::move(panel), editor);
    // A draft the flow editor writes reaches the panel through the editor's change.
    QObject::connect(editor, &ProblemContentEditor::changed, host, &ProblemFlowPanelHost::refresh);
    return host;
}

}  // namespace node_editor::body
