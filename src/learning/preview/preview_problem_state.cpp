/*
 * Produces the editor state a previewed problem is drawn from. build() waits for the preview's
 * content, picks the current copy of the key's problem, has its media signed again where needed
 * and decodes it into controllers. The notifier owns the controllers of the last state it kept in
 * last_, which ends either when a later build replaces it or in the destructor.
 */
#include "learning/preview/preview_problem_state.h"

#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "content/media/pending_media_notifier.h"
#include "learning/preview/preview_content_state.h"
#include "node_editor/content/problem_media_signing.h"
#include "platform/core/failure.h"
#include "protocol/models/spectrum.h"

#include <QSet>

namespace learning::preview {

namespace models = protocol::models;

namespace {

// A missing problem, missing content and an empty id all count as no id, so two problems without
// ids are never matched by this route.
std::optional<QString> tempIdOf(const ProblemPtr& problem) {
    const auto& content = problem ? problem->content() : nullptr;
    if (!content || !content->tempId() || content->tempId()->isEmpty()) return std::nullopt;
    return content->tempId();
}

// The author's own problem draws its media from signed addresses, which
// go stale: every stored reference that is not a pending upload is signed
// again under the preview's spectrum. A reader's view brings its own.
QCoro::Task<ProblemPtr> withFreshMediaUrls(platform::state::Ref ref, PreviewArgsPtr args, ProblemPtr problem) {
    if (args->previewOnly) co_return problem;
    QSet<QString> pending;
    // Uploads still pending are collected by embed id, so that the signing step can leave them
    // out. They are read and not watched: a finished upload does not by itself rebuild the
    // preview.
    for (const auto& upload : ref.read(content::media::pendingMediaProvider).uploads) pending.insert(upload.embedUuid);
    co_return co_await node_editor::withFreshMediaUrls(*ref.read(app::state::clientProvider), std::move(pending),
                                                       args->spectrumId, std::move(problem));
}

}  // namespace

PreviewProblemKey PreviewProblemKey::of(PreviewArgsPtr args, ProblemPtr problem) {
    // The key text is taken before `problem` is moved into the result; inside the braces it would
    // be read after the move.
    auto key = node_editor::problemKeyOf(problem);
    return {.args = std::move(args), .problem = std::move(problem), .problemKey = std::move(key)};
}

QString PreviewProblemKey::toString() const {
    // The arguments' address is part of the text because equality goes by their identity: the same
    // problem in two previews gives two different texts.
    return QStringLiteral("(%1@%2)").arg(problemKey).arg(quintptr(args.get()), 0, 16);
}

ProblemPtr previewedProblemIn(const std::vector<ProblemPtr>& problems, const ProblemPtr& problem) {
    // The temporary id outranks the key text. If one candidate has the same key and another the
    // same temporary id, the second is returned.
    if (const auto tempId = tempIdOf(problem))
        for (const auto& candidate : problems)
            if (tempIdOf(candidate) == tempId) return candidate;
    const auto key = node_editor::problemKeyOf(problem);
    for (const auto& candidate : problems)
        if (candidate && node_editor::problemKeyOf(candidate) == key) return candidate;
    return problem;
}

PreviewProblemNotifier::~PreviewProblemNotifier() {
    if (last_) last_->disposeControllers();
}

QCoro::Task<node_editor::ProblemEditorState> PreviewProblemNotifier::build() {
    const auto key = this->key();
    const auto ref = this->ref();
    // Watching here, before the first suspension, ties this build to the content, so a change of
    // it runs build() again.
    auto loading = ref.watch(previewContentProvider(PreviewContentKey{key.args}).future());
    const PreviewContentState content = co_await std::move(loading);
    auto problem = previewedProblemIn(content.problems, key.problem);
    if (!problem || !problem->content()) throw platform::StateError(QStringLiteral("该题目没有可预览的内容"));
    problem = co_await withFreshMediaUrls(ref, key.args, std::move(problem));
    auto state = node_editor::buildProblemEditorState(problem);
    // Checked after the last suspension. The early return leaves last_ alone, so these controllers
    // are not disposed a second time by the destructor.
    if (!ref.isMounted()) {
        // Let go of while it loaded: nobody will show these.
        state.disposeControllers();
        co_return state;
    }
    // The old state is retired only once the new one exists; a build that throws further up leaves
    // last_ and its controllers usable.
    if (last_) last_->disposeReplaced(state);
    last_ = state;
    co_return state;
}

const PreviewProblemFamily previewProblemProvider{QStringLiteral("previewProblemProvider"),
                                                  app::state::catalogueOptions("previewProblemProvider")};

}  // namespace learning::preview
