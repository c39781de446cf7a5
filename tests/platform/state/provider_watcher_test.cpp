// The widget binding: updates on change, lets go of what it no longer
// watches, and unsubscribes when its widget is destroyed.
#include "platform/async/microtask.h"
#include "platform/state/provider_watcher.h"
#include "platform/state/state.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>

#include <memory>

namespace platform::state {
namespace {

class Title : public FamilyNotifier<QString, int> {
public:
    QString build() override { return QStringLiteral("node %1").arg(key()); }
    void rename(QString title) { setState(std::move(title)); }
};
inline const auto titleProvider = notifierFamily<Title>("titleProvider", kAutoDispose);

class Selected : public Notifier<int> {
public:
    int build() override { return 1; }
    void select(int node) { setState(node); }
};
inline const NotifierProvider<Selected> selectedProvider{"selectedProvider"};

// A label that shows the title of the selected node.
class TitleLabel : public QLabel {
public:
    explicit TitleLabel(Container& container) {
        watcher_ = new ProviderWatcher(this, container, [this] {
            ++updates;
            setText(watcher_->watch(titleProvider(watcher_->watch(selectedProvider))));
        });
        watcher_->refresh();
    }
    int updates = 0;

private:
    ProviderWatcher* watcher_;
};

class StateProviderWatcherTest : public ::testing::Test {
protected:
    void TearDown() override { async::drainMicrotasks(); }

    void rename(int node, const QString& title) { container.read(titleProvider(node).notifier())->rename(title); }

    Container container;
};

TEST_F(StateProviderWatcherTest, TheWidgetUpdatesWhenWhatItWatchesChanges) {
    TitleLabel label(container);
    EXPECT_EQ(label.text(), QStringLiteral("node 1"));
    rename(1, QStringLiteral("Kinematics"));
    EXPECT_EQ(label.text(), QStringLiteral("Kinematics"));
    EXPECT_EQ(label.updates, 2);

    container.read(selectedProvider.notifier())->select(2);
    EXPECT_EQ(label.text(), QStringLiteral("node 2"));
    // The first node is no longer watched: its changes do not reach the
    // widget, and its state goes at the end of the event.
    const int updates = label.updates;
    rename(1, QStringLiteral("Dynamics"));
    EXPECT_EQ(label.updates, updates);
    async::drainMicrotasks();
    EXPECT_FALSE(container.exists(titleProvider(1)));
    EXPECT_TRUE(container.exists(titleProvider(2)));
}

TEST_F(StateProviderWatcherTest, AnUpdateKeepsTheStatesItWatchesAgain) {
    TitleLabel label(container);
    rename(1, QStringLiteral("kept"));
    container.read(selectedProvider.notifier())->select(1);  // unchanged: no update
    container.invalidate(selectedProvider);                  // rebuilt equal: no update either
    async::drainMicrotasks();
    EXPECT_EQ(label.text(), QStringLiteral("kept"));
    EXPECT_EQ(label.updates, 2);
}

TEST_F(StateProviderWatcherTest, DestroyingTheWidgetEndsItsSubscriptions) {
    auto label = std::make_unique<TitleLabel>(container);
    QPointer<QLabel> alive(label.get());
    label.reset();
    ASSERT_FALSE(alive);
    async::drainMicrotasks();
    EXPECT_FALSE(container.exists(titleProvider(1)));
    // Changes after the widget went reach nobody (a dangling update would
    // crash under the sanitizers).
    rename(1, QStringLiteral("after"));
    container.read(selectedProvider.notifier())->select(3);
}

TEST_F(StateProviderWatcherTest, AWatcherOutlivingItsContainerIsHarmless) {
    auto other = std::make_unique<Container>();
    TitleLabel label(*other);
    other.reset();
    EXPECT_EQ(label.text(), QStringLiteral("node 1"));
}

}  // namespace
}  // namespace platform::state
