/*
 * Fills the solution-flow section of a problem with either a save-first card or a panel from the
 * registered factory, and keeps that panel current. problemFlowPanelHost() gathers the request,
 * the opening actions and the media callbacks, then creates the host under the problem's editor.
 * From there the provider watcher and the editor's changed signal both lead to refresh(), which
 * builds a new panel when the media signature differs and otherwise just refreshes the one it has.
 */
#include "node_editor/body/problem_flow_panel_host.h"

#include "app/dialogs/report_error.h"
#include "app/state/problem_id_mapping.h"
#include "node_editor/body/body_embed_builders.h"
#include "node_editor/body/flow_editor_entry.h"
#include "node_editor/body/problem_content_editor.h"
#include "node_editor/page/node_edit_leave.h"
#include "node_editor/problem/problem_editor_state.h"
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
                                           QWidget* parent, Media media)
    : QWidget(parent), request_(std::move(request)), media_(std::move(media)) {
    setObjectName(QStringLiteral("problem-flow-panel-host"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    const auto& factory = solutionFlowPanelFactory();
    // An id made of spaces counts as none: "  " trims to an empty text and leads to the card.
    const bool hasId = scopeRefId && !scopeRefId->trimmed().isEmpty();
    if (!hasId || !factory) {
        auto* card = new ui::Card(this);
        card->setObjectName(QStringLiteral("problem-flow-save-first"));
        card->setPadding(QMargins(12, 12, 12, 12));
        auto* text = new ui::Label(kProblemFlowSaveFirstText, ui::TextRole::bodyMedium, ui::ColorRole::mutedForeground);
        text->setWordWrap(true);
        card->setContent(text);
        card_ = card;
        column_->addWidget(card);
        return;
    }
    request_.scopeRefId = *scopeRefId;
    // Taken before the first build, so the refresh that the watcher runs right away compares
    // against the media this panel was built from and does not build it twice for nothing.
    if (media_.signature) mediaSignature_ = media_.signature();
    buildPanel();
    if (!panel_ || !request_.container) return;
    // What the panel resolves its flow from; it reads them itself.
    const auto nodeId = request_.node ? std::optional(request_.node->id()) : std::nullopt;
    watcher_ = new platform::state::ProviderWatcher(this, *request_.container, [this, nodeId] {
        (void)watcher_->watch(editor::editMindmapProvider);
        (void)watcher_->watch(app::state::problemIdMappingProvider);
        if (nodeId) (void)watcher_->watch(editor::sessionForNodeProvider(*nodeId));
        if (media_.watch) media_.watch(*watcher_);
        refresh();
    });
    // The watcher's callback goes through watcher_, so its first run is started here, once the
    // member is set. That run also registers what is watched.
    watcher_->refresh();
}

void ProblemFlowPanelHost::buildPanel() {
    delete panel_;
    panel_ = nullptr;
    // A copy is handed over, since the factory takes the request by value and a later rebuild
    // needs request_ intact. Generation 0 keeps the view key that came with the request; the first
    // rebuild uses "flow-draft-1".
    auto request = request_;
    if (media_.builders) request.embedBuilders = media_.builders();
    if (generation_ > 0) request.viewKey = QStringLiteral("flow-draft-%1").arg(generation_);
    panel_ = solutionFlowPanelFactory()(std::move(request), this);
    if (!panel_) return;
    panel_->setObjectName(QStringLiteral("problem-flow-panel"));
    column_->addWidget(panel_);
}

void ProblemFlowPanelHost::refresh() {
    if (!panel_) return;
    if (media_.signature) {
        // The first copy of the index can hold pictures without an address
        // (the stem signs them afterwards, a sync hands new ones on): the
        // panel drawn from it showed grey boxes for good.
        auto signature = media_.signature();
        // buildPanel() calls the factory without testing it, so the test belongs here. When there
        // is no factory the old signature is kept too, and the difference is still seen at the
        // next refresh.
        if (signature != mediaSignature_ && solutionFlowPanelFactory()) {
            mediaSignature_ = std::move(signature);
            ++generation_;
            buildPanel();
        }
    }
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
        // The flag is shared by every copy of this closure, so a press on the editor button while
        // a warning's locate is still opening does nothing.
        if (*opening || !guarded) return;
        *opening = true;
        // Everything the coroutine needs comes in as a parameter and is kept in its frame.
        // Captures would belong to the lambda object, which is gone once this call returns while
        // the coroutine may still be suspended.
        auto run = [](NodeBodyEditorRequest request, QPointer<ProblemContentEditor> editor,
                      std::optional<editor::SolutionFlowFocusRequest> focus,
                      std::shared_ptr<bool> opening) -> QCoro::Task<> {
            std::exception_ptr failure;
            try {
                (void)co_await openProblemSolutionFlowEditor(request, editor, std::move(focus));
            } catch (...) {
                // Kept instead of handled here, so success and failure share the line that frees
                // the flag. Without that, one failed opening would block the later ones.
                failure = std::current_exception();
            }
            *opening = false;
            // With the editor gone there is no widget to show the toast on, and the failure ends
            // here.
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
    // The index as the problem's state in the page holds it now, else the
    // editor's own copy.
    auto* container = request.container;
    const ProblemEditorKey key{request.args, problemKeyOf(problem)};
    const auto fallback = content ? content->cosIndexes() : content::records::CosIndexList{};
    // Reads the page's state at each call instead of keeping a list, so the signature and the
    // builders see the addresses of that moment. The fallback serves while the state is not loaded
    // or its problem has no content. The container is held by plain pointer and must outlive the
    // host.
    const auto currentIndex = [container, key, fallback] {
        const auto value = container->read(problemEditorProvider(key));
        const auto* state = value.valueOrNull();
        return state && state->problem->content() ? state->problem->content()->cosIndexes() : fallback;
    };
    ProblemFlowPanelHost::Media media;
    // One "key=address" line per entry, in index order. An entry k1 without an address gives
    // "k1="; once it has one, the text differs and refresh() builds a new panel.
    media.signature = [currentIndex] {
        QStringList parts;
        for (const auto& entry : currentIndex())
            parts << entry->stringUuidKey() + QLatin1Char('=') + entry->stringUrl().value_or(QString());
        return parts.join(QLatin1Char('\n'));
    };
    media.builders = [container, currentIndex] { return richBodyEmbedBuilders(*container, currentIndex()); };
    // Watches the same key that currentIndex reads; without it a new address alone would not set
    // off a refresh through the watcher.
    media.watch = [key](platform::state::ProviderWatcher& watcher) { (void)watcher.watch(problemEditorProvider(key)); };
    // A page that cannot edit opens no editor.
    if (request.active) {
        // Opens without a focus request, whereas a warning's locate passes on the place it wants
        // shown.
        panel.onOpenEditor = [open](QWidget*, const QString&) { open(std::nullopt); };
        panel.onLocateIssue = [open](QWidget*, const QString&, const editor::SolutionFlowFocusRequest& focus) {
            open(focus);
        };
    }
    panel.showEditorButton = request.active;
    panel.viewKey = QStringLiteral("flow-draft-%1").arg(generation);
    auto* host = new ProblemFlowPanelHost(scopeRefId, std::move(panel), editor, std::move(media));
    // A draft the flow editor writes reaches the panel through the editor's change.
    QObject::connect(editor, &ProblemContentEditor::changed, host, &ProblemFlowPanelHost::refresh);
    return host;
}

}  // namespace node_editor::body
