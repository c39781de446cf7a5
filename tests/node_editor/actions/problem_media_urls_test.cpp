/*
 * Checks which entries of a problem's media index get a new signed URL, by counting the requests
 * that reach a local test server. The refresher reads the index, the content id and the document
 * from the problem, asks the server for the entries that need it, and publishes the changed index
 * back to the problem.
 */
#include "content/media/media_fixture.h"
#include "content/media/pending_media_notifier.h"
#include "node_editor/actions/problem_media_urls.h"
#include "platform/state/provider.h"

#include <gtest/gtest.h>

namespace {

using namespace node_editor::actions;
using protocol::models::CosIndex;

// The content id starts out empty and is filled by adoptContentId, after which place() reports it,
// so an id passed to one refresh is there for later ones.
class Problem final : public ProblemMediaIndexTarget {
public:
    bool isLoaded() const override { return true; }
    Place place() const override { return {media_testing::kNode, media_testing::kSpectrum, std::nullopt, contentId}; }
    CosIndexList mediaIndex() const override { return index; }
    void publishMediaIndex(CosIndexList next) override {
        index = std::move(next);
        ++published;
    }
    std::optional<QString> contentDocument() const override { return document; }
    void adoptContentId(const protocol::Uuid& id) override { contentId = id; }
    std::optional<protocol::Uuid> contentId;
    CosIndexList index;
    std::optional<QString> document;
    int published = 0;
};

// Builds a URL whose q-sign-time holds start and end in epoch seconds; the end lies the given
// number of seconds from now, and a negative number would give an expired URL.
QString validFor(qint64 seconds) {
    return QStringLiteral("http://127.0.0.1:1/m/k?q-sign-time=1;%1").arg(QDateTime::currentSecsSinceEpoch() + seconds);
}

class ProblemMediaUrlsTest : public media_testing::MediaServerTest {
protected:
    void SetUp() override {
        MediaServerTest::SetUp();
        const platform::state::Provider<int> probe{QStringLiteral("problemMediaProbe"), [this](platform::state::Ref& ref) {
                                                       kept.emplace(ref);
                                                       return 0;
                                                   }};
        keep = container->listen(probe, [](int) {});
    }
    void TearDown() override {
        // The subscription and the Ref are let go before the base class tears down, since both
        // come from its container.
        keep = {};
        kept.reset();
        MediaServerTest::TearDown();
    }
    std::optional<platform::state::Ref> kept;
    platform::state::Subscription keep;
};

TEST_F(ProblemMediaUrlsTest, OnlyMissingStaleAndForeignEntriesAreSignedAgain) {
    auto problem = std::make_shared<Problem>();
    const auto other = protocol::Uuid::parse(QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd43077"));
    auto pending = media_testing::readyImage(QByteArray("x"));
    container->read(content::media::pendingMediaProvider.notifier())->addUpload(pending);
    const auto entry = [](const QString& key, std::optional<QString> url) {
        auto made = CosIndex::create({.stringUuidKey = key, .contentType = QStringLiteral("image/png")});
        return url ? made->copyWith({.stringUrl = *url}) : made;
    };
    // One entry for each case: 11 minutes left is enough, 9 minutes is stale, and a missing URL
    // needs signing unless the entry belongs to an upload that is still pending. The last one is
    // valid for an hour, but the document cites it under another id, so it is signed again.
    problem->index = {entry(QStringLiteral("fresh"), validFor(11 * 60)), entry(QStringLiteral("stale"), validFor(9 * 60)),
                      entry(QStringLiteral("missing"), std::nullopt), entry(pending.embedUuid, std::nullopt),
                      entry(QStringLiteral("foreign"), validFor(3600))};
    problem->document = QStringLiteral("[{\"insert\":{\"image\":\"cos://%1/foreign\"}}]").arg(other.toString());
    ProblemMediaUrlRefresher refresher(*kept, problem);
    // No id anywhere: nothing happens.
    testing_support::awaitTask(refresher.refreshProblemMediaUrls(std::nullopt));
    EXPECT_EQ(callsOf("cos", "getSpectrumContentSignedUrl"), 0u);
    testing_support::awaitTask(refresher.refreshProblemMediaUrls(media_testing::kProblem));
    EXPECT_EQ(problem->contentId, media_testing::kProblem);
    QStringList asked;
    for (const auto& request : server.requestsTo(QStringLiteral("cos"), QStringLiteral("getSpectrumContentSignedUrl")))
        asked << QString::fromStdString(request.args["cosKey"].get<std::string>());
    // Sorted because the order in which the requests arrive is not part of the check.
    asked.sort();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("foreign"), QStringLiteral("missing"), QStringLiteral("stale")}));
    // Three entries were signed but the index is published once, with all the results together.
    EXPECT_EQ(problem->published, 1);
    EXPECT_TRUE(problem->index[0]->stringUrl()->startsWith(QStringLiteral("http://127.0.0.1:1/m/k")));  // kept
    EXPECT_TRUE(problem->index[2]->stringUrl().has_value());
    EXPECT_FALSE(problem->index[3]->stringUrl().has_value());
}

}  // namespace
