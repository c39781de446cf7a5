/*
 * Loads the content of a node editor page and then applies the editor's changes to it. The build
 * picks a source from the route's mode, loads the node, and signs stored media again when the
 * source is the owned spectrum. Later changes copy the current value, alter the copy and set it as
 * the new state. Until a load has delivered a value, those changes are dropped.
 */
#include "node_editor/content/node_content_state.h"

#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "content/media/pending_media_notifier.h"
#include "node_editor/content/problem_media_signing.h"
#include "platform/rpc/auth_session_manager.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "node_editor/content/node_content_loading.h"
#include "platform/core/failure.h"
#include "platform/state/ref.h"

#include <algorithm>

namespace node_editor {

// The address of the arguments, in hexadecimal, keeps two pages over the same node apart in the
// text, just as equality does.
QString EditContentKey::toString() const {
    const auto id = args && args->node ? args->node->id().toString() : QStringLiteral("none");
    return QStringLiteral("(%1@%2)").arg(id).arg(quintptr(args.get()), 0, 16);
}

int initialProblemIndex(int wanted, int problemCount) {
    // With three problems, 5 becomes 2 and -1 becomes 0. The early return also keeps an empty list
    // from giving std::clamp an upper bound of -1, below its lower one.
    if (problemCount <= 1) return 0;
    return std::clamp(wanted, 0, problemCount - 1);
}

QCoro::Task<NodeContentState> EditContentNotifier::build() {
    auto args = key().args;
    if (!args) throw platform::ArgumentError(QStringLiteral("editContentProvider needs the page's arguments"));
    auto& client = (*ref().read(app::state::clientProvider));
    std::optional<std::int64_t> errataProductId;
    // The product id is read in the errata mode only; in other modes it stays empty, so the choice
    // falls to previewOnly or the owned spectrum.
    if (ref().read(editor::routeMindmapEditorModeProvider) == app::MindmapEditorMode::errata)
        errataProductId = ref().read(editor::routeSpectrumProductIdProvider);
    const auto source = problemContentSourceFor(*args, errataProductId);
    const auto author = client.authSessionManager().authUserId();
    auto loaded = co_await loadNodeContent(client, std::move(args), source, author);
    // Awaited before the return because the signing writes into this local state through a
    // reference.
    if (source.kind == ProblemContentSourceKind::ownedSpectrum) co_await signStoredMedia(loaded, source.id);
    co_return loaded;
}

// The editors open with addresses that load: stored ones have long expired.
// Without an answer the stored addresses stay (the stem's own refresh signs
// them later), so the node still opens.
QCoro::Task<> EditContentNotifier::signStoredMedia(NodeContentState& loaded, std::int64_t spectrumId) {
    auto& client = *ref().read(app::state::clientProvider);
    QSet<QString> pending;
    for (const auto& upload : ref().read(content::media::pendingMediaProvider).uploads) pending.insert(upload.embedUuid);
    std::vector<QCoro::Task<ProblemPtr>> signing;
    // A QCoro task starts running when it is created, so the requests overlap; the loop below only
    // collects their results.
    for (const auto& problem : loaded.problems) signing.push_back(withFreshMediaUrls(client, pending, spectrumId, problem));
    for (std::size_t i = 0; i < signing.size(); ++i) {
        // The try sits inside the loop so that one failed problem keeps its stored addresses while
        // the others still get theirs. The tasks were added in list order, so i names the same
        // problem in both lists.
        try {
            loaded.problems[i] = co_await signing[i];
        } catch (...) {
        }
    }
}

// The index is stored as given, without clamping, so it must lie inside the problem list.
void EditContentNotifier::selectProblem(int index) {
    const auto current = state();
    const auto* value = current.valueOrNull();
    if (!value) return;
    auto next = *value;
    next.currentIndex = index;
    setData(std::move(next));
}

void EditContentNotifier::replaceProblems(std::vector<ProblemPtr> problems, int currentIndex) {
    const auto current = state();
    const auto* value = current.valueOrNull();
    if (!value) return;
    auto next = *value;
    // The node gets its copy of the list before the list is moved into the state; the other way
    // round, the node would receive a moved-from list.
    next.node = next.node->copyWith({.problems = problems});
    next.problems = std::move(problems);
    next.currentIndex = currentIndex;
    setData(std::move(next));
}

void EditContentNotifier::setProblemName(int index, const QString& name) {
    const auto current = state();
    const auto* value = current.valueOrNull();
    if (!value || index < 0 || index >= int(value->problems.size())) return;
    // Works on a copy of the list, and passes the current index on so that a rename leaves the
    // selection alone.
    auto problems = value->problems;
    const auto trimmed = name.trimmed();
    protocol::models::Problem::Patch patch;
    // "  Q1 " is stored as "Q1", while a name of blanks only removes the name.
    if (trimmed.isEmpty())
        patch.name = std::nullopt;
    else
        patch.name = trimmed;
    problems[index] = problems[index]->copyWith(patch);
    replaceProblems(std::move(problems), value->currentIndex);
}

void EditContentNotifier::setProblemAnswer(int index, const QString& answer) {
    const auto current = state();
    const auto* value = current.valueOrNull();
    if (!value || index < 0 || index >= int(value->problems.size())) return;
    const auto& problem = value->problems[index];
    const auto& content = problem->content();
    // An unchanged answer returns here, so no new state is set for it.
    if (!content || content->answer() == answer) return;
    auto problems = value->problems;
    problems[index] = problem->copyWith({.content = content->copyWith({.answer = answer})});
    replaceProblems(std::move(problems), value->currentIndex);
}

const EditContentFamily editContentProvider{QStringLiteral("editContentProvider"),
                                            app::state::catalogueOptions("editContentProvider")};

}  // namespace node_editor
