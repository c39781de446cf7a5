#pragma once

#include "learning/preview/preview_content_args.h"
#include "node_editor/problem/problem_editor_state.h"
#include "platform/state/async_notifier.h"
#include "platform/state/family.h"
#include "platform/state/key_hash.h"

#include <QString>

#include <optional>

namespace learning::preview {

// One previewed problem: the preview's arguments (by identity, as the
// preview's own key) and the problem's key text, fixed when the key is
// made. The problem record takes no part in equality, so a renamed copy of
// it keeps its state.
struct PreviewProblemKey {
    PreviewArgsPtr args;
    ProblemPtr problem;
    QString problemKey;

    [[nodiscard]] static PreviewProblemKey of(PreviewArgsPtr args, ProblemPtr problem);

    friend bool operator==(const PreviewProblemKey& a, const PreviewProblemKey& b) {
        return a.args == b.args && a.problemKey == b.problemKey;
    }
    [[nodiscard]] QString toString() const;
};

// The read-only twin of the problem editor's state: the problem as the
// preview's content has it now (the one whose content has the key
// problem's temporary id, else the key's own), its stem and answer decoded
// as the editors decode them. Rebuilt on every change of the preview's
// content; a replaced or abandoned state's controllers are disposed once.
class PreviewProblemNotifier
    : public platform::state::FamilyAsyncNotifier<node_editor::ProblemEditorState, PreviewProblemKey> {
public:
    ~PreviewProblemNotifier() override;
    QCoro::Task<node_editor::ProblemEditorState> build() override;

private:
    std::optional<node_editor::ProblemEditorState> last_;
};

using PreviewProblemFamily =
    platform::state::Family<PreviewProblemKey, platform::state::AsyncNotifierProvider<PreviewProblemNotifier>>;
extern const PreviewProblemFamily previewProblemProvider;

// The problem of `problems` whose content carries `problem`'s temporary
// id, else the one with its key text (a reload's new copy of it); else
// `problem` itself.
[[nodiscard]] ProblemPtr previewedProblemIn(const std::vector<ProblemPtr>& problems, const ProblemPtr& problem);

}  // namespace learning::preview

template <>
struct platform::state::KeyHash<learning::preview::PreviewProblemKey> {
    std::size_t operator()(const learning::preview::PreviewProblemKey& key) const {
        return platform::state::combineHash(std::hash<const void*>{}(key.args.get()), qHash(key.problemKey));
    }
};
