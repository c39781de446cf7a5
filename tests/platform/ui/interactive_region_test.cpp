// The registry of a canvas's interactive and blocking regions, and the marks
// that follow their views from scope to scope.
#include "platform/ui/interactive_region.h"

#include <gtest/gtest.h>

#include <memory>

namespace platform::ui {
namespace {

TEST(InteractiveRegionRegistry, AMarkMovesBetweenRegistriesAndLeavesWithItsView) {
    InteractiveRegionRegistry first;
    auto second = std::make_unique<InteractiveRegionRegistry>();
    {
        RegionMark interactive(RegionKind::interactive);
        RegionMark blocking(RegionKind::blocking);
        interactive.update(&first, "card");
        blocking.update(&first, "toolbar");
        EXPECT_TRUE(first.contains(RegionKind::interactive, "card"));
        EXPECT_FALSE(first.contains(RegionKind::blocking, "card"));
        EXPECT_TRUE(first.contains(RegionKind::blocking, "toolbar"));

        interactive.update(second.get(), "card");
        blocking.update(second.get(), "toolbar");
        EXPECT_TRUE(first.keys(RegionKind::interactive).isEmpty());
        EXPECT_TRUE(first.keys(RegionKind::blocking).isEmpty());
        EXPECT_EQ(second->keys(RegionKind::interactive), QSet<QString>{"card"});
        EXPECT_EQ(second->keys(RegionKind::blocking), QSet<QString>{"toolbar"});

        // A view that shares the key does not lose it when the first one goes.
        {
            RegionMark twin(RegionKind::interactive);
            twin.update(second.get(), "card");
        }
        EXPECT_TRUE(second->contains(RegionKind::interactive, "card"));

        // With no registry above it, the mark only leaves the old one.
        blocking.update(nullptr, "toolbar");
        EXPECT_FALSE(second->contains(RegionKind::blocking, "toolbar"));
        EXPECT_EQ(blocking.registry(), nullptr);

        // A registry that goes first leaves its marks detached, not dangling.
        second.reset();
        EXPECT_EQ(interactive.registry(), nullptr);
        interactive.update(&first, "card");
    }
    // The marks' views are gone: their keys with them.
    EXPECT_TRUE(first.keys(RegionKind::interactive).isEmpty());
}

TEST(InteractiveRegion, ARegionMarkFollowsItsViewFromScopeToScopeAndLeavesWithIt) {
    QWidget root;
    auto* first = new InteractiveRegionScope(&root);
    auto* second = new InteractiveRegionScope(&root);
    auto* holder = new QWidget(first);
    auto* button = new QWidget(holder);
    new InteractiveRegion(button, RegionKind::interactive, QStringLiteral("insert-step"));
    auto* shield = new QWidget(holder);
    new InteractiveRegion(shield, RegionKind::blocking, QStringLiteral("palette"));
    EXPECT_TRUE(first->registry().contains(RegionKind::interactive, QStringLiteral("insert-step")));
    EXPECT_TRUE(first->registry().contains(RegionKind::blocking, QStringLiteral("palette")));
    // Moving a view above them brings both under the second scope.
    holder->setParent(second);
    EXPECT_FALSE(first->registry().contains(RegionKind::interactive, QStringLiteral("insert-step")));
    EXPECT_FALSE(first->registry().contains(RegionKind::blocking, QStringLiteral("palette")));
    EXPECT_TRUE(second->registry().contains(RegionKind::interactive, QStringLiteral("insert-step")));
    EXPECT_TRUE(second->registry().contains(RegionKind::blocking, QStringLiteral("palette")));
    // A destroyed view takes its key with it.
    delete button;
    EXPECT_FALSE(second->registry().contains(RegionKind::interactive, QStringLiteral("insert-step")));
    // Without a scope above it, a mark only leaves the old one.
    shield->setParent(&root);
    EXPECT_FALSE(second->registry().contains(RegionKind::blocking, QStringLiteral("palette")));
}

}  // namespace
}  // namespace platform::ui
