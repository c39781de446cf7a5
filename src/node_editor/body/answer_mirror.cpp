#include "node_editor/body/answer_mirror.h"

#include "content/format/canonical_delta.h"
#include "content/format/stored_documents.h"
#include "content/format/stored_json.h"
#include "node_editor/content/node_content_state.h"
#include "platform/async/microtask.h"
#include "platform/richtext/json_equivalence.h"
#include "platform/richtext/rich_text_history.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/container.h"

#include <algorithm>

namespace node_editor::body {

namespace rt = platform::richtext;
namespace format = content::format;

namespace {

// The canonical form of an answer document: formulas without an id keep
// none, as the saved answer does, so that a canonical document is a fixed point.
QString canonicalAnswerOf(const rt::Delta& document) {
    return format::canonicalDeltaJsonOfOps(document.toJson(), format::MissingTemplateId::keepNull);
}

}  // namespace

bool answerDocumentIs(const rt::Delta& document, const QString& canonical) {
    const auto parsed = format::tryDecodeStoredJson(canonical);
    if (!parsed) return false;
    // Key order is the writer's business, not the answer's.
    return rt::jsonEquivalent(document.toJson(), *parsed);
}

AnswerMirror::AnswerMirror(platform::state::Container& container, ProblemEditorKey key,
                           std::shared_ptr<rt::RichTextController> answer)
    : container_(container), key_(std::move(key)), answer_(std::move(answer)) {
    changes_ = answer_->addListener([this](const rt::ControllerChange& change) {
        if (change.change.isEmpty() || suppressAnswerSync_) return;
        // An undo or redo brings back a document the history holds: it stays
        // as it comes (rewritten, it would become a new step and the undo
        // could never get past it); its canonical text is still mirrored.
        const auto* history = rt::existingHistoryOf(*answer_);
        fromHistory_ = history != nullptr && history->isApplying();
        if (changeQueued_) return;
        // Not while the controller is still telling its listeners (the editor
        // widget among them) of the change.
        changeQueued_ = true;
        std::weak_ptr<bool> alive = alive_;
        platform::async::scheduleMicrotask([this, alive] {
            if (alive.expired()) return;
            changeQueued_ = false;
            onAnswerChanged();
        });
    });
}

AnswerMirror::~AnswerMirror() { *alive_ = false; }

void AnswerMirror::onAnswerChanged() {
    if (answer_->isDisposed()) return;
    const QString canonical = canonicalAnswerOf(answer_->document());
    if (!fromHistory_ && !answerDocumentIs(answer_->document(), canonical)) replaceAnswerWithCanonical(canonical);

    // What the problem's editor state holds (the empty document while it loads).
    const auto& problemEditor = problemEditorProvider(key_);
    QString held = format::emptyDeltaJson();
    if (container_.exists(problemEditor)) {
        const auto value = container_.read(problemEditor);
        if (const auto* state = value.valueOrNull(); state && state->problem->content())
            held = format::canonicalDeltaJson(state->problem->content()->answer(), format::MissingTemplateId::keepNull);
    }
    if (held == canonical) return;

    const EditContentKey contentKey{key_.args};
    if (container_.exists(editContentProvider(contentKey))) {
        const auto content = container_.read(editContentProvider(contentKey));
        if (const auto* loaded = content.valueOrNull()) {
            const auto& problems = loaded->problems;
            const auto at = std::find_if(problems.begin(), problems.end(), [&](const ProblemPtr& problem) {
                return problemKeyOf(problem) == key_.problemKey;
            });
            if (at != problems.end())
                container_.read(editContentProvider(contentKey).notifier())
                    ->setProblemAnswer(int(at - problems.begin()), canonical);
        }
    }
    if (container_.exists(problemEditor)) container_.read(problemEditor.notifier())->setAnswer(canonical);
}

void AnswerMirror::replaceAnswerWithCanonical(const QString& canonical) {
    if (answer_->isDisposed()) return;
    suppressAnswerSync_ = true;
    const rt::Delta next = format::documentFromStoredDelta(canonical);
    const qint64 last = std::max<qint64>(0, next.length() - 1);
    const auto selection = answer_->selection();
    const qint64 caret = selection.base >= 0 ? std::clamp<qint64>(selection.base, 0, last) : last;
    // The rewrite belongs to the edit that made it necessary: one undo takes
    // back both.
    auto* history = rt::existingHistoryOf(*answer_);
    if (history != nullptr) history->markNextEdit(rt::EditKind::amend);
    try {
        answer_->compose(answer_->document().diff(next), rt::Selection::collapsed(caret));
    } catch (const std::exception&) {
        // A document the controller refuses stays as it was.
    }
    // Not left for the next edit when no change was recorded.
    if (history != nullptr) history->markNextEdit(rt::EditKind::other);
    std::weak_ptr<bool> alive = alive_;
    platform::async::scheduleMicrotask([this, alive] {
        if (!alive.expired()) suppressAnswerSync_ = false;
    });
}

}  // namespace node_editor::body
