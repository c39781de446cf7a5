#pragma once

#include "learning/preview/preview_content_loading.h"
#include "platform/state/async_notifier.h"
#include "platform/state/family.h"
#include "platform/state/key_hash.h"

namespace learning::preview {

// A preview's arguments by identity: each opening is its own key.
struct PreviewContentKey {
    PreviewArgsPtr args;

    friend bool operator==(const PreviewContentKey& a, const PreviewContentKey& b) { return a.args == b.args; }
    [[nodiscard]] QString toString() const;
};

// The content of one node preview, loaded by its source; released when no
// view watches it, and loaded again on every invalidation.
class PreviewContentNotifier : public platform::state::FamilyAsyncNotifier<PreviewContentState, PreviewContentKey> {
public:
    QCoro::Task<PreviewContentState> build() override;
    // The same content with another problem selected (kept in the list).
    void selectProblem(int index);
};

using PreviewContentFamily =
    platform::state::Family<PreviewContentKey, platform::state::AsyncNotifierProvider<PreviewContentNotifier>>;
extern const PreviewContentFamily previewContentProvider;

}  // namespace learning::preview

template <>
struct platform::state::KeyHash<learning::preview::PreviewContentKey> {
    std::size_t operator()(const learning::preview::PreviewContentKey& key) const {
        return std::hash<const void*>{}(key.args.get());
    }
};
