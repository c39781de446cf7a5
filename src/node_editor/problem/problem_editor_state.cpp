/*
 * Holds the editable state of one problem: its record and the two rich text controllers made from
 * its stem and answer. build() finds the problem in the page's loaded content by its key text, and
 * later edits go through setData(), which swaps in a changed copy. last_ mirrors the newest state,
 * so that controllers dropped by a swap, a rebuild or the destructor can be disposed, and the
 * stem's media owners looked up, without asking the base class.
 */
#include "node_editor/problem/problem_editor_state.h"

#include "app/state/provider_catalogue.h"
#include "content/editor/app_quill_controller.h"
#include "content/format/canonical_delta.h"
#include "content/format/media_references.h"
#include "content/format/stored_documents.h"
#include "content/records/media_index.h"
#include "platform/core/failure.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/ref.h"

namespace node_editor {

namespace {

// States are copied and share their controllers, so the same one can get here twice; the check
// turns the second call into nothing.
void disposeOnce(const std::shared_ptr<platform::richtext::RichTextController>& controller) {
    if (controller && !controller->isDisposed()) controller->dispose();
}

}  // namespace

// The arguments appear as their address in hex: key text "p1" with arguments at 0x1f0 gives
// "(p1@1f0)".
QString ProblemEditorKey::toString() const {
    return QStringLiteral("(%1@%2)").arg(problemKey).arg(quintptr(args.get()), 0, 16);
}

// An empty temporary id or name counts as absent and falls through. The last resort is the
// record's address, so that key fits this one object and not a copy of it.
QString problemKeyOf(const ProblemPtr& problem) {
    if (problem->contentId()) return problem->contentId()->toString();
    if (const auto& content = problem->content()) {
        if (content->id()) return content->id()->toString();
        if (content->tempId() && !content->tempId()->isEmpty()) return *content->tempId();
    }
    if (problem->name() && !problem->name()->isEmpty()) return *problem->name();
    return QStringLiteral("problem-%1").arg(quintptr(problem.get()), 0, 16);
}

// A patch field that is set replaces the old value even when it holds a null pointer; only an
// unset one keeps it.
ProblemEditorState ProblemEditorState::copyWith(const Patch& patch) const {
    return {.problem = patch.problem.value_or(problem),
            .contentController = patch.contentController.value_or(contentController),
            .answerController = patch.answerController.value_or(answerController)};
}

void ProblemEditorState::disposeControllers() const {
    disposeOnce(contentController);
    disposeOnce(answerController);
}

// Compares by pointer. A copy with another problem but the same controllers disposes nothing, so
// an edit of the record leaves the open editors working.
void ProblemEditorState::disposeReplaced(const ProblemEditorState& next) const {
    if (contentController != next.contentController) disposeOnce(contentController);
    if (answerController != next.answerController) disposeOnce(answerController);
}

ProblemEditorState buildProblemEditorState(const ProblemPtr& problem) {
    const auto& content = problem->content();
    if (!content) throw platform::StateError(QStringLiteral("题目内容缺失，无法编辑"));
    // The media keys let the stem's decoding resolve its media references; the answer is read
    // without them.
    const auto keys = content::format::MediaIndexKeys::of(content::records::mediaIndexEntriesOf(content->cosIndexes()));
    const std::optional<QString> contentId =
        content->id() ? std::optional(content->id()->toString()) : std::nullopt;
    return {.problem = problem,
            .contentController = content::editor::createAppQuillController(
                content::format::decodeDocument(content->content(), keys, contentId)),
            .answerController =
                content::editor::createAppQuillController(content::format::documentFromStoredDelta(content->answer()))};
}

// The last state's controllers have no later state to replace them, so they are disposed here.
ProblemEditorNotifier::~ProblemEditorNotifier() {
    if (last_) last_->disposeControllers();
}

QCoro::Task<ProblemEditorState> ProblemEditorNotifier::build() {
    const auto& key = this->key();
    // Read once and not watched: edits made here are not thrown away by a later change of the
    // page's content.
    const auto content = ref().read(editContentProvider(EditContentKey{key.args}));
    const auto* loaded = content.valueOrNull();
    if (!loaded) throw platform::StateError(QStringLiteral("The node's content is not loaded"));
    for (const auto& problem : loaded->problems)
        if (problemKeyOf(problem) == key.problemKey) {
            auto state = buildProblemEditorState(problem);
            // Runs after the new state is built, so a failed build leaves the old controllers
            // usable.
            if (last_) last_->disposeReplaced(state);
            last_ = state;
            co_return state;
        }
    throw platform::StateError(QStringLiteral("No problem %1 in the node's content").arg(key.problemKey));
}

void ProblemEditorNotifier::setData(ProblemEditorState next) {
    // last_ must still be the old state here, and must be renewed before next is moved into the
    // base class.
    if (last_) last_->disposeReplaced(next);
    last_ = next;
    AsyncNotifier::setData(std::move(next));
}

void ProblemEditorNotifier::setMediaIndex(std::vector<protocol::models::Ptr<protocol::models::CosIndex>> index) {
    // Kept in a local because loaded points into it.
    const auto current = state();
    const auto* loaded = current.valueOrNull();
    if (!loaded || !loaded->problem->content()) return;
    const auto content = loaded->problem->content()->copyWith({.cosIndexes = std::move(index)});
    setData(loaded->copyWith({.problem = loaded->problem->copyWith({.content = content})}));
}

// Changes the record alone; the answer's controller keeps its own document.
void ProblemEditorNotifier::setAnswer(const QString& answer) {
    const auto current = state();
    const auto* loaded = current.valueOrNull();
    if (!loaded || !loaded->problem->content()) return;
    const auto& content = loaded->problem->content();
    // Both sides are brought to canonical form first, so texts that differ only in how they are
    // written cause no new state.
    if (content::format::canonicalDeltaJson(content->answer(), content::format::MissingTemplateId::keepNull) ==
        content::format::canonicalDeltaJson(answer, content::format::MissingTemplateId::keepNull))
        return;
    setData(loaded->copyWith({.problem = loaded->problem->copyWith({.content = content->copyWith({.answer = answer})})}));
}

std::map<QString, QString> ProblemEditorNotifier::mediaOwnerIds(const ProblemEditorState& state) {
    if (!state.contentController) return {};
    return content::format::mediaOwnerIdsOfOps(state.contentController->document().toJson());
}

// Returns a copy of the map, so a caller may keep it while the cache is rebuilt.
std::map<QString, QString> ProblemEditorNotifier::currentMediaOwners() {
    const auto* loaded = last_ ? &*last_ : nullptr;
    if (!loaded || !loaded->contentController || loaded->contentController->isDisposed()) return {};
    // The controller is held weakly so the cache does not prolong its life. An expired one locks
    // to null, which never equals the loaded one, and the map is made again.
    if (mediaOwners_ && !*mediaOwners_->stale && mediaOwners_->controller.lock() == loaded->contentController)
        return mediaOwners_->owners;
    mediaOwners_.reset();
    // Shared with the listener by value, so the flag outlives the move of built into mediaOwners_.
    auto stale = std::make_shared<bool>(false);
    MediaOwners built{.controller = loaded->contentController, .owners = mediaOwnerIds(*loaded), .stale = stale, .changes = {}};
    // The listener only raises the flag, so a burst of keystrokes costs one rebuild, at the next
    // lookup.
    built.changes = loaded->contentController->addListener([stale](const auto&) { *stale = true; });
    mediaOwners_ = std::move(built);
    return mediaOwners_->owners;
}

std::optional<QString> ProblemEditorNotifier::resolveMediaOwner(const QString& key) {
    const auto owners = currentMediaOwners();
    const auto found = owners.find(key);
    if (found == owners.end()) return std::nullopt;
    return found->second;
}

const ProblemEditorFamily problemEditorProvider{QStringLiteral("problemEditorProvider"),
                                                app::state::catalogueOptions("problemEditorProvider")};

}  // namespace node_editor
