// Family identity by key value, text forms, overrides and root providers.
#include "platform/async/microtask.h"
#include "platform/state/state.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>
#include <tuple>

namespace platform::state {
namespace {

// A small argument record with value equality, as family keys are.
struct NodeKey {
    int spectrumId = 0;
    QString nodeId;
    // Compares both fields. The hash below must use the same fields, or equal keys could land in
    // different places.
    friend bool operator==(const NodeKey&, const NodeKey&) = default;
    [[nodiscard]] QString toString() const {
        // The number goes in first because it cannot contain a percent marker; a node id that did
        // would be altered by a later arg call. This text also appears inside the names of family
        // members.
        return QStringLiteral("NodeKey(spectrumId: %1, nodeId: %2)").arg(spectrumId).arg(nodeId);
    }
};

}  // namespace
}  // namespace platform::state

// The specialization has to come before the first family that uses NodeKey as its key, and it
// cannot stand inside platform::state. That is why the namespaces are closed above and opened
// again below.
template <>
struct std::hash<platform::state::NodeKey> {
    std::size_t operator()(const platform::state::NodeKey& key) const {
        // Built from the same two fields as the equality, so equal keys give equal hashes.
        return platform::state::combineHash(std::hash<int>{}(key.spectrumId), qHash(key.nodeId));
    }
};

namespace platform::state {
namespace {

// Counts runs of the label build across all containers, which tells a cached read from a new
// build. SetUp sets it back to 0.
int nodeBuilds = 0;
inline const auto nodeLabelProvider = family<NodeKey>("nodeLabelProvider", [](Ref&, const NodeKey& key) {
    ++nodeBuilds;
    return key.nodeId + QLatin1Char('@') + QString::number(key.spectrumId);
});

// The starting value depends on the key, so each member can be told apart: spectrum 7 starts at
// 700 and one visit makes it 701.
class Visits : public FamilyNotifier<int, NodeKey> {
public:
    int build() override { return key().spectrumId * 100; }
    void visit() { setState(state() + 1); }
};
inline const auto visitsProvider = notifierFamily<Visits>("visitsProvider");

// Has no equality of its own, and as a key it is held by shared_ptr, which compares and hashes by
// address.
struct Server {
    QString name;
};
inline const auto serverNameProvider =
    family<std::shared_ptr<const Server>>("serverNameProvider", [](Ref&, const std::shared_ptr<const Server>& server) {
        return server->name;
    });

// Holds no container, since the tests need differing overrides and sometimes several containers
// side by side.
class StateFamilyTest : public ::testing::Test {
protected:
    void SetUp() override { nodeBuilds = 0; }
    void TearDown() override { async::drainMicrotasks(); }
};

TEST_F(StateFamilyTest, EqualKeysReachOneProviderAndOneState) {
    Container container;
    const NodeKey first{7, QStringLiteral("n1")};
    const NodeKey equal{7, QStringLiteral("n1")};
    EXPECT_EQ(container.read(nodeLabelProvider(first)), QStringLiteral("n1@7"));
    EXPECT_EQ(container.read(nodeLabelProvider(equal)), QStringLiteral("n1@7"));
    // The second read used a separate but equal key and found the state already built.
    EXPECT_EQ(nodeBuilds, 1);
    EXPECT_EQ(container.read(nodeLabelProvider({8, QStringLiteral("n1")})), QStringLiteral("n1@8"));
    EXPECT_EQ(nodeBuilds, 2);

    container.read(visitsProvider(first).notifier())->visit();
    // The visit went through one key and is seen through the other; the member for spectrum 8
    // below stays at its starting 800.
    EXPECT_EQ(container.read(visitsProvider(equal)), 701);
    EXPECT_EQ(container.read(visitsProvider({8, QStringLiteral("n1")})), 800);
}

TEST_F(StateFamilyTest, InvalidatingAFamilyRebuildsEveryLiveMember) {
    Container container;
    (void)container.read(nodeLabelProvider({1, QStringLiteral("a")}));
    (void)container.read(nodeLabelProvider({2, QStringLiteral("b")}));
    // Takes the family itself, without a key, and so reaches both members.
    container.invalidate(nodeLabelProvider);
    (void)container.read(nodeLabelProvider({1, QStringLiteral("a")}));
    (void)container.read(nodeLabelProvider({2, QStringLiteral("b")}));
    // Two builds before the invalidation and two after it.
    EXPECT_EQ(nodeBuilds, 4);
}

TEST_F(StateFamilyTest, KeysWithoutValueEqualityMatchOnlyTheSameObject) {
    Container container;
    const auto one = std::make_shared<const Server>(Server{QStringLiteral("a")});
    const auto twin = std::make_shared<const Server>(Server{QStringLiteral("a")});
    EXPECT_EQ(container.read(serverNameProvider(one)), QStringLiteral("a"));
    EXPECT_TRUE(container.exists(serverNameProvider(one)));
    // The twin has the same content but was never read itself, so it would exist only if keys were
    // compared by content.
    EXPECT_FALSE(container.exists(serverNameProvider(twin)));
}

// A tuple key is written as a plain argument list, a UUID without its braces and an empty optional
// as null. A family without a key gives just its name, and a notifier adds a suffix.
TEST_F(StateFamilyTest, TextForms) {
    const auto byId = family<int>("productMindMapProvider", [](Ref&, const int& id) { return id; });
    const auto byPair = family<std::tuple<int, int>>("teacherStudentSpectrumDetailProvider",
                                                     [](Ref&, const std::tuple<int, int>&) { return 0; });
    const auto byUuid = family<QUuid>("sessionForNodeProvider", [](Ref&, const QUuid&) { return 0; });
    const auto byOptional = family<std::optional<int>>("editSpectrumDialogProvider",
                                                       [](Ref&, const std::optional<int>&) { return 0; });
    const auto uuid = QUuid::fromString(QStringLiteral("{6f1c3a52-9a7e-4c1e-8d0b-2f4a5e6d7c8b}"));

    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {byId(42).toString(), QStringLiteral("productMindMapProvider(42)")},
        {byId.toString(), QStringLiteral("productMindMapProvider")},
        {byPair({12, 34}).toString(), QStringLiteral("teacherStudentSpectrumDetailProvider(12, 34)")},
        {byUuid(uuid).toString(), QStringLiteral("sessionForNodeProvider(6f1c3a52-9a7e-4c1e-8d0b-2f4a5e6d7c8b)")},
        {byOptional(std::nullopt).toString(), QStringLiteral("editSpectrumDialogProvider(null)")},
        {nodeLabelProvider({7, QStringLiteral("n1")}).toString(),
         QStringLiteral("nodeLabelProvider(NodeKey(spectrumId: 7, nodeId: n1))")},
        {visitsProvider({1, QStringLiteral("x")}).notifier().toString(),
         QStringLiteral("visitsProvider(NodeKey(spectrumId: 1, nodeId: x)).notifier")},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST_F(StateFamilyTest, ErrorsNameTheMember) {
    // The return type is spelled out because a body that only throws would be deduced as void.
    const auto failing = family<int>("failingProvider", [](Ref&, const int& id) -> int {
        throw StateError(QStringLiteral("no %1").arg(id));
    });
    const auto dependent = family<int>("dependentProvider", [&](Ref& ref, const int& id) {
        // Changes another provider's state in the middle of a build, which is refused. The error
        // must name the member being built, dependentProvider(5), and not just the family.
        ref.read(visitsProvider({id, QString()}).notifier())->visit();
        return 0;
    });
    Container container;
    EXPECT_THROW((void)container.read(failing(3)), StateError);
    try {
        (void)container.read(dependent(5));
        FAIL();
    } catch (const StateError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("dependentProvider(5)"))) << error.message().toStdString();
    }
}

// --- overrides ---

struct Client {
    QString address;
};
// Has a value only where a container overrides it.
inline const Provider<std::shared_ptr<Client>> clientProvider{
    "clientProvider", [](Ref&) -> std::shared_ptr<Client> { throw StateError(QStringLiteral("no client here")); }};
// Watches the client, so overriding clientProvider alone is enough to give this one a value.
inline const Provider<QString> addressProvider{"addressProvider",
                                               [](Ref& ref) { return ref.watch(clientProvider)->address; }};
inline const FutureProvider<int> answerProvider{"answerProvider", [](Ref&) -> QCoro::Task<int> { co_return 1; }};

TEST_F(StateFamilyTest, OverridesReplaceValuesBuildsAndWholeFamiliesPerContainer) {
    const auto client = std::make_shared<Client>(Client{QStringLiteral("https://example.test/")});
    // Four kinds of override in one list: a plain value, a value for an asynchronous provider, a
    // value for a single family member, and a new factory for a whole notifier family.
    Container container({
        overrideWithValue(clientProvider, client),
        answerProvider.overrideWithValue(42),
        nodeLabelProvider({1, QStringLiteral("a")}).overrideWithValue(QStringLiteral("pinned")),
        visitsProvider.overrideWith([] { return std::make_shared<Visits>(); }),
    });
    EXPECT_EQ(container.read(addressProvider), QStringLiteral("https://example.test/"));
    // The value is there on the first read, with no task to wait for.
    EXPECT_EQ(container.read(answerProvider).value(), 42);
    EXPECT_EQ(container.read(nodeLabelProvider({1, QStringLiteral("a")})), QStringLiteral("pinned"));
    // Only the member with key (1, a) was pinned; its neighbour still runs the ordinary build.
    EXPECT_EQ(container.read(nodeLabelProvider({1, QStringLiteral("b")})), QStringLiteral("b@1"));
    // The replaced factory still gets its key from the container: 2 * 100 = 200.
    EXPECT_EQ(container.read(visitsProvider({2, QString()})), 200);

    const auto families = family<int>("doubledProvider", [](Ref&, const int& n) { return 2 * n; });
    Container other({families.overrideWith([](Ref&, const int& n) { return -n; })});
    EXPECT_EQ(other.read(families(4)), -4);
    Container plain;
    // The same family gives -4 for key 4 in the container with the override and 2 * 4 = 8 here, so
    // an override does not leak out of its container.
    EXPECT_EQ(plain.read(families(4)), 8);
}

TEST_F(StateFamilyTest, OverridingOneProviderTwiceIsAnArgumentError) {
    // The duplicate is found while the container is being constructed, before anything is read.
    EXPECT_THROW(Container({answerProvider.overrideWithValue(1), answerProvider.overrideWithValue(2)}), ArgumentError);
}

}  // namespace
}  // namespace platform::state
