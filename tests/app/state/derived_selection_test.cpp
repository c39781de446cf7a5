/*
 * Exercises three derived selections against small fixture types: the editing session on top of a
 * stack or belonging to one node, the board's nodes looked up in a spectrum, and the page index of
 * a selected list item. Each template reads its fixture through an access struct of static
 * functions. The tests push new state into the source notifiers with set, put, fail or select,
 * then read the derived provider or compare what its listeners recorded. The two async sources
 * wait on one shared load gate, which the test fixture must fill before they build and complete
 * afterwards. The provider constants are shared between tests, while the state lives in a
 * Container local to each test.
 */
#include "app/state/node_edit_session_selection.h"
#include "app/state/paste_board_nodes.h"
#include "app/state/spectrum_list_page_index.h"

#include "platform/async/completion.h"
#include "platform/async/microtask.h"
#include "platform/state/async_notifier.h"
#include "platform/state/container.h"
#include "platform/state/notifier.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace app::state {
namespace {

using platform::state::AsyncValue;
using platform::state::Container;

// --- A small session stack, as the editing session keeps one ---

struct FixtureSession {
    QString nodeId;
    QString draftTitle;
};
struct FixtureSessionAccess {
    using Session = FixtureSession;
    // Returns a reference into the session, so the session must outlive its use; draftTitle hands
    // out a copy instead.
    static const QString& nodeId(const FixtureSession& session) { return session.nodeId; }
    static QString draftTitle(const FixtureSession& session) { return session.draftTitle; }
};
using SessionPtr = std::shared_ptr<const FixtureSession>;
using Stack = std::vector<SessionPtr>;

class FixtureStack : public platform::state::Notifier<Stack> {
public:
    Stack build() override { return {}; }
    // Replaces the whole stack at once, and gives the tests a public way to reach setState. The
    // last element is the top.
    void set(Stack stack) { setState(std::move(stack)); }
};
// The derived providers below take stackProvider as a constructor argument, so it must stay
// defined above them: constants in one source file are initialised in the order of their
// definition.
const platform::state::NotifierProvider<FixtureStack> stackProvider{QStringLiteral("fixtureStackProvider")};
const auto topSessionProvider =
    makeNodeEditSessionProvider<FixtureSessionAccess>(QStringLiteral("nodeEditSessionProvider"), stackProvider);
// A family: calling it with a node id gives the provider for that node.
const auto sessionForNode =
    makeSessionForNodeProvider<FixtureSessionAccess, QString>(QStringLiteral("sessionForNodeProvider"), stackProvider);

// The title stands for the draft-title notifier's value: t1, t2, ...
SessionPtr session(const char* node, int title) {
    // Each call allocates a new object, so two calls with the same arguments give equal contents
    // at different addresses. The tests on identity depend on that.
    return std::make_shared<const FixtureSession>(
        FixtureSession{QString::fromLatin1(node), QStringLiteral("t%1").arg(title)});
}
// The object's address in hexadecimal without a prefix, the form in which the keys below are
// expected to end. It identifies a session only while that session is alive, so the tests keep
// their pointers.
QString hex(const SessionPtr& s) { return QString::number(reinterpret_cast<std::uintptr_t>(s.get()), 16); }

TEST(NodeEditSessionSelectionTest, AnEmptyStackHasNoSessions) {
    Container container;
    EXPECT_EQ(topSessionKey<FixtureSessionAccess>(Stack{}), QStringLiteral("empty"));
    // The number after "none:" is the stack's length: 0 here, and 3 in the next test, where the
    // stack has three sessions but none for the node asked for.
    EXPECT_EQ(sessionForNodeKey<FixtureSessionAccess>(Stack{}, QStringLiteral("a")), QStringLiteral("none:0"));
    EXPECT_EQ(container.read(topSessionProvider), nullptr);
    EXPECT_EQ(container.read(sessionForNode(QStringLiteral("a"))), nullptr);
}

TEST(NodeEditSessionSelectionTest, KeysNameLengthSignatureAndIdentity) {
    const auto a1 = session("a", 1);
    const auto b2 = session("b", 2);
    const auto a3 = session("a", 3);
    const Stack stack{a1, b2, a3};
    // The signature joins the titles of one node's sessions in stack order. From a1, b2, a3 the
    // node a gives t1 and t3, and b2 is passed over.
    EXPECT_EQ((nodeEditSessionSignature<FixtureSessionAccess>(stack, QStringLiteral("a"))), QStringLiteral("sn:t1;sn:t3"));
    EXPECT_EQ((nodeEditSessionSignature<FixtureSessionAccess>(stack, QStringLiteral("z"))), QString());
    // The signature inside the top key is that of the top session's node, so t2 of node b does not
    // appear in it. The address at the end is that of a3, the last element.
    EXPECT_EQ(topSessionKey<FixtureSessionAccess>(stack), QStringLiteral("3:sn:t1;sn:t3:") + hex(a3));
    EXPECT_EQ(sessionForNodeKey<FixtureSessionAccess>(stack, QStringLiteral("b")), QStringLiteral("1:sn:t2:") + hex(b2));
    EXPECT_EQ(sessionForNodeKey<FixtureSessionAccess>(stack, QStringLiteral("z")), QStringLiteral("none:3"));
    // A title edit changes the node's signature and nothing else's.
    const QString title = QStringLiteral("[{\"insert\":\"新\\n\"}]");
    // This title holds quotes, a backslash and a non-ASCII letter, and the signature is expected
    // to carry it unescaped.
    const auto retitled = std::make_shared<const FixtureSession>(FixtureSession{QStringLiteral("a"), title});
    EXPECT_EQ((nodeEditSessionSignature<FixtureSessionAccess>(Stack{a1, b2, retitled}, QStringLiteral("a"))),
              QStringLiteral("sn:t1;sn:") + title);
    EXPECT_EQ((nodeEditSessionSignature<FixtureSessionAccess>(Stack{a1, b2, retitled}, QStringLiteral("b"))),
              QStringLiteral("sn:t2"));
    // An equal copy is another object: the key changes with it.
    const auto copy = session("a", 3);
    // The stack still holds a3, so the copy cannot have been given its address. Both keys start
    // with 3:sn:t1;sn:t3: and differ in the part after it.
    EXPECT_NE(topSessionKey<FixtureSessionAccess>(Stack{a1, b2, copy}), topSessionKey<FixtureSessionAccess>(stack));
}

TEST(NodeEditSessionSelectionTest, ProvidersFollowTheStack) {
    Container container;
    std::vector<SessionPtr> tops;
    // The expected lists below start with a1 and not with null, so a listener hears of changes and
    // not of the value that was there when it began to listen.
    auto watchTop = container.listen(topSessionProvider, [&](const SessionPtr& top) { tops.push_back(top); });
    std::vector<SessionPtr> forA;
    auto watchA = container.listen(sessionForNode(QStringLiteral("a")), [&](const SessionPtr& s) { forA.push_back(s); });

    const auto a1 = session("a", 1);
    const auto b1 = session("b", 1);
    const auto a2 = session("a", 2);
    auto stack = container.read(stackProvider.notifier());
    stack->set({a1});
    stack->set({a1, b1});  // another node on top: a's session stays the one
    stack->set({a1, b1, a2});  // two sessions of a: the one nearer the top
    stack->set({b1});
    // No microtask is drained before this check, so the listeners must have run during the four
    // calls to set. The top changes each time and gives four values. For node a the second call
    // still finds a1 and reports nothing, and the last one leaves no session of a, which arrives
    // as null.
    EXPECT_EQ(tops, (std::vector<SessionPtr>{a1, b1, a2, b1}));
    EXPECT_EQ(forA, (std::vector<SessionPtr>{a1, a2, nullptr}));
}

TEST(NodeEditSessionSelectionTest, EqualNodeIdsAreOneFamilyMember) {
    Container container;
    const auto first = sessionForNode(QStringLiteral("a"));
    const auto second = sessionForNode(QString::fromLatin1("a"));
    // The two ids are separate QString objects built in different ways, so a match shows that
    // members are told apart by the argument's value.
    EXPECT_EQ(first.id(), second.id());
    EXPECT_EQ(first.toString(), QStringLiteral("sessionForNodeProvider(a)"));
    EXPECT_EQ(sessionForNode.toString(), QStringLiteral("sessionForNodeProvider"));
    auto keep = container.listen(first, [](const SessionPtr&) {});
    EXPECT_TRUE(container.exists(second));
    // Member b has been named but neither read nor listened to, and naming a member creates no
    // state in the container.
    EXPECT_FALSE(container.exists(sessionForNode(QStringLiteral("b"))));
}

// --- The staging library over a spectrum in edit ---

struct FixtureNode {
    QString id;
};
using NodePtr = std::shared_ptr<const FixtureNode>;
struct FixtureBoard {
    std::vector<QString> nodeIds;
    // Compares the ids in order, so the same ids in another order make a different board.
    bool operator==(const FixtureBoard&) const = default;
};
struct FixtureSpectrum {
    std::map<QString, NodePtr> nodes;
    // The map's values are shared pointers and compare by address: two spectra whose nodes have
    // equal contents but are separate objects are not equal.
    bool operator==(const FixtureSpectrum&) const = default;
};
struct FixturePasteBoardAccess {
    using Board = FixtureBoard;
    using Spectrum = FixtureSpectrum;
    using Node = NodePtr;
    static const std::vector<QString>& nodeIds(const FixtureBoard& board) { return board.nodeIds; }
    // Gives a pointer into the spectrum's own map, or null for an unknown id. It stays valid only
    // as long as that entry does, so it must not be kept beyond the spectrum.
    static const NodePtr* findNode(const FixtureSpectrum& spectrum, const QString& id) {
        const auto found = spectrum.nodes.find(id);
        return found == spectrum.nodes.end() ? nullptr : &found->second;
    }
};

class FixtureBoardNotifier : public platform::state::Notifier<FixtureBoard> {
public:
    FixtureBoard build() override { return {}; }
    void set(FixtureBoard board) { setState(std::move(board)); }
};

// Loads until the test lets it; the test then sets data or an error.
std::shared_ptr<platform::async::Completion>& loadGate() {
    // Starts out null, and the async fixture notifiers dereference it when they build. A test that
    // uses them therefore needs the fixture class whose SetUp puts a Completion here.
    static std::shared_ptr<platform::async::Completion> gate;
    return gate;
}
class FixtureSpectrumNotifier : public platform::state::AsyncNotifier<FixtureSpectrum> {
public:
    QCoro::Task<FixtureSpectrum> build() override {
        // The copy keeps this gate alive while the coroutine is suspended, even if the next SetUp
        // puts another one in its place.
        auto gate = loadGate();
        co_await gate->wait();
        // If the test has put a spectrum while the load was waiting, that one is returned, so the
        // end of the load does not overwrite it with an empty spectrum.
        co_return state().hasValue() ? state().value() : FixtureSpectrum{};
    }
    void put(FixtureSpectrum spectrum) { setData(std::move(spectrum)); }
    // Sets the error state directly, without opening the gate, so the test need not wait for the
    // load.
    void fail() {
        setState(AsyncValue<FixtureSpectrum>::fromError(
            std::make_exception_ptr(platform::StateError(QStringLiteral("load failed")))));
    }
};

const platform::state::NotifierProvider<FixtureBoardNotifier> boardProvider{QStringLiteral("fixtureBoardProvider")};
const platform::state::AsyncNotifierProvider<FixtureSpectrumNotifier> spectrumProvider{
    QStringLiteral("fixtureSpectrumProvider")};
const auto pasteBoardNodes = makePasteBoardNodesProvider<FixturePasteBoardAccess>(
    QStringLiteral("pasteBoardNodesProvider"), boardProvider, spectrumProvider);

class PasteBoardNodesTest : public ::testing::Test {
protected:
    void SetUp() override { loadGate() = std::make_shared<platform::async::Completion>(); }
    // Runs after the test body, whose Container is a local and already gone. Completing the gate
    // lets a load still suspended on it go on, and the two calls that follow run the work this has
    // queued, so that none of it is carried into the next test.
    void TearDown() override {
        loadGate()->complete();
        platform::async::drainMicrotasks();
        QCoreApplication::processEvents();
    }
};

TEST_F(PasteBoardNodesTest, NodesInTheBoardsOrderWithMissingOnesLeftOut) {
    Container container;
    // The listener is in place before the first read, and the error callback is given because the
    // provider has no value to deliver until the spectrum is there.
    auto keep = container.listen(pasteBoardNodes, [](const std::vector<NodePtr>&) {}, platform::state::ErrorCallback([](std::exception_ptr) {}));
    // Still loading: the value is not there yet.
    EXPECT_THROW((void)container.read(pasteBoardNodes), platform::StateError);

    const auto x = std::make_shared<const FixtureNode>(FixtureNode{QStringLiteral("x")});
    const auto y = std::make_shared<const FixtureNode>(FixtureNode{QStringLiteral("y")});
    container.read(spectrumProvider.notifier())->put({{{QStringLiteral("x"), x}, {QStringLiteral("y"), y}}});
    // The board lists y, gone, x while the map sorts x before y, so the result y, x shows that the
    // order comes from the board. The id "gone" has no node and leaves no null behind.
    container.read(boardProvider.notifier())->set({{QStringLiteral("y"), QStringLiteral("gone"), QStringLiteral("x")}});
    EXPECT_EQ(container.read(pasteBoardNodes), (std::vector<NodePtr>{y, x}));
}

TEST_F(PasteBoardNodesTest, AFailedLoadIsTheProvidersFailure) {
    Container container;
    auto keep = container.listen(pasteBoardNodes, [](const std::vector<NodePtr>&) {}, platform::state::ErrorCallback([](std::exception_ptr) {}));
    container.read(spectrumProvider.notifier())->fail();
    try {
        (void)container.read(pasteBoardNodes);
        FAIL() << "no failure";
    } catch (const platform::StateError& error) {
        // A read during loading throws the same exception type, so it is the message that tells
        // the failed load from one still under way.
        EXPECT_EQ(error.message(), QStringLiteral("load failed"));
    }
}

// --- The library page's index ---

struct FixtureItem {
    qint64 id = 0;
};
struct FixtureList {
    std::vector<FixtureItem> items;
    // Items are compared by id and position. The sizes must be compared first, because this form
    // of std::equal reads as many elements from the second list as the first one has.
    bool operator==(const FixtureList& other) const {
        return items.size() == other.items.size() &&
               std::equal(items.begin(), items.end(), other.items.begin(),
                          [](const FixtureItem& a, const FixtureItem& b) { return a.id == b.id; });
    }
};
struct FixtureSelection {
    std::optional<qint64> selectedId;
    int index = 0;
    bool operator==(const FixtureSelection&) const = default;
};
struct FixtureListAccess {
    using List = FixtureList;
    using Selection = FixtureSelection;
    static const std::vector<FixtureItem>& items(const FixtureList& list) { return list.items; }
    // Wrapped in an optional like selectedId, though an item here always has an id.
    static std::optional<qint64> idOf(const FixtureItem& item) { return item.id; }
    static std::optional<qint64> selectedId(const FixtureSelection& selection) { return selection.selectedId; }
    static int selectedIndex(const FixtureSelection& selection) { return selection.index; }
};

TEST(SpectrumListPageIndexTest, ResolvesTheSelectedIdThenTheClampedIndex) {
    const std::vector<FixtureItem> items{{10}, {20}, {30}};
    // The id wins over the index: 20 is found at position 1 although the index says 0. The id 99
    // is not in the list, so the index decides, and 7 is clamped to 2, the last position. Without
    // an id, 1 is kept and 5 becomes 2.
    struct Case {
        std::optional<qint64> id;
        int index;
        int expected;
    } cases[] = {{20, 0, 1}, {99, 2, 2}, {99, 7, 2}, {std::nullopt, 1, 1}, {std::nullopt, 5, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(resolveSelectedSpectrumIndex<FixtureListAccess>(items, FixtureSelection{c.id, c.index}), c.expected)
            << c.index;
    // An empty list has no last position to clamp to, and the expected result is 0 whatever the id
    // and index say.
    EXPECT_EQ(resolveSelectedSpectrumIndex<FixtureListAccess>(std::vector<FixtureItem>{}, FixtureSelection{10, 3}), 0);
}

class FixtureListNotifier : public platform::state::AsyncNotifier<FixtureList> {
public:
    QCoro::Task<FixtureList> build() override {
        auto gate = loadGate();
        co_await gate->wait();
        // Returns an empty list without looking at the current state, unlike the spectrum's build.
        // The test below makes its checks while the gate is still closed.
        co_return FixtureList{};
    }
    void put(FixtureList list) { setData(std::move(list)); }
};
class FixtureSelectionNotifier : public platform::state::Notifier<FixtureSelection> {
public:
    FixtureSelection build() override { return {}; }
    void select(FixtureSelection selection) { setState(selection); }
};
const platform::state::AsyncNotifierProvider<FixtureListNotifier> listProvider{QStringLiteral("fixtureListProvider")};
const platform::state::NotifierProvider<FixtureSelectionNotifier> selectionProvider{
    QStringLiteral("fixtureSelectionProvider")};
const auto pageIndex = makeSpectrumListPageIndexProvider<FixtureListAccess>(
    QStringLiteral("spectrumListPageIndexProvider"), listProvider, selectionProvider);

using SpectrumListPageIndexLoadTest = PasteBoardNodesTest;

TEST_F(SpectrumListPageIndexLoadTest, IsZeroUntilTheListLoads) {
    Container container;
    auto keep = container.listen(pageIndex, [](int) {});
    // The id 30 is selected before there is a list to find it in. The index stays 0 throughout, so
    // the later result 2 can only come from finding 30 in the list, and put must cause the
    // recomputation.
    container.read(selectionProvider.notifier())->select({30, 0});
    EXPECT_EQ(container.read(pageIndex), 0);
    container.read(listProvider.notifier())->put({{{10}, {20}, {30}}});
    EXPECT_EQ(container.read(pageIndex), 2);
}

}  // namespace
}  // namespace app::state
