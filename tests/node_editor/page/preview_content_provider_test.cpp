// The preview content family over the loader its reader side registers:
// none registered, a failure that names it; one registered, the open
// previews of a node reload for it, keeping the problem shown, which the
// session can ask for.
#include "node_editor/content/preview_content_provider.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"
#include "protocol/models/spectrum.h"

#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace node_editor;
namespace models = protocol::models;

// Problems are named from 1, so a count of 3 gives "题目 1" to "题目 3", while the indexes used by the
// tests start at 0.
NodePtr problemNode(const protocol::Uuid& id, const QString& title, int problems) {
    std::vector<ProblemPtr> list;
    for (int i = 0; i < problems; ++i) list.push_back(models::Problem::create({.name = QStringLiteral("题目 %1").arg(i + 1)}));
    return models::ServerNode::create({.id = id,
                                       .childrenIds = std::vector<protocol::Uuid>{},
                                       .title = title,
                                       .kind = models::ServerNodeKind::problem,
                                       .problems = std::move(list)});
}

// Answers with the node it is asked for, counting its loads.
class CountingLoader : public PreviewContentLoader {
public:
    // The index is capped at the last problem: with three problems, a request for 5 gives 2, and a
    // node without problems gives -1.
    QCoro::Task<NodeContentState> load(const platform::state::Ref&, PreviewArgsPtr args) override {
        ++loads;
        NodeContentState state;
        state.node = args->node;
        state.problems = args->node->problems();
        state.currentIndex = std::min(args->initialProblemIndex, int(state.problems.size()) - 1);
        state.title = args->node->title();
        co_return state;
    }
    int loads = 0;
};

class PreviewContentProviderTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The registration is made through a free function and not held by the container, so it is
        // cleared here to keep one test's loader out of the next.
        registerPreviewContentLoader(nullptr);
        container.dispose();
    }
    // Each call makes a new args object, even for the same node, and so stands for a separate
    // preview.
    static PreviewArgsPtr argsOf(NodePtr node) {
        return std::make_shared<const PreviewContentArgs>(PreviewContentArgs{.spectrumId = 1, .node = std::move(node)});
    }
    // Polls the member until it leaves the loading state and returns its value or error. After 2
    // seconds it returns whatever is there, so callers still assert on the result.
    platform::state::AsyncValue<NodeContentState> settled(const PreviewArgsPtr& args) {
        const auto member = previewContentProvider(PreviewContentKey{args});
        (void)QTest::qWaitFor([&] { return !container.read(member).isLoading(); }, 2000);
        return container.read(member);
    }
    platform::state::Container container;
};

TEST_F(PreviewContentProviderTest, WithoutARegisteredLoaderTheLoadFailsNamingIt) {
    registerPreviewContentLoader(nullptr);
    const auto args = argsOf(problemNode(protocol::Uuid::v4(), QStringLiteral("节点"), 1));
    // The subscription holds the preview open while the load runs; its callback has nothing to do.
    auto keep = container.listen(previewContentProvider(PreviewContentKey{args}), [](const auto&) {});
    const auto value = settled(args);
    ASSERT_TRUE(value.hasError());
    // The error is held as an exception pointer, so rethrowing it is how the test checks both its
    // type and its message.
    try {
        std::rethrow_exception(value.error());
    } catch (const platform::StateError& error) {
        EXPECT_TRUE(error.toString().contains(QStringLiteral("PreviewContentLoader"))) << error.toString().toStdString();
    } catch (...) {
        ADD_FAILURE() << "not a StateError";
    }
}

TEST_F(PreviewContentProviderTest, AnEditedNodeReloadsEachOpenPreviewOfItOnlyKeepingTheShownProblem) {
    const auto loader = std::make_shared<CountingLoader>();
    registerPreviewContentLoader(loader);
    const auto updates = makePreviewContentUpdates();
    const auto id = protocol::Uuid::v4();
    const auto first = argsOf(problemNode(id, QStringLiteral("旧标题"), 3));
    // Shares the node with first but has its own args, giving two open previews of one node.
    const auto second = argsOf(first->node);
    const auto other = argsOf(problemNode(protocol::Uuid::v4(), QStringLiteral("别的节点"), 1));
    auto keepFirst = container.listen(previewContentProvider(PreviewContentKey{first}), [](const auto&) {});
    auto keepSecond = container.listen(previewContentProvider(PreviewContentKey{second}), [](const auto&) {});
    auto keepOther = container.listen(previewContentProvider(PreviewContentKey{other}), [](const auto&) {});
    ASSERT_TRUE(settled(first).valueOrNull());
    ASSERT_TRUE(settled(second).valueOrNull());
    ASSERT_TRUE(settled(other).valueOrNull());
    // Index 2 is the last of the three problems and differs from the initial one, so a reload that
    // lost the selection would show up below.
    container.read(previewContentProvider(PreviewContentKey{first}).notifier())->selectProblem(2);
    // One load for each of the three previews; selecting a problem must not cause another.
    ASSERT_EQ(loader->loads, 3);
    EXPECT_EQ(updates->shownProblemIndex(container, first), 2);
    EXPECT_EQ(updates->shownProblemIndex(container, argsOf(first->node)), std::nullopt) << "a preview not open";

    updates->reloadPreviewsOf(container, problemNode(id, QStringLiteral("新标题"), 3));
    // Three earlier loads plus one for each of the two previews of this node make 5; the preview
    // of the other node adds none.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loader->loads == 5; }, 2000));
    EXPECT_EQ(settled(first).value().title, QStringLiteral("新标题"));
    // The loader takes its index from the args alone and knows nothing of the selection, so a 2
    // here shows that the reload carried the shown problem over.
    EXPECT_EQ(settled(first).value().currentIndex, 2) << "the problem on show stays";
    EXPECT_EQ(settled(second).value().title, QStringLiteral("新标题"));
    EXPECT_EQ(settled(other).value().title, QStringLiteral("别的节点"));

    // A closed preview is no longer reached.
    keepSecond.close();
    // Gives the event loop time to act on the closed subscription before the next reload looks for
    // open previews.
    QTest::qWait(20);
    updates->reloadPreviewsOf(container, problemNode(id, QStringLiteral("再改"), 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(first).value().title == QStringLiteral("再改"); }, 2000));
    // Only first reloads, taking the count from 5 to 6; had the closed second preview been reached
    // too, it would be 7.
    EXPECT_EQ(loader->loads, 6);
}

}  // namespace
