#pragma once

#include "node_editor/content/node_content_state.h"
#include "platform/state/async_notifier.h"
#include "platform/state/family.h"
#include "platform/state/key_hash.h"
#include "spectrum_editor/session/node_sessions/preview_content_updates.h"

#include <QString>

#include <memory>

namespace platform::state {
class Ref;
}

namespace node_editor {

using editor::PreviewArgsPtr;
using editor::PreviewContentArgs;

// A preview's arguments by identity: each opening is its own key.
struct PreviewContentKey {
    PreviewArgsPtr args;

    friend bool operator==(const PreviewContentKey& a, const PreviewContentKey& b) { return a.args == b.args; }
    [[nodiscard]] QString toString() const;
};

// The load of a read-only preview by its source, which the reader side
// implements and registers. `ref` reads what the load needs beyond the
// arguments (the client, the pending uploads).
class PreviewContentLoader {
public:
    virtual ~PreviewContentLoader() = default;
    virtual QCoro::Task<NodeContentState> load(const platform::state::Ref& ref, PreviewArgsPtr args) = 0;
};

void registerPreviewContentLoader(std::shared_ptr<PreviewContentLoader> loader);

// The content of one node preview: released when no view watches it, loaded
// again on every invalidation. Without a registered loader the load fails
// with a platform::StateError naming it.
class PreviewContentNotifier : public platform::state::FamilyAsyncNotifier<NodeContentState, PreviewContentKey> {
public:
    QCoro::Task<NodeContentState> build() override;
    // The same content with another problem selected (kept in the list).
    void selectProblem(int index);
    // The loaded content with its node changed; nothing before it loaded.
    void update(const editor::PreviewNodeChange& change);
    // The content loaded again for `node`; the last content stays shown
    // meanwhile, and a failed load shows its error.
    QCoro::Task<> reload(editor::NodePtr node);

private:
    // The node the arguments ask for: the spectrum in edit's version of an
    // author's own node, else the given one.
    [[nodiscard]] PreviewArgsPtr currentArgs() const;
    QCoro::Task<NodeContentState> load(PreviewArgsPtr args);
};

using PreviewContentFamily =
    platform::state::Family<PreviewContentKey, platform::state::AsyncNotifierProvider<PreviewContentNotifier>>;
extern const PreviewContentFamily previewContentProvider;

// The session's updates of open previews over this family.
[[nodiscard]] std::shared_ptr<editor::PreviewContentUpdates> makePreviewContentUpdates();

}  // namespace node_editor

template <>
struct platform::state::KeyHash<node_editor::PreviewContentKey> {
    std::size_t operator()(const node_editor::PreviewContentKey& key) const {
        return std::hash<const void*>{}(key.args.get());
    }
};
