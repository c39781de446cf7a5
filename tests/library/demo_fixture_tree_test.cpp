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

namespace {

namespace models = protocol::models;
using platform::json::Json;

struct Tree {
    models::Ptr<models::Spectrum> spectrum;
    std::map<protocol::Uuid, models::Ptr<models::ServerNode>> nodes;

    const models::ServerNode& at(const protocol::Uuid& id) const { return *nodes.at(id); }
};

Tree treeOf(const char* key) {
    auto built = testing_support::buildDemoSpectrum(QString::fromLatin1(key), 77, 4077, protocol::Uuid());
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

Embeds embedsOf(const QString& stored) {
    Embeds found;
    const Json doc = platform::json::parse(stored.toUtf8());
    for (const auto& op : doc.value("ops", Json::array())) {
        const Json& insert = op["insert"];
        if (!insert.is_object()) continue;
        if (const auto math = content::format::mathEmbedDataOfEmbedValue(insert)) found.formulas.push_back(math->latex);
        else if (insert.contains("custom") && platform::json::parse(insert["custom"].get<std::string>()).contains("table"))
            ++found.tables;
    }
    return found;
}

std::vector<QString> titles(const Tree& tree, const std::vector<protocol::Uuid>& ids) {
    std::vector<QString> list;
    for (const auto& id : ids) list.push_back(tree.at(id).title());
    return list;
}

TEST(DemoFixtureTree, EveryProblemHasItsFormulasAndAFlowWithCluesThatPassesTheSaveChecks) {
    for (const auto& fixture : testing_support::demoSpectrumFixtures()) {
        SCOPED_TRACE(fixture.key);
        const Tree tree = treeOf(fixture.key);
        ASSERT_TRUE(tree.spectrum);
        EXPECT_EQ(tree.spectrum->spectrumName(), QString::fromUtf8(fixture.name));
        ASSERT_EQ(tree.spectrum->rootNodeOrder().size(), 1u);
        EXPECT_EQ(tree.at(tree.spectrum->rootNodeOrder()[0]).kind(), models::ServerNodeKind::directory);
        std::map<QString, models::Ptr<models::SolutionFlow>> flowOf;
        for (const auto& flow : tree.spectrum->solutionFlows().value_or(std::vector<models::Ptr<models::SolutionFlow>>{}))
            flowOf.emplace(flow->scopeRefId(), flow);
        int problems = 0;
        for (const auto& [id, node] : tree.nodes) {
            for (const auto& child : node->childrenIds()) EXPECT_TRUE(tree.nodes.contains(child)) << "dangling child";
            if (node->kind() != models::ServerNodeKind::problem) continue;
            ++problems;
            SCOPED_TRACE(node->title().toStdString());
            ASSERT_EQ(node->problems().size(), 1u);
            const auto& problem = node->problems()[0];
            EXPECT_FALSE(embedsOf(problem->content()->content()).formulas.empty() &&
                         embedsOf(problem->content()->answer()).formulas.empty())
                << "a formula in the stem or the answer";
            const auto flow = flowOf[problem->contentId()->toString()];
            ASSERT_TRUE(flow);
            const auto& clues = flow->propositionLedger().value_or(std::vector<models::Ptr<models::SolutionProposition>>{});
            EXPECT_FALSE(clues.empty());
            std::set<protocol::Uuid> segments;
            for (const auto& segment : flow->segments()) segments.insert(segment->id());
            for (const auto& clue : clues) {
                EXPECT_FALSE(clue->linkedSegmentIds().empty());
                for (const auto& linked : clue->linkedSegmentIds()) EXPECT_TRUE(segments.contains(linked));
                ASSERT_TRUE(clue->originSegmentId());
                EXPECT_TRUE(segments.contains(*clue->originSegmentId()));
            }
            const auto report = solution_flow::model::validateSolutionFlow(flow, std::nullopt);
            EXPECT_TRUE(report.mustFix.empty()) << report.mustFix.front().message.toStdString();
            EXPECT_TRUE(report.issueReport.issues.empty()) << report.issueReport.issues.front().message.toStdString();
        }
        EXPECT_GE(problems, 5);
    }
}

TEST(DemoFixtureTree, TheDiscriminantDemoHoldsItsTableAndTheParameterEquationsTwoCases) {
    const Tree tree = treeOf("quadratic-discriminant-demo");
    ASSERT_TRUE(tree.spectrum);
    const auto& directory = tree.at(tree.spectrum->rootNodeOrder()[0]);
    EXPECT_EQ(directory.title(), QStringLiteral("一元二次方程根的判别式"));
    const auto sections = titles(tree, directory.childrenIds());
    ASSERT_EQ(sections.size(), 3u);
    const auto& meaning = tree.at(directory.childrenIds()[0]);
    const auto body = embedsOf(meaning.introBody().value_or(QString()));
    EXPECT_EQ(body.tables, 1);
    EXPECT_NE(std::find(body.formulas.begin(), body.formulas.end(), QStringLiteral("\\Delta=b^2-4ac")), body.formulas.end());
    const auto& parameter = tree.at(directory.childrenIds()[1]);
    ASSERT_EQ(parameter.childrenIds().size(), 1u);
    const auto& equation = tree.at(parameter.childrenIds()[0]);
    EXPECT_EQ(titles(tree, equation.childrenIds()),
              (std::vector<QString>{QStringLiteral("分支一：m=1，降次为一次方程"), QStringLiteral("分支二：m≠1，用判别式")}));
    for (const auto& branch : equation.childrenIds())
        EXPECT_EQ(tree.at(branch).kind(), models::ServerNodeKind::problem);
}

TEST(DemoFixtureTree, TheLinearDemoStartsFromInitialValueAndRateAndEndsInReviewSections) {
    const Tree tree = treeOf("linear-relation-demo");
    ASSERT_TRUE(tree.spectrum);
    const auto& directory = tree.at(tree.spectrum->rootNodeOrder()[0]);
    const auto sections = titles(tree, directory.childrenIds());
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[0], QStringLiteral("初始值与变化率"));
    EXPECT_TRUE(sections[2].startsWith(QStringLiteral("复习")));
    EXPECT_TRUE(sections[3].startsWith(QStringLiteral("复习")));
    int tables = 0;
    for (const auto& [id, node] : tree.nodes)
        for (const auto& problem : node->problems()) tables += embedsOf(problem->content()->content()).tables;
    EXPECT_EQ(tables, 1);
}

TEST(DemoFixtureTree, AnUnknownKeyHasNoTreeAndTheStandInsDraftCarriesItsKey) {
    EXPECT_FALSE(testing_support::buildDemoSpectrum(QStringLiteral("unknown-demo"), 1, 2, protocol::Uuid()));
    const auto doc = testing_support::standardDemoDraft(QStringLiteral(" linear-relation-demo "), 12, QString());
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["demoSeedFixtureKey"], "linear-relation-demo");
    EXPECT_EQ((*doc)["spectrumId"], 12);
    EXPECT_EQ((*doc)["id"], 4012);
}

}  // namespace
