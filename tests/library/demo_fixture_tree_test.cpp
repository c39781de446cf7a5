// The two standard demos an author forks: each is the tree of its subject,
// and every flow in it passes the checks a save runs.
#include "content/format/math_embed_data.h"
#include "platform/json/json.h"
#include "solution_flow/model/flow_checks.h"
#include "support/records/demo_spectrum_builder.h"
#include "support/server/demo_fixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <unordered_set>

namespace {

namespace models = protocol::models;
using platform::json::Json;

// One demo spectrum with its nodes indexed by id, so the tests can follow child ids and root ids
// without searching the node list. Both members share the same node records. When the key builds
// nothing, spectrum is null and nodes is empty, so a test has to assert spectrum before it looks
// up a root.
struct Tree {
    models::Ptr<models::Spectrum> spectrum;
    std::map<protocol::Uuid, models::Ptr<models::ServerNode>> nodes;

    // Uses the map's checked lookup: an id that names no node throws std::out_of_range and fails
    // the test there, instead of yielding a null record to dereference.
    const models::ServerNode& at(const protocol::Uuid& id) const { return *nodes.at(id); }
};

Tree treeOf(const char* key) {
    auto built = testing_support::buildDemoSpectrum(QString::fromLatin1(key), 77, 4077, protocol::Uuid());
    // A failed build is carried as a null spectrum, which leaves the failure to the caller's own
    // assertion and its trace.
    Tree tree{.spectrum = built ? (*built)->spectrum() : nullptr, .nodes = {}};
    if (tree.spectrum)
        for (const auto& node : tree.spectrum->nodes()) tree.nodes.emplace(node->id(), node);
    return tree;
}

// The formulas' LaTeX and the number of tables in a stored document.
struct Embeds {
    std::vector<QString> formulas;
    int tables = 0;
};

// Walks the operations of a stored document and sorts its embeds into formulas, kept in document
// order, and a count of tables. Embeds of other kinds are passed over.
Embeds embedsOf(const QString& stored) {
    Embeds found;
    const Json doc = platform::json::parse(stored.toUtf8());
    // A document object without "ops" counts as having no embeds.
    for (const auto& op : doc.value("ops", Json::array())) {
        const Json& insert = op["insert"];
        // Text runs are JSON strings. Leaving them here means the key lookups below run on
        // objects.
        if (!insert.is_object()) continue;
        // The math test comes first, so the second parse is reached for other embeds alone. That
        // parse is needed because a custom embed holds its content as JSON text inside a string: a
        // "custom" string whose parsed object has the key "table" adds one to tables.
        if (const auto math = content::format::mathEmbedDataOfEmbedValue(insert)) found.formulas.push_back(math->latex);
        else if (insert.contains("custom") && platform::json::parse(insert["custom"].get<std::string>()).contains("table"))
            ++found.tables;
    }
    return found;
}

// Keeps the order of the ids, so comparing the result with a list of titles also checks the order
// of the children.
std::vector<QString> titles(const Tree& tree, const std::vector<protocol::Uuid>& ids) {
    std::vector<QString> list;
    for (const auto& id : ids) list.push_back(tree.at(id).title());
    return list;
}

// Runs the same checks on each fixture. The scoped traces name the demo and the problem in a
// failure message. A failed ASSERT leaves the whole test, so the fixtures after it are then not
// checked.
TEST(DemoFixtureTree, EveryProblemHasItsFormulasAndAFlowWithCluesThatPassesTheSaveChecks) {
    for (const auto& fixture : testing_support::demoSpectrumFixtures()) {
        SCOPED_TRACE(fixture.key);
        const Tree tree = treeOf(fixture.key);
        ASSERT_TRUE(tree.spectrum);
        EXPECT_EQ(tree.spectrum->spectrumName(), QString::fromUtf8(fixture.name));
        ASSERT_EQ(tree.spectrum->rootNodeOrder().size(), 1u);
        EXPECT_EQ(tree.at(tree.spectrum->rootNodeOrder()[0]).kind(), models::ServerNodeKind::directory);
        // Flows are keyed by the scope they refer to. For a problem this is the text of its
        // content id, not its node id, and the lookup below depends on that.
        std::map<QString, models::Ptr<models::SolutionFlow>> flowOf;
        for (const auto& flow : tree.spectrum->solutionFlows().value_or(std::vector<models::Ptr<models::SolutionFlow>>{}))
            flowOf.emplace(flow->scopeRefId(), flow);
        EXPECT_FALSE(tree.at(tree.spectrum->rootNodeOrder()[0]).introBody().value_or(QString()).isEmpty());
        int problems = 0;
        for (const auto& [id, node] : tree.nodes) {
            for (const auto& child : node->childrenIds()) EXPECT_TRUE(tree.nodes.contains(child)) << "dangling child";
            // A lecture teaches in its body; nothing hangs below it.
            if (node->kind() == models::ServerNodeKind::section) EXPECT_TRUE(node->childrenIds().empty());
            if (node->kind() != models::ServerNodeKind::problem) continue;
            ++problems;
            SCOPED_TRACE(node->title().toStdString());
            ASSERT_EQ(node->problems().size(), 1u);
            const auto& problem = node->problems()[0];
            // Either place is enough: the expectation fails only when both the stem and the answer
            // hold no formula.
            EXPECT_FALSE(embedsOf(problem->content()->content()).formulas.empty() &&
                         embedsOf(problem->content()->answer()).formulas.empty())
                << "a formula in the stem or the answer";
            // The subscript inserts a null pointer for an absent key, so a problem without a flow
            // is reported by the next assertion and not by an exception.
            const auto flow = flowOf[problem->contentId()->toString()];
            ASSERT_TRUE(flow);
            const auto& clues = flow->propositionLedger().value_or(std::vector<models::Ptr<models::SolutionProposition>>{});
            EXPECT_FALSE(clues.empty());
            // The segment ids are collected before the clues are read, so each clue can be checked
            // against the complete set of its own flow.
            std::set<protocol::Uuid> segments;
            for (const auto& segment : flow->segments()) segments.insert(segment->id());
            for (const auto& clue : clues) {
                EXPECT_FALSE(clue->linkedSegmentIds().empty());
                for (const auto& linked : clue->linkedSegmentIds()) EXPECT_TRUE(segments.contains(linked));
                // Fatal, because the next line dereferences the optional.
                ASSERT_TRUE(clue->originSegmentId());
                EXPECT_TRUE(segments.contains(*clue->originSegmentId()));
            }
            // The validator takes the ids of the node's direct children along with the flow.
            const std::unordered_set<protocol::Uuid> children(node->childrenIds().begin(), node->childrenIds().end());
            const auto report = solution_flow::model::validateSolutionFlow(flow, children);
            // The streamed message is evaluated only when the expectation fails, that is when the
            // list has an entry, so front() is not called on an empty list. The same holds for the
            // next line.
            EXPECT_TRUE(report.mustFix.empty()) << report.mustFix.front().message.toStdString();
            EXPECT_TRUE(report.issueReport.issues.empty()) << report.issueReport.issues.front().message.toStdString();
        }
        // Keeps the loop from passing on a tree with hardly any problems: without a count, a demo
        // of lectures alone would skip every problem check above.
        EXPECT_GE(problems, 4);
    }
}

// Reads the tree by position: child 0 of the directory leads to the lecture, child 2 is the
// equation with a parameter. Reordering the fixture's children breaks this test even if their
// content stays the same.
TEST(DemoFixtureTree, TheDiscriminantDemoDrillsIntoItsLectureAndSplitsTheParameterEquationInTwoBranches) {
    const Tree tree = treeOf("quadratic-discriminant-demo");
    ASSERT_TRUE(tree.spectrum);
    const auto& directory = tree.at(tree.spectrum->rootNodeOrder()[0]);
    EXPECT_EQ(directory.title(), QStringLiteral("一元二次方程根的判别式"));
    ASSERT_EQ(directory.childrenIds().size(), 4u);
    const auto& first = tree.at(directory.childrenIds()[0]);
    ASSERT_EQ(first.childrenIds().size(), 1u);
    const auto& lecture = tree.at(first.childrenIds()[0]);
    EXPECT_EQ(lecture.kind(), models::ServerNodeKind::section);
    const auto body = embedsOf(lecture.introBody().value_or(QString()));
    EXPECT_EQ(body.tables, 1);
    EXPECT_NE(std::find(body.formulas.begin(), body.formulas.end(), QStringLiteral("\\Delta=b^2-4ac")), body.formulas.end());
    const auto& equation = tree.at(directory.childrenIds()[2]);
    EXPECT_NE(std::find(embedsOf(equation.problems()[0]->content()->content()).formulas.begin(),
                        embedsOf(equation.problems()[0]->content()->content()).formulas.end(),
                        QStringLiteral("(m-1)x^2+2mx+(m+2)=0")),
              embedsOf(equation.problems()[0]->content()->content()).formulas.end());
    // An exact list: the two branches come first and in this order, then the lecture. The kind
    // checks below rely on positions 0 and 1 being the branches.
    EXPECT_EQ(titles(tree, equation.childrenIds()),
              (std::vector<QString>{QStringLiteral("分支一：m=1，降次为一次方程"), QStringLiteral("分支二：m≠1，用判别式"),
                                    QStringLiteral("精讲：含参方程的分类讨论")}));
    EXPECT_EQ(tree.at(equation.childrenIds()[0]).kind(), models::ServerNodeKind::problem);
    EXPECT_EQ(tree.at(equation.childrenIds()[1]).kind(), models::ServerNodeKind::problem);
}

TEST(DemoFixtureTree, TheLinearDemoStartsFromInitialValueAndRateAndEndsInReviewLectures) {
    const Tree tree = treeOf("linear-relation-demo");
    ASSERT_TRUE(tree.spectrum);
    const auto& directory = tree.at(tree.spectrum->rootNodeOrder()[0]);
    const auto children = titles(tree, directory.childrenIds());
    ASSERT_EQ(children.size(), 6u);
    EXPECT_EQ(children[0], QStringLiteral("例1 小车何时到达 17 米处"));
    EXPECT_EQ(titles(tree, tree.at(directory.childrenIds()[0]).childrenIds()),
              std::vector<QString>{QStringLiteral("精讲：初始值与变化率")});
    // Positions 4 and 5 are the last two of the six children asserted above, so both subscripts
    // are in range.
    for (const std::size_t review : {4u, 5u}) {
        EXPECT_TRUE(children[review].startsWith(QStringLiteral("复习"))) << children[review].toStdString();
        EXPECT_EQ(tree.at(directory.childrenIds()[review]).kind(), models::ServerNodeKind::section);
    }
    // Adds up the tables in problem stems across the whole tree. Tables in answers or lecture
    // bodies are not part of this count.
    int tables = 0;
    for (const auto& [id, node] : tree.nodes)
        for (const auto& problem : node->problems()) tables += embedsOf(problem->content()->content()).tables;
    EXPECT_EQ(tables, 1);
}

TEST(DemoFixtureTree, AnUnknownKeyHasNoTreeAndTheStandInsDraftCarriesItsKey) {
    EXPECT_FALSE(testing_support::buildDemoSpectrum(QStringLiteral("unknown-demo"), 1, 2, protocol::Uuid()));
    // The key is passed with a space on each side and comes back without them below, so the lookup
    // has to trim it.
    const auto doc = testing_support::standardDemoDraft(QStringLiteral(" linear-relation-demo "), 12, QString());
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["demoSeedFixtureKey"], "linear-relation-demo");
    EXPECT_EQ((*doc)["spectrumId"], 12);
    // The draft has an id of its own beside the spectrum's: 4012 for spectrum 12, the same pairing
    // as 77 and 4077 in treeOf.
    EXPECT_EQ((*doc)["id"], 4012);
}

}  // namespace
