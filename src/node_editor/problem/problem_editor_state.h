#pragma once

#include "node_editor/content/node_content_state.h"
#include "platform/state/async_notifier.h"
#include "platform/state/family.h"
#include "platform/state/key_hash.h"
#include "platform/state/observer_list.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace platform::richtext {
class RichTextController;
}

namespace node_editor {

// One problem's editor state in one page: the page's arguments (by
// identity, so two pages never share a state) and the problem's key text.
struct ProblemEditorKey {
    std::shared_ptr<const PreviewContentArgs> args;
    QString problemKey;

    friend bool operator==(const ProblemEditorKey& a, const ProblemEditorKey& b) {
        return a.args == b.args && a.problemKey == b.problemKey;
    }
    [[nodiscard]] QString toString() const;
};

// The documents of one problem as its editors hold them: the stem's and the
// answer's controllers over the problem's loaded content. Replaced by
// copies; controllers are disposed once, by whoever drops them last.
struct ProblemEditorState {
    ProblemPtr problem;
    std::shared_ptr<platform::richtext::RichTextController> contentController;
    std::shared_ptr<platform::richtext::RichTextController> answerController;

    struct Patch {
        std::optional<ProblemPtr> problem;
        std::optional<std::shared_ptr<platform::richtext::RichTextController>> contentController;
        std::optional<std::shared_ptr<platform::richtext::RichTextController>> answerController;
    };
    [[nodiscard]] ProblemEditorState copyWith(const Patch& patch) const;
    // Disposes both controllers (each at most once over the whole run).
    void disposeControllers() const;
    // Disposes the controllers of this state that `next` no longer holds.
    void disposeReplaced(const ProblemEditorState& next) const;
};

// Builds the controllers of the problem its key names in the page's content
// (the stem with its media references, the answer in its canonical form);
// the state is kept while unwatched and released by the page. Its
// controllers are disposed when it is replaced or goes.
class ProblemEditorNotifier : public platform::state::FamilyAsyncNotifier<ProblemEditorState, ProblemEditorKey> {
public:
    ~ProblemEditorNotifier() override;
    QCoro::Task<ProblemEditorState> build() override;
    // Replaces the state, disposing the controllers it drops.
    void setData(ProblemEditorState next);
    // The loaded content with another media index (the media inserts'
    // target); nothing while the state loads.
    void setMediaIndex(std::vector<protocol::models::Ptr<protocol::models::CosIndex>> index);
    // The loaded content with `answer` (a canonical answer text); nothing
    // while the state loads or when the content holds that answer already.
    void setAnswer(const QString& answer);
    // What actions started from this state read the container through; it
    // stops being mounted once the state goes.
    [[nodiscard]] const platform::state::Ref& stateRef() const { return ref(); }

    // The content that owns each media key the state's stem document
    // references as "cos://<content id>/<key>" (lower-case UUID text).
    [[nodiscard]] static std::map<QString, QString> mediaOwnerIds(const ProblemEditorState& state);
    // The owner of one media key, or none: the map is built at the first call
    // and answered from afterwards, until the stem's document changes (or
    // another controller takes its place).
    [[nodiscard]] std::optional<QString> resolveMediaOwner(const QString& key);
    // The whole map, kept as resolveMediaOwner keeps it; empty while loading.
    [[nodiscard]] std::map<QString, QString> currentMediaOwners();

private:
    std::optional<ProblemEditorState> last_;
    struct MediaOwners {
        std::weak_ptr<platform::richtext::RichTextController> controller;
        std::map<QString, QString> owners;
        // Set by the controller's next change (the map is never dropped from
        // inside its own listener).
        std::shared_ptr<bool> stale;
        platform::state::Subscription changes;
    };
    std::optional<MediaOwners> mediaOwners_;
};

using ProblemEditorFamily =
    platform::state::Family<ProblemEditorKey, platform::state::AsyncNotifierProvider<ProblemEditorNotifier>>;
extern const ProblemEditorFamily problemEditorProvider;

// The state of a loaded problem, built at once (what the notifier's build answers).
[[nodiscard]] ProblemEditorState buildProblemEditorState(const ProblemPtr& problem);
// A problem's key text: its content id, else its content's id, else the
// content's temporary id, else its name, else "problem-" and the record's
// identity.
[[nodiscard]] QString problemKeyOf(const ProblemPtr& problem);

}  // namespace node_editor

template <>
struct platform::state::KeyHash<node_editor::ProblemEditorKey> {
    std::size_t operator()(const node_editor::ProblemEditorKey& key) const {
        return platform::state::combineHash(std::hash<const void*>{}(key.args.get()), qHash(key.problemKey));
    }
};
