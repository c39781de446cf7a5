/*
 * Ties a problem stem's images and videos to the problem's editor state in the container. A target
 * keeps just the key and the node and spectrum ids; each of its reads looks the state up again and
 * gives an empty result once that is gone. The media source shares one such target between its
 * upload filter and its address signing, and the insert action builds its own for a single run.
 */
#include "node_editor/body/problem_stem_media.h"

#include "app/dialogs/page_context.h"
#include "node_editor/actions/media_insert.h"
#include "node_editor/actions/problem_media_urls.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"

namespace node_editor::body {

ProblemStemMediaTarget::ProblemStemMediaTarget(platform::state::Container& container, ProblemEditorKey key,
                                               protocol::Uuid nodeId, std::int64_t spectrumId)
    : container_(container), key_(std::move(key)), nodeId_(nodeId), spectrumId_(spectrumId) {}

// Gives a copy because the pointer leads into the local value. A state whose problem has no
// content counts as not loaded, so callers may dereference content() without a test.
std::optional<ProblemEditorState> ProblemStemMediaTarget::loaded() const {
    if (!container_.exists(problemEditorProvider(key_))) return std::nullopt;
    const auto value = container_.read(problemEditorProvider(key_));
    const auto* state = value.valueOrNull();
    if (!state || !state->problem->content()) return std::nullopt;
    return *state;
}

bool ProblemStemMediaTarget::isLoaded() const { return loaded().has_value(); }

actions::ProblemMediaIndexTarget::Place ProblemStemMediaTarget::place() const {
    Place place{.nodeId = nodeId_, .spectrumId = spectrumId_};
    if (const auto state = loaded()) {
        const auto& content = state->problem->content();
        // The content's own id wins; the id noted on the problem stands in when the content has
        // none.
        place.problemContentId = content->id() ? content->id() : state->problem->contentId();
        // A blank temporary id stays unset, so that uploads cannot be matched by it.
        if (content->tempId() && !content->tempId()->trimmed().isEmpty()) place.problemContentTempId = content->tempId();
    }
    return place;
}

// An empty list means either no media or no loaded state; isLoaded() tells them apart.
actions::CosIndexList ProblemStemMediaTarget::mediaIndex() const {
    const auto state = loaded();
    return state ? state->problem->content()->cosIndexes() : actions::CosIndexList{};
}

void ProblemStemMediaTarget::publishMediaIndex(actions::CosIndexList index) {
    // Drops the index when the problem went away in the meantime.
    if (!isLoaded()) return;
    container_.read(problemEditorProvider(key_).notifier())->setMediaIndex(std::move(index));
}

std::optional<QString> ProblemStemMediaTarget::contentDocument() const {
    const auto state = loaded();
    if (!state) return std::nullopt;
    return state->problem->content()->content();
}

std::map<QString, QString> ProblemStemMediaTarget::mediaOwners() const {
    if (!isLoaded()) return {};
    return container_.read(problemEditorProvider(key_).notifier())->currentMediaOwners();
}

BodyMediaSource stemMediaSource(platform::state::Container& container, ProblemEditorKey key, protocol::Uuid nodeId,
                                std::int64_t spectrumId) {
    auto target = std::make_shared<ProblemStemMediaTarget>(container, key, nodeId, spectrumId);
    // A plain pointer that the signing lambda keeps: the container must outlive the returned
    // source.
    auto* held = &container;
    return {
        .target = target,
        .owns =
            [target](const content::media::PendingMediaUpload& upload) {
                if (upload.deltaType != protocol::models::DeltaType::problemContent) return false;
                const auto place = target->place();
                // Each id is tested for presence first, since two unset ids would otherwise
                // compare as equal and claim a foreign upload.
                return (place.problemContentId && upload.problemContentId == place.problemContentId) ||
                       (place.problemContentTempId && upload.problemContentTempId == place.problemContentTempId);
            },
        .watch = [key](platform::state::ProviderWatcher& watcher) { (void)watcher.watch(problemEditorProvider(key)); },
        .observeIndex = {},
        .signAddresses = [held, key, target]() -> QCoro::Task<> {
            // Captures live in the closure, not in the coroutine's frame. They are all read before
            // the co_await; a use after it would need the closure to be still alive.
            if (!held->exists(problemEditorProvider(key))) co_return;
            auto ref = held->read(problemEditorProvider(key).notifier())->stateRef();
            actions::ProblemMediaUrlRefresher refresher(std::move(ref), target);
            co_await refresher.refreshProblemMediaUrls(std::nullopt);
        },
    };
}

QCoro::Task<> insertMediaIntoStem(platform::state::Container& container, ProblemEditorKey key, protocol::Uuid nodeId,
                                  std::int64_t spectrumId, QWidget* view, bool isVideo) {
    if (!container.exists(problemEditorProvider(key))) co_return;
    const auto value = container.read(problemEditorProvider(key));
    const auto* state = value.valueOrNull();
    if (!state) co_return;
    const auto controller = state->contentController;
    // Last use of the key before it is moved into the target below.
    const auto ref = container.read(problemEditorProvider(key).notifier())->stateRef();
    // Both live across the picker's wait; the target reads the state anew.
    auto target = std::make_shared<ProblemStemMediaTarget>(container, std::move(key), nodeId, spectrumId);
    auto page = std::make_shared<app::dialogs::WidgetPageContext>(view);
    co_await actions::insertMediaIntoProblemField(ref, *target, controller, page, isVideo);
}

}  // namespace node_editor::body
