// The node edit page over what the stand-in seeds for it: the node of three
// problems opens with its contents fetched in one call (one problem comes
// without its content), every stem
// holding its formula, table and picture (signed again from the object
// store), and opening it is no edit; a directory with an empty guide text
// opens clean too.
#include "body_fixture.h"

#include "content/format/media_references.h"
#include "content/format/stored_json.h"
#include "node_editor/body/problem_content_editor.h"
#include "node_editor/body/problem_node_editor.h"
#include "node_editor/body/body_rich_field.h"
#include "node_editor/content/node_content_state.h"
#include "spectrum_editor/session/services/pending_media_adapter.h"
#include "spectrum_editor/session/services/session_interfaces.h"
#include "support/server/node_edit_page_seed.h"
#include "support/server/object_store_model.h"
#include "support/server/pending_media_calls.h"

#include <QTest>

#include <set>

namespace {

using namespace node_body_testing;
using node_editor::NodeEditorConfirmPressSemantics;
using platform::json::Json;

class NodeEditPageSeedTest : public NodeBodyTest {
protected:
    void SetUp() override {
        NodeBodyTest::SetUp();
        ASSERT_TRUE(objects.listen());
        editor::installPendingMediaAdapter();
        media = std::make_unique<testing_support::PendingMediaCalls>(accounts, *model, objects);
        media->install(server);
        testing_support::seedNodeEditPage(*model, objects, 1001);
    }
    void TearDown() override {
        editor::registerPendingMediaService(nullptr);
        NodeBodyTest::TearDown();
    }
    [[nodiscard]] bool openedClean() {
        runFrames();
        return host->findChild<node_editor::NodeEditPage*>()->confirmState().semantics !=
               NodeEditorConfirmPressSemantics::commitSave;
    }

    testing_support::ObjectStoreModel objects;
    std::unique_ptr<testing_support::PendingMediaCalls> media;
};

// The kinds of the embeds a stored stem inserts, one entry per embed.
std::multiset<std::string> embedKindsOf(const QString& stored) {
    std::multiset<std::string> kinds;
    auto json = content::format::tryDecodeStoredJson(stored).value_or(Json::array());
    const auto& ops = json.is_object() && json.contains("ops") ? json["ops"] : json;
    for (const auto& op : ops)
        if (op.contains("insert") && op["insert"].is_object())
            for (const auto& [kind, value] : op["insert"].items()) kinds.insert(kind);
    return kinds;
}

TEST_F(NodeEditPageSeedTest, TheNodeOfThreeProblemsFetchesItsContentsOnceAndOpensClean) {
    (void)openLoaded();
    const auto& seed = testing_support::nodeEditPageSeed();
    const auto node = state().findNode(seed.node);
    ASSERT_TRUE(node);
    ASSERT_EQ(node->problems().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(node->problems()[i]->content() == nullptr, i == seed.contentlessProblem) << i;
    const auto fetchesBefore = server.requestsTo(QStringLiteral("problem"), QStringLiteral("getOwnedProblemContents")).size();

    auto* body = openBody<node_editor::body::ProblemNodeEditor>(node);
    ASSERT_TRUE(body);
    const auto fetches = server.requestsTo(QStringLiteral("problem"), QStringLiteral("getOwnedProblemContents"));
    ASSERT_EQ(fetches.size(), fetchesBefore + 1);
    // One call with the node's problem list, whose answer fills the one
    // stored without its content.
    const auto& asked = fetches.back().args.at("problems");
    ASSERT_EQ(asked.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(asked[i].at("contentId").get<std::string>(), seed.contents[i].toString().toStdString()) << i;

    const auto args = host->findChild<node_editor::NodeEditPage*>()->inputs().args;
    const auto loaded = container->read(node_editor::editContentProvider(node_editor::EditContentKey{args}));
    ASSERT_TRUE(loaded.valueOrNull());
    const auto& problems = loaded.valueOrNull()->problems;
    ASSERT_EQ(problems.size(), 3u);
    const auto now = QDateTime::currentDateTimeUtc();
    for (std::size_t i = 0; i < problems.size(); ++i) {
        // The answer replaces the list whole: the names come back with it.
        EXPECT_EQ(problems[i]->name(), node->problems()[i]->name()) << i;
        const auto& content = problems[i]->content();
        ASSERT_TRUE(content) << i;
        const auto kinds = embedKindsOf(content->content());
        EXPECT_EQ(kinds.count("image"), 1u) << i;
        EXPECT_EQ(kinds.size(), 3u) << "a formula, a table and a picture in stem " << i;
        ASSERT_EQ(content->cosIndexes().size(), 1u) << i;
        EXPECT_FALSE(content::format::signedUrlNeedsRefresh(content->cosIndexes()[0]->stringUrl().value_or(QString()), now))
            << "stem " << i << "'s picture is signed again";
    }
    EXPECT_TRUE(openedClean());
}

// The shown problem's editor comes with the page; the other tabs get theirs
// after it, and a tab selected before its turn has its editor at once.
// Building them is no edit; typing into one is.
TEST_F(NodeEditPageSeedTest, TheOtherTabsGetTheirEditorsAfterTheShownOneAndASelectedTabAtOnce) {
    (void)openLoaded();
    const auto node = state().findNode(testing_support::nodeEditPageSeed().node);
    ASSERT_TRUE(node);
    auto* body = openBody<node_editor::body::ProblemNodeEditor>(node);
    ASSERT_TRUE(body);
    ASSERT_EQ(body->problemCount(), 3);
    ASSERT_TRUE(body->editorAt(body->currentIndex()));
    const int other = body->currentIndex() == 2 ? 0 : 2;
    body->selectProblem(other);
    ASSERT_TRUE(body->editorAt(other));
    EXPECT_TRUE(body->editorAt(other)->isVisibleTo(body));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return body->editorAt(0) && body->editorAt(1) && body->editorAt(2); }, 5000));
    EXPECT_TRUE(openedClean());
    typeAtEnd(body->editorAt(other)->stemField()->editor(), QStringLiteral("Z"));
    runFrames();
    EXPECT_EQ(host->findChild<node_editor::NodeEditPage*>()->confirmState().semantics,
              NodeEditorConfirmPressSemantics::commitSave);
}

TEST_F(NodeEditPageSeedTest, ADirectoryWithAnEmptyGuideTextOpensClean) {
    (void)openLoaded();
    const auto directory = nodeTitled(testing_support::nodeEditPageSeed().emptyGuideDirectory);
    ASSERT_TRUE(directory);
    ASSERT_EQ(directory->kind(), models::ServerNodeKind::directory);
    ASSERT_EQ(directory->introBody(), std::optional(QString()));
    auto* body = openBody<node_editor::body::SectionNodeEditor>(directory);
    ASSERT_TRUE(body);
    EXPECT_TRUE(openedClean());
}

}  // namespace
