/*
 * Fills the node openers that the analytics pages call with lambdas pushing a preview page. Each
 * opener checks its inputs, turns a product or a learning copy into preview arguments and passes
 * them to push(), which adds the report action and starts the navigation without waiting for it.
 * The author's product goes through productNodePreviewArgs, while the two learning-copy cases
 * share viewerArgs and differ in the source they name. installAnalyticsNodePreviews() has to run
 * before an opener is used, since it assigns them.
 */
#include "commerce/analytics/views/analytics_node_previews.h"

#include "app/state/client_provider.h"
#include "commerce/analytics/views/node_preview_openers.h"
#include "community/feedback/report_more_actions_button.h"
#include "learning/preview/node_preview_page.h"
#include "learning/preview/preview_calls.h"
#include "platform/async/unawaited.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/state/container.h"
#include "protocol/models/reports_crashes.h"

namespace commerce::analytics::views {

namespace {

namespace preview = learning::preview;

// "举报" for the node, filed with the page it was opened from.
preview::NodePreviewActions reportActionsFor(QWidget* from, const NodePtr& node) {
    app::router::UgcReportTarget target{.type = models::UgcReportTargetType::node};
    target.nodeId = node->id();
    const QString title = node->title().trimmed();
    // The title is trimmed first, so one made only of spaces also gets the placeholder.
    target.title = title.isEmpty() ? QStringLiteral("未命名节点") : title;
    // The location is read now, before the preview is pushed, so the report carries the page
    // underneath. Without a router the path keeps its default.
    if (auto* router = platform::router::PageHost::routerOf(from)) target.path = router->currentLocation();
    // The target is captured by value because the action list may be asked for after this function
    // has returned; each call makes a new button.
    return [target] { return std::vector<QWidget*>{new community::feedback::ReportMoreActionsButton(target)}; };
}

// A node seen through one of the server's views of a spectrum that is not
// the caller's in edit: no content fetch, flows by problem token.
preview::PreviewArgsPtr viewerArgs(platform::state::Container& container, std::int64_t spectrumId, const NodePtr& node,
                                   preview::ViewerPreviewSource source) {
    auto& client = *container.read(app::state::clientProvider);
    auto args = std::make_shared<preview::PreviewContentArgs>();
    args->spectrumId = spectrumId;
    args->node = node;
    args->previewOnly = true;
    // Content fetching is switched off here, so the page has to work with the node handed over.
    args->contentSource = editor::ProblemContentSource{editor::ProblemContentSourceKind::disabled, 0};
    args->learningSpectrumId = source.learningSpectrumId;
    args->viewerPreviewSource = source;
    // No flows are passed along; the remote loader gets them using the same source that is stored
    // in viewerPreviewSource, so the two must agree.
    args->flowSource = preview::NodePreviewFlowSource{.flows = {}, .remote = preview::remoteFlowLoaderFor(client, source)};
    return args;
}

// Takes over `args` and starts the page's task detached: callers return at once and learn nothing
// of its outcome. The string labels the task.
void push(QWidget* from, const NodePtr& node, preview::PreviewArgsPtr args) {
    platform::async::startDetached(preview::pushNodePreviewPage(from, std::move(args), reportActionsFor(from, node)),
                                   QStringLiteral("analytics.nodePreview"));
}

}  // namespace

void installAnalyticsNodePreviews() {
    auto& openers = nodePreviewOpeners();
    openers.authorProduct = [](QWidget* from, platform::state::Container& container,
                               const models::SpectrumProduct& product, const NodePtr& node) {
        if (!from || !product.id()) return;
        auto& client = *container.read(app::state::clientProvider);
        // The product's own spectrum id wins, then the id of its embedded spectrum, then 0. A
        // product with no spectrumId and an embedded spectrum of id 7 gives 7.
        const auto spectrumId = product.spectrumId().value_or(product.spectrum() ? product.spectrum()->id().value_or(0) : 0);
        push(from, node, preview::productNodePreviewArgs(client, spectrumId, *product.id(), node, nullptr));
    };
    openers.teacherStudent = [](QWidget* from, platform::state::Container& container, std::int64_t spectrumProductId,
                                const models::LearningSpectrum& copy, const NodePtr& node) {
        // A copy without an id opens nothing, because the id is dereferenced for the source just
        // below.
        if (!from || !copy.id()) return;
        const preview::ViewerPreviewSource source{.kind = preview::ViewerPreviewSourceKind::authorAnalytics,
                                                  .learningSpectrumId = *copy.id(),
                                                  .spectrumProductId = spectrumProductId};
        push(from, node, viewerArgs(container, copy.spectrum()->id().value_or(0), node, source));
    };
    openers.student = [](QWidget* from, platform::state::Container& container, const models::LearningSpectrum& learning,
                         const NodePtr& node) {
        if (!from || !learning.id()) return;
        // The reader's own view names no product, unlike the author's view of a reader above.
        const preview::ViewerPreviewSource source{.kind = preview::ViewerPreviewSourceKind::viewer,
                                                  .learningSpectrumId = *learning.id(),
                                                  .spectrumProductId = std::nullopt};
        push(from, node, viewerArgs(container, learning.spectrumId(), node, source));
    };
}

}  // namespace commerce::analytics::views
