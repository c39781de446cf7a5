// The observer list behind the controllers' and holders' listeners: order,
// leaving during a round, and subscriptions that outlive their list.
#include "platform/state/observer_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace platform::state {
namespace {

// Checks that observers are called in the order they were added, and that closing or destroying a
// Subscription, or clearing the list, ends the calls. Observers may change the list from inside a
// round.
TEST(ObserverList, TellsInOrderUntilEachSubscriptionCloses) {
    ObserverList<int> list;
    std::vector<int> heard;
    auto first = list.add([&](int value) { heard.push_back(value); });
    auto second = list.add([&](int value) { heard.push_back(10 * value); });
    list.notify(1);
    first.close();
    EXPECT_FALSE(first.isActive());
    EXPECT_TRUE(second.isActive());
    list.notify(2);
    {
        // The move takes the subscription over and the end of the scope closes it, so the 3
        // reaches nobody.
        const Subscription gone = std::move(second);
    }
    list.notify(3);
    EXPECT_EQ(heard, (std::vector<int>{1, 10, 20}));
    EXPECT_TRUE(list.empty());
}

TEST(ObserverList, OneClosedDuringARoundIsNotToldAndOneAddedWaitsForTheNext) {
    ObserverList<> list;
    std::vector<int> heard;
    Subscription second;
    std::vector<Subscription> added;
    auto first = list.add([&] {
        heard.push_back(1);
        // Not yet told in this round, so the 2 is never heard. In the second round another
        // observer is added and waits in turn, hence a single 3.
        second.close();
        added.push_back(list.add([&] { heard.push_back(3); }));
    });
    second = list.add([&] { heard.push_back(2); });
    list.notify();
    EXPECT_EQ(heard, (std::vector<int>{1}));
    heard.clear();
    list.notify();
    EXPECT_EQ(heard, (std::vector<int>{1, 3}));
}

TEST(ObserverList, ASubscriptionMayOutliveItsListAndClearEndsThemAll) {
    Subscription kept;
    {
        ObserverList<> list;
        kept = list.add([] {});
        auto other = list.add([] {});
        list.clear();
        EXPECT_FALSE(other.isActive());
        // A cleared list still accepts observers.
        kept = list.add([] {});
        EXPECT_TRUE(kept.isActive());
    }
    EXPECT_FALSE(kept.isActive());
    // Must do nothing, as the list is gone.
    kept.close();
}

}  // namespace
}  // namespace platform::state
