/*
 * Drives a lecture over one spectrum: it loads the nodes, flows and bookmark into a
 * PresentationState, then moves that state between nodes, problems and revealed steps. Selecting a
 * node and going back share one path: save the memory of the board being left, take a new
 * navigation number, hydrate the node across a suspension, and land only if that number is still
 * the current one. Changes after build() are published through update(). The view memories sit
 * beside the state in hashes, so writing them publishes nothing. They have to be saved before the
 * state moves on, because their keys come from the current node and problem index.
 */
#include "learning/presentation/presentation_notifier.h"

#include "app/dialogs/report_error.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "platform/async/microtask.h"
#include "spectrum_editor/session/cloning/problem_slot_identity.h"
#include "spectrum_editor/session/index/mind_map_index.h"

#include <algorithm>

namespace learning {

namespace {

using app::dialogs::ErrorDisplayMode;

// The result is shared as const, so copies of the state can hold the same index. A change to the
// nodes means building a new one, as landNavigation() does.
std::shared_ptr<const editor::MindMapIndex> buildIndex(const std::vector<NodePtr>& nodes, const std::vector<Uuid>& roots,
                                                       bool strict) {
    editor::MindMapIndex::BuildArgs args;
    args.nodes = nodes;
    args.rootOrder = roots;
    args.strictRoots = strict;
    return std::make_shared<const editor::MindMapIndex>(editor::MindMapIndex::build(args));
}

// Counts through a throwaway state, so the limit used for a remembered reveal count is the same
// totalSegmentCount() that revealNextSegment() stops at.
int segmentCountOf(const FlowPtr& flow) {
    PresentationState probe;
    probe.currentFlow = flow;
    return probe.totalSegmentCount();
}

}  // namespace

// Hands back an empty state at once and leaves the load to a microtask. loadInitialData()
// publishes through update(), which starts from state(), so this first state has to be in place
// before it runs.
PresentationState Presentation::build() {
    spectrumId_ = key();
    revealMemory_.clear();
    problemIndexMemory_.clear();
    transformMemory_.clear();
    scrollMemory_.clear();
    lastTransform_.reset();
    navigationGeneration_ = 0;
    // The queued microtask holds only a weak pointer, so it does not prolong the notifier's life.
    // The lock covers a destroyed notifier, isMounted() one that is still held but no longer in
    // use.
    std::weak_ptr<platform::state::detail::NotifierBase> weak = selfGuard();
    platform::async::scheduleMicrotask([weak] {
        const auto self = std::static_pointer_cast<Presentation>(weak.lock());
        if (!self || !self->isMounted()) return;
        platform::async::startDetached(self->loadInitialData(), QStringLiteral("Presentation._loadInitialData"));
    });
    PresentationState initial;
    initial.spectrumId = spectrumId_;
    return initial;
}

app::server::ServerClient& Presentation::client() const { return *ref().read(app::state::clientProvider); }

// Copies the state, lets the callback edit the copy and publishes it. The callback runs before
// this returns, which is why callers may capture locals by reference and move them into the state.
void Presentation::update(const std::function<void(PresentationState&)>& change) {
    if (!isMounted()) return;
    auto next = state();
    change(next);
    setState(std::move(next));
}

QCoro::Task<> Presentation::loadInitialData() {
    if (!isMounted()) co_return;
    // Keeps the object alive while the coroutine is suspended. It can still be unmounted in the
    // meantime, hence the isMounted() check after each await.
    const auto self = selfGuard();
    update([](PresentationState& s) {
        s.isLoading = true;
        s.errorMessage.reset();
    });
    try {
        const auto reply = co_await client().spectrum().findEditSpectrumNodes(spectrumId_, std::nullopt);
        if (!isMounted()) co_return;
        // A missing reply and a reply without a spectrum end the same way, with the unavailable
        // text; the load-failed text is left to exceptions.
        const auto spectrum = reply ? reply->spectrum() : nullptr;
        if (!spectrum) {
            update([](PresentationState& s) {
                s.isLoading = false;
                s.errorMessage = QString::fromUtf16(kSpectrumUnavailableMessage);
            });
            co_return;
        }
        // Problem paths win whenever they are present, even as an empty list. Solution flows are
        // read only when there are no problem paths at all.
        std::vector<FlowPtr> flows;
        if (spectrum->problemPaths()) {
            flows = *spectrum->problemPaths();
        } else if (spectrum->solutionFlows()) {
            flows = *spectrum->solutionFlows();
        }
        // Built before the bookmark is awaited, so an index that throws goes straight to the catch
        // below without a second request.
        const auto index = buildIndex(spectrum->nodes(), spectrum->rootNodeOrder(), false);
        const auto bookmark = co_await loadBookmark();
        if (!isMounted()) co_return;
        // One update publishes nodes, index and flows together, so a watcher does not see nodes
        // without their index.
        update([&](PresentationState& s) {
            s.spectrumName = spectrum->spectrumName();
            s.index = PresentationIndex{index};
            s.nodes = spectrum->nodes();
            s.rootOrder = spectrum->rootNodeOrder();
            s.solutionFlows = std::move(flows);
            s.lastLectureNodeId = bookmark;
            s.isLoading = false;
        });
    } catch (...) {
        if (!isMounted()) co_return;
        app::dialogs::reportError(std::current_exception(), QStringLiteral("Presentation._loadInitialData"),
                                  ErrorDisplayMode::silent);
        update([](PresentationState& s) {
            s.isLoading = false;
            s.errorMessage = QString::fromUtf16(kLoadFailedMessage);
        });
    }
}

// A failure here costs only the bookmark: the exception ends in nullopt, the same answer as for a
// spectrum without one, and the load goes on.
QCoro::Task<std::optional<Uuid>> Presentation::loadBookmark() {
    const auto self = selfGuard();
    try {
        const auto bookmark = co_await client().lectureBookmark().getBookmark(spectrumId_);
        if (!bookmark) co_return std::nullopt;
        co_return bookmark->nodeId();
    } catch (...) {
        if (isMounted())
            app::dialogs::reportError(std::current_exception(), QStringLiteral("Presentation._loadBookmark"),
                                      ErrorDisplayMode::silent);
    }
    co_return std::nullopt;
}

QCoro::Task<> Presentation::saveBookmark(Uuid nodeId) {
    // Nobody waits for the write, and it must not keep a closed page's
    // controller alive.
    const std::weak_ptr<platform::state::detail::NotifierBase> weak = selfGuard();
    // The server reference and the id are taken into the coroutine frame before the suspension,
    // because the notifier may be gone after it. The catch reaches members only through the locked
    // pointer.
    auto& server = client();
    const auto spectrumId = spectrumId_;
    try {
        co_await server.lectureBookmark().setBookmark(spectrumId, nodeId);
    } catch (...) {
        const auto self = weak.lock();
        if (self && self->isMounted())
            app::dialogs::reportError(std::current_exception(), QStringLiteral("Presentation._saveBookmark"),
                                      ErrorDisplayMode::silent);
    }
}

// Returns the very same node when there is nothing to fetch. One problem without content is enough
// to request the whole list: with three problems and one gap, all three are sent. The answer goes
// into a copy of the node.
QCoro::Task<NodePtr> Presentation::hydrateNode(NodePtr node) {
    const bool needsContents = node->kind() == models::ServerNodeKind::problem && !node->problems().empty() &&
                               std::any_of(node->problems().begin(), node->problems().end(),
                                           [](const auto& problem) { return !problem || !problem->content(); });
    if (!needsContents) co_return node;
    auto problems = co_await client().problem().getOwnedProblemContents(node->problems(), spectrumId_);
    models::ServerNode::Patch patch;
    patch.problems = std::move(problems);
    co_return node->copyWith(patch);
}

// The latest call wins. If A takes number 1 and B takes number 2 while A is still loading, A finds
// 2 instead of 1 when it resumes and gives up without touching the state.
QCoro::Task<> Presentation::selectNode(NodePtr node, bool pushOnStack) {
    if (!node || !isMounted()) co_return;
    const auto self = selfGuard();
    const auto generation = ++navigationGeneration_;
    saveCurrentMemory();
    const auto shown = co_await hydrateNode(node);
    if (!isMounted() || navigationGeneration_ != generation) co_return;
    // The last entry is the node on show. Selecting A gives [A]; drilling from there into B gives
    // [A, B]. A plain selection drops the earlier trail.
    auto stack = pushOnStack ? state().nodeStack : std::vector<Uuid>{};
    stack.push_back(shown->id());
    landNavigation(shown, std::move(stack));
}

// Pops the node on show and lands on the one beneath it, so [A, B] becomes [A]. Reading
// stack.back() needs an entry left after the pop, which rests on canGoBack().
QCoro::Task<> Presentation::goBack() {
    if (!isMounted()) co_return;
    const auto self = selfGuard();
    const auto before = state();
    if (!before.canGoBack()) {
        // Abandons a selection still loading.
        ++navigationGeneration_;
        co_return;
    }
    saveCurrentMemory();
    auto stack = before.nodeStack;
    stack.pop_back();
    if (!before.index) co_return;
    const auto target = (*before.index)->node(stack.back());
    if (!target) co_return;
    // The number is taken only once a target is found, so a press that finds none leaves a pending
    // selection running.
    const auto generation = ++navigationGeneration_;
    const auto shown = co_await hydrateNode(target);
    if (!isMounted() || navigationGeneration_ != generation) co_return;
    landNavigation(shown, std::move(stack));
}

// Puts the hydrated node into the node list and the new index, so a later visit finds its contents
// and hydrateNode() can skip the request. The index is built before update(), so a throw leaves
// the published state unchanged.
void Presentation::landNavigation(const NodePtr& shown, std::vector<Uuid> stack) {
    auto nodes = state().nodes;
    for (auto& node : nodes)
        if (node && node->id() == shown->id()) node = shown;
    // A node listing a missing child fails here, like a failed hydration.
    const auto index = buildIndex(nodes, state().rootOrder, true);
    // The order matters: the problem index picks the flow, and the flow's segment count bounds the
    // reveal count.
    const auto p = rememberedProblemIndex(*shown);
    const auto flow = flowForProblem(shown, p);
    const auto reveal = rememberedRevealCount(shown, flow, p);
    problemIndexMemory_.insert(shown->id().toString(), p);
    update([&](PresentationState& s) {
        s.index = PresentationIndex{index};
        s.currentNode = shown;
        s.currentProblemIndex = p;
        s.currentFlow = flow;
        s.revealedSegmentCount = reveal;
        s.lastLectureNodeId = shown->id();
        s.nodes = std::move(nodes);
        s.nodeStack = std::move(stack);
        s.errorMessage.reset();
    });
    platform::async::startDetached(saveBookmark(shown->id()), QStringLiteral("Presentation._saveBookmark"));
}

// Runs without suspension and leaves navigationGeneration_ alone, so a node still loading will
// land over this switch.
void Presentation::selectProblem(int index) {
    const auto node = state().currentNode;
    if (!node || node->kind() != models::ServerNodeKind::problem || node->problems().empty()) return;
    saveCurrentMemory();
    const auto i = clampedProblemIndex(*node, index);
    const auto flow = flowForProblem(node, i);
    const auto reveal = rememberedRevealCount(node, flow, i);
    problemIndexMemory_.insert(node->id().toString(), i);
    update([&](PresentationState& s) {
        s.currentProblemIndex = i;
        s.currentFlow = flow;
        s.revealedSegmentCount = reveal;
        s.errorMessage.reset();
    });
}

// The new number makes a hydration in flight give up, so a node cannot open after the close. The
// bookmark and the loaded spectrum stay in the state.
void Presentation::closeCurrentNode() {
    ++navigationGeneration_;
    saveCurrentMemory();
    update([](PresentationState& s) {
        s.currentNode = nullptr;
        s.currentProblemIndex = 0;
        s.currentFlow = nullptr;
        s.revealedSegmentCount = 0;
        s.nodeStack.clear();
        s.errorMessage.reset();
    });
}

// With three segments the count climbs 0, 1, 2, 3 and further calls publish nothing.
void Presentation::revealNextSegment() {
    const auto s = state();
    const auto total = s.totalSegmentCount();
    if (total <= 0 || s.revealedSegmentCount >= total) return;
    update([](PresentationState& next) {
        ++next.revealedSegmentCount;
        next.errorMessage.reset();
    });
}

void Presentation::hideLastSegment() {
    const auto count = state().revealedSegmentCount;
    if (count <= 0) return;
    if (count == 1) {
        // Hiding back to nothing resets the flow view of this problem.
        if (const auto key = currentMemoryKey()) {
            // Both copies have to go: with lastTransform_ left in place, the next
            // saveCurrentMemory() would store the old transform under this key again.
            transformMemory_.remove(*key);
            lastTransform_.reset();
        }
    }
    update([](PresentationState& next) {
        --next.revealedSegmentCount;
        next.errorMessage.reset();
    });
}

void Presentation::setBlackboardMode(BlackboardMode mode) {
    update([mode](PresentationState& s) { s.blackboardMode = mode; });
}

// Gives way to a method the user picked, and publishes nothing when the method is already set.
void Presentation::applyAutomaticInputMethod(BlackboardInputMethod method) {
    const auto s = state();
    if (s.blackboardInputMethodUserOverridden || s.blackboardInputMethod == method) return;
    update([method](PresentationState& next) { next.blackboardInputMethod = method; });
}

void Presentation::setLandscape(bool value) {
    update([value](PresentationState& s) { s.isLandscape = value; });
}

// The problem index is kept per node and the other values per memory key, so the index is saved
// even where no such key exists.
void Presentation::saveCurrentMemory() {
    const auto s = state();
    if (!s.currentNode) return;
    problemIndexMemory_.insert(s.currentNode->id().toString(), s.currentProblemIndex);
    const auto key = memoryKeyOf(s.currentNode, s.currentProblemIndex);
    if (!key) return;
    const auto total = s.totalSegmentCount();
    revealMemory_.insert(*key, total > 0 ? std::clamp(s.revealedSegmentCount, 0, total) : 0);
    // Only a transform reported for this very board is kept under it: a
    // problem whose canvas reported nothing must not inherit the viewport
    // of the problem before it.
    if (lastTransform_ && lastTransform_->first == *key) transformMemory_.insert(*key, lastTransform_->second);
}

int Presentation::rememberedProblemIndex(const models::ServerNode& node) const {
    if (node.kind() != models::ServerNodeKind::problem || node.problems().empty()) return 0;
    return clampedProblemIndex(node, problemIndexMemory_.value(node.id().toString(), 0));
}

// Matches on the problem's content id, trimmed on both sides, among flows scoped to a problem; the
// first match wins. Null means that the problem has no content id or no flow.
FlowPtr Presentation::flowForProblem(const NodePtr& node, int index) const {
    if (!node || node->kind() != models::ServerNodeKind::problem || node->problems().empty()) return nullptr;
    const auto& problem = node->problems()[static_cast<std::size_t>(clampedProblemIndex(*node, index))];
    const auto contentId = problem ? editor::ProblemSlotIdentity::contentIdOf(*problem) : std::nullopt;
    if (!contentId) return nullptr;
    const auto wanted = contentId->trimmed();
    for (const auto& flow : state().solutionFlows) {
        if (flow && flow->scopeKind() == models::SolutionFlowScopeKind::problem && flow->scopeRefId().trimmed() == wanted)
            return flow;
    }
    return nullptr;
}

// A first visit gives 0. A remembered count above the flow's length is cut down: 4 remembered with
// 3 segments gives 3.
int Presentation::rememberedRevealCount(const NodePtr& node, const FlowPtr& flow, int index) const {
    const auto key = memoryKeyOf(node, index);
    if (!key || !flow) return 0;
    const auto total = segmentCountOf(flow);
    if (total <= 0) return 0;
    return std::clamp(revealMemory_.value(*key, 0), 0, total);
}

// Stored twice on purpose of lookup: the hash answers rememberedBoardTransform(), while the pair
// tells saveCurrentMemory() which board the last report belonged to.
void Presentation::rememberBoardTransform(const Transform4& matrix) {
    if (!state().currentNode) return;
    const auto key = currentMemoryKey();
    if (!key) return;
    lastTransform_ = std::pair(*key, matrix);
    transformMemory_.insert(*key, matrix);
}

std::optional<Transform4> Presentation::rememberedBoardTransform() const {
    const auto key = currentMemoryKey();
    if (!key) return std::nullopt;
    const auto found = transformMemory_.constFind(*key);
    if (found == transformMemory_.cend()) return std::nullopt;
    return *found;
}

std::optional<QString> Presentation::currentMemoryKey() const {
    const auto s = state();
    if (!s.currentNode) return std::nullopt;
    return memoryKeyOf(s.currentNode, s.currentProblemIndex);
}

// Scroll offsets are filed under boardKey(), not under the memory key used for transforms, and
// reads have to use the same one. A negative offset such as -12 is stored as 0.
void Presentation::rememberLectureScroll(double offset) {
    const auto key = state().boardKey();
    if (!key) return;
    scrollMemory_.insert(*key, std::max(offset, 0.0));
}

std::optional<double> Presentation::rememberedLectureScroll() const {
    const auto key = state().boardKey();
    if (!key) return std::nullopt;
    const auto found = scrollMemory_.constFind(*key);
    if (found == scrollMemory_.cend()) return std::nullopt;
    return *found;
}

// Forgets only where the views stood. Reveal counts and problem indexes survive, so a node opened
// again on this notifier still shows its revealed steps.
void Presentation::clearViewMemory() {
    transformMemory_.clear();
    scrollMemory_.clear();
    lastTransform_.reset();
}

}  // namespace learning
