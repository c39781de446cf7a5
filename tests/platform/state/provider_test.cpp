// Watching, rebuilding in dependency order, selection, listeners, cycles.
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "platform/state/state.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::state {
namespace {

// Counts the builds of each provider of a test.
std::map<std::string, int>& builds() {
    // One map for the whole process, made on first use. SetUp empties it, so counts start from
    // zero in each test of the fixture.
    static std::map<std::string, int> counts;
    return counts;
}
// The lookup adds a zero for an unknown name: a provider not built yet counts as 0, and so does a
// misspelt one.
int built(const std::string& name) { return builds()[name]; }

class Counter : public Notifier<int> {
public:
    int build() override { return 0; }
    void set(int value) { setState(value); }
};
inline const NotifierProvider<Counter> sourceProvider{"sourceProvider"};
// Has the same notifier type as sourceProvider but a state of its own.
inline const NotifierProvider<Counter> otherSourceProvider{"otherSourceProvider"};

// source -> left, right -> bottom (a diamond), and a bystander on its own.
inline const Provider<int> leftProvider{"leftProvider", [](Ref& ref) {
    ++builds()["left"];
    return ref.watch(sourceProvider) + 1;
}};
inline const Provider<int> rightProvider{"rightProvider", [](Ref& ref) {
    ++builds()["right"];
    return ref.watch(sourceProvider) * 10;
}};
inline const Provider<int> bottomProvider{"bottomProvider", [](Ref& ref) {
    ++builds()["bottom"];
    // One change of the source arrives here by two paths, yet must cause one build that sees both
    // new values: source 1 gives 2 + 10.
    return ref.watch(leftProvider) + ref.watch(rightProvider);
}};
inline const Provider<int> bystanderProvider{"bystanderProvider", [](Ref& ref) {
    ++builds()["bystander"];
    return ref.watch(otherSourceProvider);
}};
// Stays equal for most changes of the source: its watchers must not rebuild.
inline const Provider<bool> isNegativeProvider{"isNegativeProvider", [](Ref& ref) {
    ++builds()["isNegative"];
    return ref.watch(sourceProvider) < 0;
}};
inline const Provider<QString> signTextProvider{"signTextProvider", [](Ref& ref) {
    ++builds()["signText"];
    return ref.watch(isNegativeProvider) ? QStringLiteral("negative") : QStringLiteral("non-negative");
}};

class StateProviderTest : public ::testing::Test {
protected:
    void SetUp() override { builds().clear(); }
    void TearDown() override { async::drainMicrotasks(); }

    // Watchers that are listened to have been rebuilt and told when this returns, so tests check
    // right after it without draining.
    void setSource(int value) { container.read(sourceProvider.notifier())->set(value); }

    Container container;
};

TEST_F(StateProviderTest, WatchRebuildsOnChangeAndReadsStayCurrent) {
    EXPECT_EQ(container.read(bottomProvider), 1 + 0);
    setSource(2);
    // Nothing listens in this test, so it is the read itself that must bring the value up to date:
    // 2 + 1.
    EXPECT_EQ(container.read(leftProvider), 3);
    EXPECT_EQ(container.read(bottomProvider), 3 + 20);
    // Reading again without a change builds nothing.
    const int before = built("bottom");
    EXPECT_EQ(container.read(bottomProvider), 23);
    // Compared with a count taken just before, so the test does not depend on how many builds the
    // earlier reads needed.
    EXPECT_EQ(built("bottom"), before);
}

TEST_F(StateProviderTest, DiamondRebuildsOncePerChangeAndLeavesBystandersAlone) {
    std::vector<int> seen;
    // The subscriptions make setSource() rebuild the graph at once; no read is needed below for
    // the counts to move.
    auto bottom = container.listen(bottomProvider, [&](const int& value) { seen.push_back(value); });
    auto bystander = container.listen(bystanderProvider, [](const int&) {});
    ASSERT_EQ(built("bottom"), 1);
    ASSERT_EQ(built("bystander"), 1);

    setSource(1);
    EXPECT_EQ(built("left"), 2);
    EXPECT_EQ(built("right"), 2);
    EXPECT_EQ(built("bottom"), 2);
    // A single entry proves there was no half-updated build: with the new left and the old right
    // it would have heard 2 + 0 first.
    EXPECT_EQ(seen, std::vector<int>{2 + 10});

    setSource(5);
    EXPECT_EQ(built("bottom"), 3);
    EXPECT_EQ(seen, (std::vector<int>{12, 6 + 50}));
    EXPECT_EQ(built("bystander"), 1);
}

TEST_F(StateProviderTest, AnEqualValueStopsThePropagation) {
    auto sub = container.listen(signTextProvider, [](const QString&) {});
    setSource(3);
    setSource(7);
    // One build for the listen and one each for 3 and 7. The result was false every time, so the
    // text above it kept its single build.
    EXPECT_EQ(built("isNegative"), 3);
    EXPECT_EQ(built("signText"), 1);
    // Turns the bool to true, which is the first change that the text provider gets to see.
    setSource(-1);
    EXPECT_EQ(built("signText"), 2);
    EXPECT_EQ(container.read(signTextProvider), QStringLiteral("negative"));
}

TEST_F(StateProviderTest, ListenGivesPreviousAndNextAndFiresImmediatelyOnRequest) {
    std::vector<std::pair<std::optional<int>, int>> calls;
    // A listener with two parameters also gets the previous value. It is empty in the immediate
    // call, as there was none to report.
    auto sub = container.listen(
        leftProvider, [&](const std::optional<int>& previous, const int& next) { calls.emplace_back(previous, next); },
        true);
    setSource(4);
    setSource(4);  // unchanged: no call
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (std::pair<std::optional<int>, int>{std::nullopt, 1}));
    // Source 4 gives 5, and the value reported before, 1, comes along as the previous one.
    EXPECT_EQ(calls[1], (std::pair<std::optional<int>, int>{1, 5}));

    sub.close();
    setSource(9);
    EXPECT_EQ(calls.size(), 2u);
}

struct Profile {
    QString name;
    int visits = 0;
    // Compares both fields, so a visit makes an unequal Profile even though the name is the same.
    friend bool operator==(const Profile&, const Profile&) = default;
};
class ProfileNotifier : public Notifier<Profile> {
public:
    Profile build() override { return {QStringLiteral("Ada"), 0}; }
    // Writes a whole new Profile, so the field that does not change has to be copied over;
    // rename() does the same for the visits.
    void visit() { setState({state().name, state().visits + 1}); }
    void rename(QString name) { setState({std::move(name), state().visits}); }
};
inline const NotifierProvider<ProfileNotifier> profileProvider{"profileProvider"};
inline const Provider<QString> greetingProvider{"greetingProvider", [](Ref& ref) {
    ++builds()["greeting"];
    // Depends on the name alone: the lambda picks the part, and a new Profile with an equal name
    // does not rebuild the greeting.
    return QStringLiteral("Hello, ") + ref.watch(profileProvider.select([](const Profile& p) { return p.name; }));
}};

TEST_F(StateProviderTest, SelectReachesWatchersAndListenersOnlyWhenThePartChanges) {
    QStringList names;
    // A pointer to a member works as the selector too.
    auto sub = container.listen(profileProvider.select(&Profile::name), [&](const QString& name) { names.push_back(name); });
    EXPECT_EQ(container.read(greetingProvider), QStringLiteral("Hello, Ada"));
    auto keep = container.listen(greetingProvider, [](const QString&) {});

    auto profile = container.read(profileProvider.notifier());
    // Two changes of the Profile that leave the selected name equal, so neither the greeting nor
    // the listener may react.
    profile->visit();
    profile->visit();
    EXPECT_EQ(built("greeting"), 1);
    EXPECT_TRUE(names.empty());

    profile->rename(QStringLiteral("Grace"));
    EXPECT_EQ(built("greeting"), 2);
    EXPECT_EQ(container.read(greetingProvider), QStringLiteral("Hello, Grace"));
    EXPECT_EQ(names, QStringList{QStringLiteral("Grace")});
    // The visits were stored all along and survived the rename; the selection only held back the
    // notifications.
    EXPECT_EQ(container.read(profileProvider).visits, 2);
}

TEST_F(StateProviderTest, InvalidateRebuildsAndItsWatchersFollow) {
    int salt = 0;
    // Each build gives a new number, so the value itself tells how often it was built.
    const Provider<int> salted{"saltedProvider", [&](Ref&) { return ++salt; }};
    const Provider<int> watcher{"watcherProvider", [&](Ref& ref) { return ref.watch(salted) * 100; }};
    std::vector<int> seen;
    auto sub = container.listen(watcher, [&](const int& value) { seen.push_back(value); });
    container.invalidate(salted);
    // The listen built the watcher from salt 1 and reported nothing. The invalidation gives salt
    // 2, hence the one entry of 200.
    EXPECT_EQ(seen, std::vector<int>{200});
    // Rebuilds and returns the new value in one step, which is the third build.
    EXPECT_EQ(container.refresh(salted), 3);
    EXPECT_EQ(container.read(watcher), 300);
}

TEST_F(StateProviderTest, AListenMadeInABuildEndsWithThatBuildAndInvalidateSelfRebuilds) {
    std::vector<int> heard;
    // Hides the function builds() inside this test. It counts the builds of echo and is also the
    // value echo returns.
    int builds = 0;
    const Provider<int> echo{"echoProvider", [&](Ref& ref) {
        ++builds;
        // The Ref is captured by value because the listener runs after the build has returned,
        // when its parameter can no longer be referred to. The other captures are locals of the
        // test, which outlive the subscription.
        ref.listen(sourceProvider, [&, ref](const int& value) {
            heard.push_back(value);
            if (value == 3) ref.invalidateSelf();
        });
        return builds;
    }};
    auto sub = container.listen(echo, [](const int&) {});
    setSource(1);
    container.invalidate(echo);  // a second build, with a listen of its own
    setSource(2);
    // The 2 is heard once, so the listen of the first build did end with it; a leftover would have
    // recorded it twice.
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    setSource(3);
    // The three builds come from the listen, the invalidation above and the listener's own
    // invalidateSelf() at value 3.
    EXPECT_EQ(container.read(echo), 3);
    setSource(4);
    // The third build has a listen again, and it alone hears the 4.
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(StateProviderTest, AFailedBuildIsTheStateAndItsWatchersRethrowIt) {
    bool fail = true;
    const Provider<int> flaky{"flakyProvider", [&](Ref&) -> int {
        if (fail) throw ArgumentError(QStringLiteral("bad input"));
        return 7;
    }};
    const Provider<int> reader{"readerProvider", [&](Ref& ref) { return ref.watch(flaky) + 1; }};
    QStringList errors;
    // The second callback takes failures of the provider, which never reach the value callback.
    auto sub = container.listen(
        reader, [](const int&) {}, [&](std::exception_ptr error) { errors << describeException(error); });

    // The error of flaky passes through the watch in reader and reaches the caller with its type
    // unchanged.
    EXPECT_THROW((void)container.read(reader), ArgumentError);
    fail = false;
    container.invalidate(flaky);
    EXPECT_EQ(container.read(reader), 8);
    fail = true;
    container.invalidate(flaky);
    // Only the failure after the recovery is counted. The one that was already there when the
    // listen was made is not reported to it.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().contains(QStringLiteral("bad input")));
}

// a -> b -> c -> a, reached only when the flag turns the last watch on.
bool closeTheCycle = false;
// Declared ahead because the last provider of the chain is defined first and still has to refer to
// the first one.
const Provider<int>& cycleA();
inline const Provider<int> cycleCProvider{"cycleCProvider", [](Ref& ref) {
    // The flag is a plain variable that nothing watches. Once this provider is built, a new
    // setting takes effect only after an invalidation.
    return closeTheCycle ? ref.watch(cycleA()) : 0;
}};
inline const Provider<int> cycleBProvider{"cycleBProvider", [](Ref& ref) { return ref.watch(cycleCProvider) + 1; }};
inline const Provider<int> cycleAProvider{"cycleAProvider", [](Ref& ref) { return ref.watch(cycleBProvider) + 1; }};
const Provider<int>& cycleA() { return cycleAProvider; }
// Even a read, without a watch, closes a cycle here, as the state it asks for is still being
// built.
inline const Provider<int> selfProvider{"selfProvider", [](Ref& ref) { return ref.read(selfProvider); }};

TEST_F(StateProviderTest, ADependencyCycleFailsWithAnErrorNamingItsProviders) {
    closeTheCycle = true;
    try {
        (void)container.read(cycleAProvider);
        FAIL() << "no cycle error";
    } catch (const DependencyCycleError& error) {
        // The path begins and ends with the same provider, so the message shows where the chain
        // closes.
        EXPECT_EQ(error.providers(), (QStringList{QStringLiteral("cycleAProvider"), QStringLiteral("cycleBProvider"),
                                                  QStringLiteral("cycleCProvider"), QStringLiteral("cycleAProvider")}));
        EXPECT_TRUE(error.message().contains(QStringLiteral("cycleAProvider -> cycleBProvider -> cycleCProvider")));
    }
    EXPECT_THROW((void)container.read(selfProvider), DependencyCycleError);
    // The flag outlives the test, so it is put back for the tests that follow.
    closeTheCycle = false;
}

TEST_F(StateProviderTest, ACycleClosedByARebuildIsFoundToo) {
    closeTheCycle = false;
    // With the chain open the three builds give 0, 1 and 2.
    EXPECT_EQ(container.read(cycleAProvider), 2);
    closeTheCycle = true;
    // Invalidates the far end of the chain, not the provider that is read. The cycle appears only
    // when the read brings the built states up to date.
    container.invalidate(cycleCProvider);
    EXPECT_THROW((void)container.read(cycleAProvider), DependencyCycleError);
    closeTheCycle = false;
    // A cycle error does not stick: with the flag off, invalidating the far end is enough for the
    // two watchers above it to recover.
    container.invalidate(cycleCProvider);
    EXPECT_EQ(container.read(cycleAProvider), 2);
}

TEST_F(StateProviderTest, ABuildMustNotChangeOtherProvidersNorWatchOutsideItsBuild) {
    std::optional<Ref> kept;
    const Provider<int> meddler{"meddlerProvider", [&](Ref& ref) {
        // Carries a copy of the Ref out of the build. Holding it is allowed, but a watch through
        // it after the build throws.
        kept.emplace(ref);
        // Throws inside the build, so the failure becomes the result of meddler and reaches the
        // read below.
        ref.read(sourceProvider.notifier())->set(42);
        return 0;
    }};
    try {
        (void)container.read(meddler);
        FAIL() << "the build changed another provider";
    } catch (const StateError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("sourceProvider")));
        EXPECT_TRUE(error.message().contains(QStringLiteral("meddlerProvider")));
    }
    // The write was refused before it took effect: the source still has its first 0, not 42.
    EXPECT_EQ(container.read(sourceProvider), 0);
    ASSERT_TRUE(kept);
    EXPECT_THROW((void)kept->watch(sourceProvider), StateError);
}

TEST_F(StateProviderTest, AFailingListenerDoesNotStopTheOthers) {
    QStringList reported;
    async::setUnhandledErrorSink([&](std::exception_ptr error, const QString& context) {
        reported << context + QStringLiteral(": ") + describeException(error);
    });
    int heard = 0;
    // Registered before the counting listener, so the throw comes while that one is still waiting
    // for its turn.
    auto failing = container.listen(leftProvider, [](const int&) { throw StateError(QStringLiteral("boom")); });
    auto fine = container.listen(leftProvider, [&](const int&) { ++heard; });
    setSource(1);
    // The sink refers to a local of this test, so it must be removed before the test ends.
    async::setUnhandledErrorSink({});
    EXPECT_EQ(heard, 1);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported.front().contains(QStringLiteral("leftProvider")));
}

TEST_F(StateProviderTest, AListenerThatChangesStateSeesTheChainSettle) {
    // The listener of left pushes the source on once; everything ends
    // consistent and each listener sees each value once.
    std::vector<int> lefts;
    std::vector<int> bottoms;
    auto left = container.listen(leftProvider, [&](const int& value) {
        lefts.push_back(value);
        // Changes the source from inside a notification. Source 1 gives left 2, which sets the
        // source to 10; left then becomes 11, which does not match, so the chain ends there.
        if (value == 2) setSource(10);
    });
    auto bottom = container.listen(bottomProvider, [&](const int& value) { bottoms.push_back(value); });
    setSource(1);
    EXPECT_EQ(lefts, (std::vector<int>{2, 11}));
    // Only the last value is checked. Whether the bottom listener also heard the 12 that belongs
    // to source 1 is left open.
    EXPECT_EQ(bottoms.back(), 11 + 100);
    EXPECT_EQ(container.read(bottomProvider), 111);
}

}  // namespace
}  // namespace platform::state
