// The stand-in's publishing through the client's own callers: what it
// refuses, how moderation runs over time, the published order, withdrawal
// and the export, and that its state outlives a restart.
#include "publishing_fixture.h"

#include "app/server/server_client.h"
#include "library/state/library_calls.h"
#include "protocol/models/admin_demo_credit.h"
#include "protocol/models/editing_sync.h"
#include "protocol/models/moderation.h"
#include "protocol/models/publishing.h"
#include "protocol/models/spectrum.h"
#include "protocol/uuid.h"
#include "support/server/demo_fixtures.h"
#include "support/server/learning_model.h"

#include <algorithm>

namespace library_testing {
namespace {

namespace models = protocol::models;

// Drives publishing through the client's calls and then looks at the spectra store for what those
// calls left behind. Moderation moves with the fixture's nowMs and is settled when a call arrives,
// so a test publishes, adds to nowMs, and then asks for the status to see the effect. Refusals of
// publish and errata come back as results with success false and an error code, while the refused
// reorder and export calls end in a failure whose message is read with serverMessage.
class PublishingModelTest : public PublishingTest {
protected:
    // A refusal is a normal value here, so callers check success() before they read
    // spectrumProduct().
    models::Ptr<models::PublishResult> publish(std::int64_t spectrumId) {
        return awaitValue(client->spectrumProduct().publishProduct(spectrumId));
    }
    // The call itself is what brings moderation up to date with nowMs, so reading the status is
    // also the step that makes elapsed time count.
    models::Ptr<models::ModerationStatusDetail> status(std::int64_t productId) {
        return awaitValue(client->moderationQuery().getProductModerationStatus(productId));
    }
    // Reads the store directly, not through the client, so it shows what was really kept. The id
    // must exist, since the lookup is dereferenced unchecked.
    models::Ptr<models::EditSpectrum> stored(std::int64_t spectrumId) {
        return models::EditSpectrum::fromJson(spectra->store().spectrum(spectrumId)->doc);
    }
    // Asks the client for the author's index, so this is the list an author would see. An item
    // with no published flag counts as a draft.
    std::vector<std::int64_t> draftIds() {
        std::vector<std::int64_t> ids;
        const auto index = awaitValue(library::calls::findAuthorSpectrumIndex(*client));
        for (const auto& item : index->items())
            if (!item->isPublished().value_or(false)) ids.push_back(*item->spectrumId());
        return ids;
    }
};

// A spectrum of another user (2001) and one that does not exist (9999) get the same code, so the
// answer does not tell a caller which of the two it was.
TEST_F(PublishingModelTest, RefusesWhatCannotBePublished) {
    addDraft(2001, "别人的题谱", 0, account_testing::kUserB);
    addDraft(2002, "结构有误", 1);
    {
        // The row is a copy, so the edit counts only once putSpectrum writes it back. The added
        // child id belongs to no node, which is the single structural fault the test expects.
        auto row = *spectra->store().spectrum(2002);
        row.doc["spectrum"]["nodes"][0]["childrenIds"].push_back("11111111-2222-4333-8444-555555555555");
        spectra->store().putSpectrum(row);
    }
    addDraft(2003, "可以发布", 2);
    // This first publish has to succeed, because the loop below expects the second one of 2003 to
    // be refused as already published.
    ASSERT_TRUE(publish(2003)->success());

    struct Case {
        std::int64_t spectrumId;
        models::PublishErrorCode code;
    };
    for (const auto& [spectrumId, code] : {Case{2001, models::PublishErrorCode::notFoundOrNoPermission},
                                           Case{2002, models::PublishErrorCode::invalidSpectrumData},
                                           Case{2003, models::PublishErrorCode::alreadyPublished},
                                           Case{9999, models::PublishErrorCode::notFoundOrNoPermission}}) {
        const auto result = publish(spectrumId);
        EXPECT_FALSE(result->success()) << spectrumId;
        EXPECT_EQ(result->errorCode(), code) << spectrumId;
    }
    // 2002 is published once more to read its issues; a refusal leaves the draft as it was, so the
    // answer repeats. The size is asserted before the first entry is used.
    const auto dirty = publish(2002)->dirtyDataIssues();
    ASSERT_TRUE(dirty && dirty->size() == 1);
    EXPECT_EQ((*dirty)[0]->code(), QStringLiteral("danglingChild"));
}

TEST_F(PublishingModelTest, AModerationWordRejectsWithRealFindingsKeptOnTheDraft) {
    // The ids returned are those of the one problem whose stem was replaced, so the finding can be
    // checked against an exact place and not just for being there.
    const auto [nodeId, contentId] = addDraftWithStem(2010, "待审的题谱", QStringLiteral("这道题的题干里有违规内容，请修改"));
    const auto result = publish(2010);
    ASSERT_FALSE(result->success());
    EXPECT_EQ(result->errorCode(), models::PublishErrorCode::contentModerationRejected);
    ASSERT_TRUE(result->violations() && result->violations()->size() == 1);
    const auto& finding = *(*result->violations())[0];
    EXPECT_EQ(finding.nodeId()->toString(), nodeId);
    EXPECT_EQ(finding.problemContentId()->toString(), contentId);
    EXPECT_EQ(finding.field(), QStringLiteral("content"));
    EXPECT_EQ(finding.fieldPath(), QStringLiteral("problem.content"));
    EXPECT_EQ(finding.keywords(), std::vector<QString>{QStringLiteral("违规")});
    // The snippet carries text around the keyword: it holds 违规内容, while the keyword is just 违规.
    EXPECT_TRUE(finding.snippet()->contains(QStringLiteral("违规内容")));
    // The same findings are the draft's open markers; no product was made.
    const auto markers = stored(2010)->violationMarkers();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0]->problemContentId()->toString(), contentId);
    EXPECT_EQ(markers[0]->status(), QStringLiteral("open"));
    // The refusal comes from publish itself, before a product exists, unlike a suspicious word,
    // which lets the product be made and shows up in its moderation result.
    EXPECT_TRUE(spectra->store().productsOf(account_testing::kUserA).empty());
}

TEST_F(PublishingModelTest, ModerationFinishesOneTaskPerIntervalAndTheDraftBecomesTheMother) {
    addDraft(2020, "干净的题谱", 0);
    addDraftWithStem(2021, "疑似题谱", QStringLiteral("这一段疑似有问题"));
    const auto clean = publish(2020);
    ASSERT_TRUE(clean->success());
    const auto productId = *clean->spectrumProduct()->id();
    EXPECT_EQ(clean->spectrumProduct()->moderationStatus(), models::ModerationStatus::pending);

    std::vector<std::pair<int, models::ModerationStatus>> seen;
    // The status is read before the clock moves, so the four readings fall at 0, 2000, 4000 and
    // 6000 ms after publishing. With one task per 2000 ms they give 0, 1, 2 and 3 completed tasks.
    for (int step = 0; step <= 3; ++step) {
        const auto detail = status(productId);
        seen.emplace_back(detail->completedTasks(), detail->moderationStatus());
        EXPECT_EQ(detail->totalTasks(), 3);
        nowMs += 2000;
    }
    using S = models::ModerationStatus;
    // The status stays pending at two of three tasks and turns to passed together with the last
    // one.
    EXPECT_EQ(seen, (std::vector<std::pair<int, S>>{{0, S::pending}, {1, S::pending}, {2, S::pending}, {3, S::passed}}));
    // The draft left the drafts for the product's item.
    EXPECT_FALSE(std::ranges::count(draftIds(), 2020));

    const auto suspicious = publish(2021);
    ASSERT_TRUE(suspicious->success());
    // Three intervals pass with no call between them, so the single status call below has to
    // settle all that came due, not just one task.
    nowMs += 6000;
    const auto detail = status(*suspicious->spectrumProduct()->id());
    EXPECT_EQ(detail->moderationStatus(), models::ModerationStatus::suspiciousPass);
    ASSERT_TRUE(detail->violations() && !detail->violations()->empty());
    EXPECT_EQ((*detail->violations())[0]->keywords(), std::vector<QString>{QStringLiteral("疑似")});
}

// Both products are still pending here, as the clock never moves, so ordering does not wait for
// moderation to finish.
TEST_F(PublishingModelTest, TheOrderSavesOnlyForExactlyTheCallersProducts) {
    addDraft(2030, "甲", 0);
    addDraft(2031, "乙", 1);
    const auto first = *publish(2030)->spectrumProduct()->id();
    const auto second = *publish(2031)->spectrumProduct()->id();
    // The call answers with the order it was given, here the reverse of the order of publishing.
    EXPECT_EQ(awaitValue(client->spectrum().reorderPublishedSpectrumProducts({second, first})),
              (std::vector<std::int64_t>{second, first}));
    // Positions count from 0. The default of -1 makes a missing field fail the check instead of
    // passing for a position.
    EXPECT_EQ(spectra->store().product(second)->value("publishedDisplayOrder", -1), 0);
    EXPECT_EQ(spectra->store().product(first)->value("publishedDisplayOrder", -1), 1);
    // The list leaves out second, so it no longer matches the caller's products and the call fails
    // instead of ordering a part of them.
    EXPECT_EQ(serverMessage(awaitFailure(client->spectrum().reorderPublishedSpectrumProducts({first}))),
              QStringLiteral("已发布列表已更新，请重新调整顺序"));
}

TEST_F(PublishingModelTest, AWithdrawnRejectedProductGivesItsDraftBackWithTheFindings) {
    addDraft(2040, "将被驳回", 0);
    const auto productId = *publish(2040)->spectrumProduct()->id();
    // Only a rejected product can be withdrawn.
    EXPECT_FALSE(awaitValue(client->spectrumProduct().unpublishRejectedProduct(productId))->success());
    // Rejects on the model directly, with no client call and no change of the clock, because the
    // product's clean content would otherwise pass.
    ASSERT_TRUE(publishing->reject(productId));
    const auto rejected = status(productId);
    EXPECT_EQ(rejected->moderationStatus(), models::ModerationStatus::rejected);
    // Without a non-empty list here, the comparison of marker and violation counts further down
    // could hold as 0 equal to 0.
    ASSERT_TRUE(rejected->violations() && !rejected->violations()->empty());

    const auto result = awaitValue(client->spectrumProduct().unpublishRejectedProduct(productId));
    ASSERT_TRUE(result->success());
    // The answer names the draft's spectrum id, not the product id that was passed in.
    EXPECT_EQ(result->sourceSpectrumId(), 2040);
    EXPECT_FALSE(spectra->store().product(productId));
    EXPECT_EQ(stored(2040)->violationMarkers().size(), rejected->violations()->size());
    // Exactly one entry: the draft is listed again, and not twice.
    EXPECT_EQ(std::ranges::count(draftIds(), 2040), 1);
}

TEST_F(PublishingModelTest, ExportAnswersTheSpectrumAsJsonTextForItsOwnerOnly) {
    addDraft(2050, "导出我", 0);
    addDraft(2051, "别人的", 0, account_testing::kUserB);
    const auto text = awaitValue(client->spectrum().exportMySpectrumJson(2050));
    // The text is the spectrum itself, with its name and id at the top level, not the edit
    // document that wraps it.
    const auto parsed = platform::json::parse(text.toUtf8());
    EXPECT_EQ(parsed["spectrumName"], "导出我");
    EXPECT_EQ(parsed["id"], 2050);
    // Another user's spectrum is answered with the not-found message, so the refusal does not
    // confirm that it exists.
    EXPECT_EQ(serverMessage(awaitFailure(client->spectrum().exportMySpectrumJson(2051))),
              testing_support::SpectrumModel::notFoundMessage());
}

// The confirmation promises the author's node progress on a restored demo
// starts over on the standard content; a reader's progress is not the
// author's to reset.
TEST_F(PublishingModelTest, RestoringADemoRestartsTheAuthorsOwnLearningOnTheStandardContent) {
    testing_support::LearningModel learning(model, {.now = [this] { return nowMs; }});
    // Replaces the fixture's model, which was made without a learning model, so that a restore can
    // reach the learning records. It must be installed again for the server to use it.
    publishing = std::make_unique<testing_support::PublishingModel>(
        model, *spectra,
        testing_support::PublishingModel::Options{.now = [this] { return nowMs; }, .tickOnTimer = false,
                                                  .learning = &learning});
    publishing->install(server);
    const auto standard = *testing_support::standardDemoDraft(QStringLiteral("quadratic-discriminant-demo"), 2070,
                                                              account_testing::kUserA);
    spectra->addSpectrum(account_testing::kUserA, standard);
    const auto productId = *publish(2070)->spectrumProduct()->id();
    // Approves at once, so the test need not step the clock through moderation.
    publishing->approve(productId);
    // The author learns from a copy taken before the content drifted.
    auto published = spectra->store().product(productId)->at("spectrum");
    // The reader's copy is taken before the rename below, so its figures later serve as the
    // measure of the standard content.
    learning.addAccess(502, account_testing::kUserB, models::Spectrum::fromJson(published));
    published["spectrumName"] = "改过的示例";
    // The author's access gets the renamed copy, so a return to the standard name shows that the
    // content was replaced and not merely the progress cleared.
    learning.addAccess(501, account_testing::kUserA, models::Spectrum::fromJson(published));
    // Three learned nodes and one visit, from 60 to 30 seconds before now. The restore should
    // clear the first and keep the second.
    learning.seedHistory(501, 3, {{nowMs - 60'000, nowMs - 30'000}}, {});
    learning.seedHistory(502, 3, {}, {});
    // An unknown access gives default figures instead of failing, hence the check for 3 learned
    // before the restore.
    const auto figuresOf = [&](std::int64_t accessId) {
        for (const auto& figures : learning.figures())
            if (figures.accessId == accessId) return figures;
        return testing_support::LearningModel::AccessFigures{};
    };
    ASSERT_EQ(figuresOf(501).learnedCount, 3);
    const int learnable = figuresOf(502).learnableCount;

    // Takes the spectrum id 2070, not the product id.
    const auto result = awaitValue(client->spectrum().restoreStandardDemoPublished(2070));
    ASSERT_TRUE(result->success());
    const auto author = figuresOf(501);
    EXPECT_EQ(author.learnedCount, 0);
    EXPECT_EQ(author.learnableCount, learnable);
    EXPECT_EQ(author.spectrumName, QString::fromStdString(standard["spectrum"]["spectrumName"].get<std::string>()));
    EXPECT_EQ(author.visits.size(), 1u);  // when the author came stays
    // The reader's three learned nodes survive, though both accesses come from the same product.
    EXPECT_EQ(figuresOf(502).learnedCount, 3);
}

TEST_F(PublishingModelTest, ModerationProgressOutlivesARestart) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("publishing.json"));
    // The fixture's own model has no file path; this one gets a file that a later model can read.
    publishing = makePublishing(file);
    publishing->install(server);
    addDraft(2060, "重启之后", 0);
    const auto productId = *publish(2060)->spectrumProduct()->id();
    nowMs += 2000;
    // The old model is destroyed first. Assigning straight away would build the new one while the
    // old was still alive on the same file.
    publishing.reset();
    publishing = makePublishing(file);
    publishing->install(server);
    // No call arrived between the clock's step and the restart, so the one completed task comes
    // from the kept state and the time that passed.
    EXPECT_EQ(status(productId)->completedTasks(), 1);
    // 2000 ms before the restart and 4000 after make three intervals, enough for all three tasks.
    nowMs += 4000;
    EXPECT_EQ(status(productId)->moderationStatus(), models::ModerationStatus::passed);
}

// An errata corrects a passed product's content at its current version and
// refuses any change of the structure.
TEST_F(PublishingModelTest, AnErrataRefusesStructureChangesAndStaleVersionsAndRaisesTheVersion) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("publishing.json"));
    publishing = makePublishing(file);
    publishing->install(server);
    addDraft(2070, "勘误用的题谱", 0);
    const auto productId = *publish(2070)->spectrumProduct()->id();
    const auto errata = [&](const Json& spectrum) {
        return awaitValue(client->spectrumProduct().publishErrata(
            models::PublishErrataRequest::create({.spectrumProductId = productId,
                                                  .spectrum = models::Spectrum::fromJson(spectrum)})));
    };
    // A copy of the product's content, used both as the base of each variant and as the measure
    // that refusals changed nothing.
    const Json published = (*spectra->store().product(productId))["spectrum"];
    // The content is unchanged and its version current, so the product's status is the reason for
    // this refusal and the next.
    EXPECT_EQ(errata(published)->errorCode(), models::PublishErrorCode::invalidOperation) << "pending";
    publishing->reject(productId);
    EXPECT_EQ(errata(published)->errorCode(), models::PublishErrorCode::invalidOperation) << "rejected";
    // Lifts the rejection, so from here on the refusals depend on what is sent and not on the
    // status.
    publishing->approve(productId);

    // Takes the spectrum by value, so published stays intact. A parent with at least two children
    // is needed, as reversing a single child changes nothing; with no such node the spectrum
    // returns unchanged.
    const auto withParentOfTwo = [](Json spectrum, const std::function<void(Json&)>& change) {
        for (auto& node : spectrum["nodes"])
            if (node["childrenIds"].size() >= 2) {
                change(node);
                break;
            }
        return spectrum;
    };
    const auto withProblem = [](Json spectrum, const std::function<void(Json&)>& change) {
        for (auto& node : spectrum["nodes"])
            if (!node["problems"].empty()) {
                change(node["problems"][0]);
                break;
            }
        return spectrum;
    };
    struct Case {
        const char* what;
        Json spectrum;
        models::PublishErrorCode code;
    };
    Json stale = published;
    // One below the current version, as if the product had been corrected since the caller loaded
    // it.
    stale["spectrumVersion"] = published["spectrumVersion"].get<std::int64_t>() - 1;
    Json fewerNodes = published;
    fewerNodes["nodes"].erase(fewerNodes["nodes"].size() - 1);
    Json rootsTurned = published;
    std::reverse(rootsTurned["rootNodeOrder"].begin(), rootsTurned["rootNodeOrder"].end());
    Json forbidden = published;
    forbidden["spectrumName"] = "含违禁词的名称";
    const std::vector<Case> cases{
        {"stale version", stale, models::PublishErrorCode::invalidOperation},
        {"a node fewer", fewerNodes, models::PublishErrorCode::invalidSpectrumData},
        {"children reordered",
         withParentOfTwo(published, [](Json& node) {
             std::reverse(node["childrenIds"].begin(), node["childrenIds"].end());
         }),
         models::PublishErrorCode::invalidSpectrumData},
        {"another problem slot",
         withProblem(published, [](Json& problem) { problem["contentId"] = protocol::Uuid::v4().toString().toStdString(); }),
         models::PublishErrorCode::invalidSpectrumData},
        {"root order turned", rootsTurned, models::PublishErrorCode::invalidSpectrumData},
        {"a moderation word", forbidden, models::PublishErrorCode::contentModerationRejected},
    };
    for (const auto& each : cases) {
        const auto result = errata(each.spectrum);
        EXPECT_FALSE(result->success()) << each.what;
        EXPECT_EQ(result->errorCode(), each.code) << each.what;
    }
    // The path says spectrum.title although the JSON key changed is spectrumName, so findings use
    // their own field names.
    EXPECT_EQ(errata(forbidden)->violations()->front()->fieldPath(), QStringLiteral("spectrum.title"));
    EXPECT_EQ((*spectra->store().product(productId))["spectrum"], published) << "refusals change nothing";

    Json corrected = published;
    corrected["spectrumName"] = "勘误后的名称";
    const auto result = errata(corrected);
    ASSERT_TRUE(result->success());
    const auto stored = *spectra->store().product(productId);
    // The accepted errata was sent with the current version, and the store holds that version plus
    // one, which makes a second errata built on published stale.
    EXPECT_EQ(stored["spectrum"]["spectrumVersion"], published["spectrumVersion"].get<std::int64_t>() + 1);
    // The product keeps its own name beside the spectrum's, and both have to follow the
    // correction.
    EXPECT_EQ(stored["name"], "勘误后的名称");
    EXPECT_EQ(status(productId)->moderationStatus(), models::ModerationStatus::pending);
    // Moderated again, and its progress kept across a restart.
    nowMs += 2000;
    publishing.reset();
    publishing = makePublishing(file);
    publishing->install(server);
    // The earlier approval does not carry over: the count starts again at the errata, so 2000 ms
    // give one task and the 4000 below complete the rest.
    EXPECT_EQ(status(productId)->completedTasks(), 1);
    nowMs += 4000;
    EXPECT_EQ(status(productId)->moderationStatus(), models::ModerationStatus::passed);
}

}  // namespace
}  // namespace library_testing
