/*
 * Keeps the content of each open preview and carries node edits to the previews that show the
 * node. A build records its arguments in a list held per container and loads through the
 * registered loader, which must be in place before the first load. The updates object finds a
 * preview's notifier by its arguments and passes changes or reloads to it. To reach every preview
 * of a node, it walks the recorded list and compares node ids.
 */
#include "node_editor/content/preview_content_provider.h"

#include "app/state/provider_catalogue.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"
#include "platform/state/provider.h"
#include "platform/state/ref.h"

#include <algorithm>
#include <vector>

namespace node_editor {

namespace {

// One loader for the whole process, not one per container. The local static is created on first
// use, so registration does not depend on the order in which other globals are initialised.
std::shared_ptr<PreviewContentLoader>& registeredLoader() {
    static std::shared_ptr<PreviewContentLoader> loader;
    return loader;
}

// The arguments of the previews open in one container, so that an edit of a
// node reaches each preview of it.
struct OpenPreviews {
    std::vector<PreviewArgsPtr> args;

    void add(const PreviewArgsPtr& opened) {
        // Compared by pointer: building the same preview again adds no second entry, while two
        // previews over one node each have their own.
        if (std::find(args.begin(), args.end(), opened) == args.end()) args.push_back(opened);
    }
    void remove(const PreviewArgsPtr& closed) { std::erase(args, closed); }
};

// The list is shared through a pointer so that a preview's dispose callback can refer to it
// weakly.
const platform::state::Provider<std::shared_ptr<OpenPreviews>> openNodePreviewsProvider{
    QStringLiteral("openNodePreviewsProvider"), [](platform::state::Ref&) { return std::make_shared<OpenPreviews>(); }};

int clampedIndex(int wanted, const std::vector<editor::ProblemPtr>& problems) {
    // Index 4 with three problems gives 2. An empty list gives 0 without calling std::clamp, whose
    // upper bound would be -1.
    return problems.empty() ? 0 : std::clamp(wanted, 0, int(problems.size()) - 1);
}

class FamilyPreviewContentUpdates : public editor::PreviewContentUpdates {
public:
    void update(platform::state::Container& container, const PreviewArgsPtr& args,
                const editor::PreviewNodeChange& change) override {
        if (const auto notifier = openNotifier(container, args)) notifier->update(change);
    }

    void reload(platform::state::Container& container, const PreviewArgsPtr& args, editor::NodePtr node) override {
        // The reload runs detached, so the caller returns without waiting for the new content.
        if (const auto notifier = openNotifier(container, args))
            platform::async::startDetached(notifier->reload(std::move(node)), QStringLiteral("PreviewContentUpdates.reload"));
    }

    void reloadPreviewsOf(platform::state::Container& container, editor::NodePtr node) override {
        if (!node || container.isDisposed()) return;
        // A copy: a reload may open or close previews.
        const auto open = container.read(openNodePreviewsProvider)->args;
        for (const auto& args : open)
            if (args && args->node && args->node->id() == node->id()) reload(container, args, node);
    }

    std::optional<int> shownProblemIndex(platform::state::Container& container, const PreviewArgsPtr& args) override {
        const auto member = previewContentProvider(PreviewContentKey{args});
        // Existence is checked before reading, so asking for the index does not itself open a
        // preview and start a load.
        if (!args || container.isDisposed() || !container.exists(member)) return std::nullopt;
        const auto shown = container.read(member);
        if (const auto* value = shown.valueOrNull()) return value->currentIndex;
        return std::nullopt;
    }

private:
    static std::shared_ptr<PreviewContentNotifier> openNotifier(platform::state::Container& container,
                                                                const PreviewArgsPtr& args) {
        const auto member = previewContentProvider(PreviewContentKey{args});
        // The same check comes first here, so a change meant for a closed preview is dropped
        // instead of opening it.
        if (!args || container.isDisposed() || !container.exists(member)) return nullptr;
        try {
            return container.read(member.notifier());
        } catch (const platform::StateError&) {
            // A preview whose load failed has no content to change.
            return nullptr;
        }
    }
};

}  // namespace

QString PreviewContentKey::toString() const {
    const auto id = args && args->node ? args->node->id().toString() : QStringLiteral("none");
    return QStringLiteral("(%1@%2)").arg(id).arg(quintptr(args.get()), 0, 16);
}

// A later registration replaces the earlier loader for the loads that start after it.
void registerPreviewContentLoader(std::shared_ptr<PreviewContentLoader> loader) {
    registeredLoader() = std::move(loader);
}

PreviewArgsPtr PreviewContentNotifier::currentArgs() const {
    auto args = key().args;
    // A live node that differs from the one the preview was opened with goes into a copy of the
    // arguments. The key keeps its own object, since its identity is what finds the preview.
    if (args && args->liveNode)
        if (auto live = args->liveNode(); live && live != args->node)
            return std::make_shared<const PreviewContentArgs>(args->copyWith({.node = std::move(live)}));
    return args;
}

QCoro::Task<NodeContentState> PreviewContentNotifier::load(PreviewArgsPtr args) {
    // The local copy of the pointer keeps this loader alive until the load ends, even if another
    // is registered meanwhile.
    const auto loader = registeredLoader();
    if (!loader) throw platform::StateError(QStringLiteral("PreviewContentLoader is not registered"));
    co_return co_await loader->load(ref(), std::move(args));
}

QCoro::Task<NodeContentState> PreviewContentNotifier::build() {
    const auto open = ref().read(openNodePreviewsProvider);
    // Recorded before the load starts, so the preview is already in the list while its content is
    // on the way.
    open->add(key().args);
    // The callback captures the arguments and a weak pointer to the list, so it neither extends
    // the list's life nor fails when the list goes first.
    ref().onDispose([weak = std::weak_ptr(open), args = key().args] {
        if (const auto still = weak.lock()) still->remove(args);
    });
    co_return co_await load(currentArgs());
}

void PreviewContentNotifier::selectProblem(int index) {
    const auto current = state();
    const auto* value = current.valueOrNull();
    if (!value) return;
    auto next = *value;
    next.currentIndex = clampedIndex(index, next.problems);
    setData(std::move(next));
}

void PreviewContentNotifier::update(const editor::PreviewNodeChange& change) {
    const auto current = state();
    const auto* value = current.valueOrNull();
    if (!value || !value->node || !change) return;
    auto next = *value;
    // The change receives the shown node and returns its replacement; a null result leaves the
    // state as it was.
    next.node = change(value->node);
    if (!next.node) return;
    next.problems = next.node->problems();
    // The new node may have fewer problems: index 2 becomes 1 when two are left.
    next.currentIndex = clampedIndex(next.currentIndex, next.problems);
    next.title = next.node->title();
    setData(std::move(next));
}

QCoro::Task<> PreviewContentNotifier::reload(editor::NodePtr node) {
    // The guard stays in the coroutine frame, so it lasts across the load awaited below.
    const auto self = selfGuard();
    auto args = key().args;
    if (!args || !node) co_return;
    const auto shown = state();
    // The problem the reader was looking at stays selected.
    const int selected = shown.valueOrNull() ? shown.valueOrNull()->currentIndex : args->initialProblemIndex;
    // The given node is used directly, without asking currentArgs. If the reader is at index 2 of
    // a preview opened at 0, the load is asked for 2.
    auto next = std::make_shared<const PreviewContentArgs>(
        args->copyWith({.node = std::move(node), .initialProblemIndex = selected}));
    setState(shown.asReloading());
    // The guard turns a failed load into an error state, so the failure shows in the preview
    // instead of leaving the detached task.
    setState(co_await platform::state::AsyncValue<NodeContentState>::guard(load(std::move(next))));
}

const PreviewContentFamily previewContentProvider{QStringLiteral("previewContentProvider"),
                                                  app::state::catalogueOptions("previewContentProvider")};

std::shared_ptr<editor::PreviewContentUpdates> makePreviewContentUpdates() {
    return std::make_shared<FamilyPreviewContentUpdates>();
}

}  // namespace node_editor
