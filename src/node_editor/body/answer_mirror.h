#pragma once

#include "node_editor/problem/problem_editor_state.h"
#include "platform/richtext/delta.h"
#include "platform/state/subscription.h"

#include <QString>

#include <memory>

namespace platform::state {
class Container;
}

namespace node_editor::body {

// Keeps a problem's final answer canonical and mirrored while it is typed:
// after each change of the answer document (once the change has been told
// to every listener), a document that is not in the canonical answer form is
// replaced by it, caret kept and clamped, and the canonical text is written
// into the page's content state and the problem's editor state. The stem is
// not mirrored: it is read back at save.
class AnswerMirror {
public:
    AnswerMirror(platform::state::Container& container, ProblemEditorKey key,
                 std::shared_ptr<platform::richtext::RichTextController> answer);
    ~AnswerMirror();
    AnswerMirror(const AnswerMirror&) = delete;
    AnswerMirror& operator=(const AnswerMirror&) = delete;

    // Replaces the answer document by the document of `canonical`; the
    // changes this causes are not mirrored again.
    void replaceAnswerWithCanonical(const QString& canonical);

private:
    void onAnswerChanged();

    platform::state::Container& container_;
    ProblemEditorKey key_;
    std::shared_ptr<platform::richtext::RichTextController> answer_;
    platform::state::Subscription changes_;
    bool suppressAnswerSync_ = false;
    bool changeQueued_ = false;
    // The last queued change was an undo or redo.
    bool fromHistory_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Whether `canonical` (an answer text) holds the same ops as `document`,
// keys of objects in any order.
[[nodiscard]] bool answerDocumentIs(const platform::richtext::Delta& document, const QString& canonical);

}  // namespace node_editor::body
