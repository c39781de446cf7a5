#pragma once

#include "platform/state/async_notifier.h"
#include "platform/state/family.h"
#include "platform/state/key_hash.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"

#include <QString>

#include <memory>
#include <vector>

namespace node_editor {

using editor::PreviewContentArgs;
using editor::NodePtr;
using editor::ProblemPtr;

// What a node editor page was opened with. Equal only for the same object:
// two pages over one node hold two contents (and two sets of problem
// editor states).
struct EditContentKey {
    std::shared_ptr<const PreviewContentArgs> args;

    friend bool operator==(const EditContentKey& a, const EditContentKey& b) { return a.args == b.args; }
    [[nodiscard]] QString toString() const;
};

using editor::ProblemContentSource;
using editor::ProblemContentSourceKind;

// The node a node editor works on, with its problems' contents loaded.
struct NodeContentState {
    NodePtr node;
    int currentIndex = 0;
    std::vector<ProblemPtr> problems;
    QString title;
    // An author preview found no problem content to show.
    bool noProblemContent = false;
};

// The node content of a page: loaded once per key (kept while unwatched,
// released by the page that opened it).
class EditContentNotifier : public platform::state::FamilyAsyncNotifier<NodeContentState, EditContentKey> {
public:
    QCoro::Task<NodeContentState> build() override;
    // The same state with another problem selected.
    void selectProblem(int index);
    // The node and its problem list replaced by `problems` (title and the
    // no-content flag kept), with `currentIndex` selected.
    void replaceProblems(std::vector<ProblemPtr> problems, int currentIndex);
    // The problem at `index` renamed: the name trimmed, an empty one
    // removed. Nothing changes for an index outside the list.
    void setProblemName(int index, const QString& name);
    // The problem at `index` with `answer` (a canonical answer text);
    // nothing outside the list, without content, or when it has that answer.
    void setProblemAnswer(int index, const QString& answer);
    // What actions started from the page's content (an intro's media
    // insert) read the container through; unmounted once the content goes.
    [[nodiscard]] const platform::state::Ref& stateRef() const { return ref(); }

private:
    // Every problem's stored media references signed again, all at once.
    QCoro::Task<> signStoredMedia(NodeContentState& loaded, std::int64_t spectrumId);
};

using EditContentFamily = platform::state::Family<EditContentKey, platform::state::AsyncNotifierProvider<EditContentNotifier>>;
extern const EditContentFamily editContentProvider;

// The index a node opens at: 0 with at most one problem, else the wanted
// one clamped into the list.
[[nodiscard]] int initialProblemIndex(int wanted, int problemCount);

}  // namespace node_editor

template <>
struct platform::state::KeyHash<node_editor::EditContentKey> {
    std::size_t operator()(const node_editor::EditContentKey& key) const {
        return std::hash<const void*>{}(key.args.get());
    }
};
