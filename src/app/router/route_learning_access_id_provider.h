#pragma once

#include "app/state/provider_catalogue.h"
#include "platform/state/notifier.h"

#include <cstdint>
#include <optional>

namespace app::router {

// The access id of the learning in view, or none. The learning page reads it
// instead of taking the id as an argument; LearningScreen copies the route's
// id into it. Auto-disposed: the id goes with the last screen or page that
// watches it, so a later learning never starts from a stale id.
class RouteLearningAccessId : public platform::state::Notifier<std::optional<std::int64_t>> {
public:
    std::optional<std::int64_t> build() override { return std::nullopt; }

    void set(std::optional<std::int64_t> accessId) { setState(accessId); }
    [[nodiscard]] std::optional<std::int64_t> current() const { return state(); }
};

inline const platform::state::NotifierProvider<RouteLearningAccessId> routeLearningAccessIdProvider{
    QStringLiteral("routeLearningAccessIdProvider"), app::state::catalogueOptions("routeLearningAccessIdProvider")};

}  // namespace app::router
