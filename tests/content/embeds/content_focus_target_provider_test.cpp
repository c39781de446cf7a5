#include "content/embeds/content_focus_target_provider.h"

#include "platform/state/container.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace content::embeds {
namespace {

// The jump is set by one screen and taken by an editor opened later: the
// target must outlive the listener that saw it set.
TEST(ContentFocusTargetProvider, KeepsTheTargetWithoutListenersUntilCleared) {
    platform::state::Container container;
    EXPECT_EQ(container.read(contentFocusTargetProvider), std::nullopt);

    const ContentFocusTarget target{QStringLiteral("node-1"), QStringLiteral("todo-1"), QStringLiteral("content-1")};
    {
        auto subscription = container.listen(contentFocusTargetProvider, [](const auto&) {});
        container.read(contentFocusTargetProvider.notifier())->set(target);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(container.read(contentFocusTargetProvider), target);

    container.read(contentFocusTargetProvider.notifier())->clear();
    EXPECT_EQ(container.read(contentFocusTargetProvider), std::nullopt);
}

}  // namespace
}  // namespace content::embeds
