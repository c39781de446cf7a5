/*
 * Exercises the upkeep of signed media addresses for a section, first through the free functions
 * that pick and merge index entries, then through the controller against a test server, and
 * finally the loading of a body document. Controller tests seed the shared holder, call update
 * with a node and its pending uploads, and read the outcome back from the holder or from the
 * requests the server recorded. Refreshes run asynchronously, so the tests wait for a state before
 * they check it.
 */
#include "content/media/media_fixture.h"
#include "content/media/pending_media_notifier.h"
#include "node_editor/section/section_media_index.h"
#include "platform/async/frame_scheduler.h"
#include "platform/state/provider.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using namespace node_editor::section;
using protocol::models::CosIndex;
using protocol::models::Ptr;

// Without a url the entry has no address at all, which the rules treat like an expired one.
Ptr<CosIndex> entry(const QString& key, std::optional<QString> url = std::nullopt) {
    auto made = CosIndex::create({.stringUuidKey = key, .contentType = QStringLiteral("image/png")});
    return url ? made->copyWith({.stringUrl = *url}) : made;
}

// Builds an address whose q-sign-time reads "start;end", with the end the given seconds from now.
// A window that is not null replaces the whole value and makes seconds irrelevant, which is how
// malformed times are passed in.
QString urlValidFor(qint64 seconds, const QString& window = {}) {
    const auto end = QDateTime::currentSecsSinceEpoch() + seconds;
    return QStringLiteral("http://127.0.0.1:1/media/k?q-sign-time=%1").arg(window.isNull() ? QStringLiteral("1;%1").arg(end) : window);
}

// Returns the first match, or null when the key is absent. Callers that dereference the result
// rely on the key having been put into the holder before.
Ptr<CosIndex> byKey(const CosIndexList& list, const QString& key) {
    for (const auto& item : list)
        if (item->stringUuidKey() == key) return item;
    return nullptr;
}

// Keeps the list's order, so comparing the result checks the order as well as the keys.
QStringList keysOf(const CosIndexList& list) {
    QStringList keys;
    for (const auto& item : list) keys << item->stringUuidKey();
    return keys;
}

TEST(SectionMediaRulesTest, AnAddressIsFreshUntilTenMinutesBeforeItsEnd) {
    const auto now = QDateTime::currentDateTimeUtc();
    // With the limit at ten minutes, 660 seconds left is fresh and 540 is not. The minute on
    // either side absorbs the time that passes between reading now and building the address.
    EXPECT_FALSE(needsSignedUrl(*entry(QStringLiteral("a"), urlValidFor(11 * 60)), now));
    EXPECT_TRUE(needsSignedUrl(*entry(QStringLiteral("a"), urlValidFor(9 * 60)), now));
    // From here on no end can be read: a time without a semicolon, an end that is no number, an
    // address without the parameter, and no address. Each one asks for a new signature.
    EXPECT_TRUE(needsSignedUrl(*entry(QStringLiteral("a"), urlValidFor(0, QStringLiteral("99999999999"))), now));
    EXPECT_TRUE(needsSignedUrl(*entry(QStringLiteral("a"), urlValidFor(0, QStringLiteral("1;soon"))), now));
    EXPECT_TRUE(needsSignedUrl(*entry(QStringLiteral("a"), QStringLiteral("http://127.0.0.1/x")), now));
    EXPECT_TRUE(needsSignedUrl(*entry(QStringLiteral("a")), now));
    // Neither entry has an address, so only the pending keys tell them apart. staleEntries leaves
    // out the key that is still pending; promotedEntries picks the key that was pending earlier
    // and is no longer.
    const CosIndexList index{entry(QStringLiteral("pending")), entry(QStringLiteral("gone"))};
    EXPECT_EQ(keysOf(staleEntries(index, {QStringLiteral("pending")}, now)), QStringList{QStringLiteral("gone")});
    EXPECT_EQ(keysOf(promotedEntries(index, {}, {QStringLiteral("pending")}, now)), QStringList{QStringLiteral("pending")});
}

TEST(SectionMediaRulesTest, TheStoredIndexMergesByKeyWithoutLosingAddresses) {
    const CosIndexList current{entry(QStringLiteral("b"), QStringLiteral("http://x/b")), entry(QStringLiteral("c"))};
    const CosIndexList stored{entry(QStringLiteral("b")), entry(QStringLiteral("a")), entry(QStringLiteral("p"))};
    // Key "p" is named as pending and left out, "c" survives although the stored list lacks it,
    // and "a" is taken from the stored list. The result reads a, b, c, not the stored order of b
    // before a.
    const auto merged = mergeStoredIndex(current, stored, {QStringLiteral("p")});
    EXPECT_EQ(keysOf(merged), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // The stored copy of "b" has no address, so a plain replacement would have dropped the one
    // already signed.
    EXPECT_EQ(merged[1]->stringUrl(), QStringLiteral("http://x/b"));
}

class SectionMediaIndexTest : public media_testing::MediaServerTest {
protected:
    void SetUp() override {
        MediaServerTest::SetUp();
        // The provider exists just to get hold of a Ref: its build function copies the Ref into
        // kept, where the controller can use it after the build has ended.
        const platform::state::Provider<int> probe{QStringLiteral("sectionMediaProbe"), [this](platform::state::Ref& ref) {
                                                       kept.emplace(ref);
                                                       return 0;
                                                   }};
        // Listening builds the probe and so fills kept, which the next line dereferences. The
        // subscription is held to keep the probe alive during the test.
        keep = container->listen(probe, [](int) {});
        controller = std::make_shared<SectionMediaIndexController>(*kept, holder, media_testing::kSpectrum);
    }
    // The order matters: the controller goes before the subscription and the Ref it works with,
    // and the base fixture is torn down last.
    void TearDown() override {
        controller.reset();
        keep = {};
        kept.reset();
        MediaServerTest::TearDown();
    }
    // Runs the queued post-frame callbacks first, since a refresh may start from one; otherwise
    // isRefreshing could be false simply because nothing had begun. The last 30 ms let follow-up
    // events run.
    void settle() {
        platform::async::runPostFrameCallbacks();
        waitUntil([&] { return !controller->isRefreshing(); });
        QTest::qWait(30);
    }

    // Optional because a Ref can be had only once the probe has been built.
    std::optional<platform::state::Ref> kept;
    platform::state::Subscription keep;
    // Shared with the controller, so a test can seed the list and see the controller's writes
    // without asking the controller.
    std::shared_ptr<SectionMediaIndexHolder> holder = std::make_shared<SectionMediaIndexHolder>();
    std::shared_ptr<SectionMediaIndexController> controller;
    const protocol::Uuid node = media_testing::kNode;
    const protocol::Uuid otherNode = protocol::Uuid::parse(QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd43008"));
};

TEST_F(SectionMediaIndexTest, EnteringANodeSignsItsStaleEntriesAndNotItsPendingOnes) {
    auto pending = media_testing::readyImage(QByteArray("x"));
    pending.deltaType = protocol::models::DeltaType::introBody;
    pending.status = content::media::PendingMediaStatus::awaitingSync;
    // In the store too: the queued retry reads it from there.
    const auto store = container->read(content::media::pendingMediaProvider.notifier());
    store->addUpload(pending);
    // Both entries lack an address, so the pending upload is the sole reason for treating them
    // differently.
    holder->set({entry(QStringLiteral("stored-key")), entry(pending.embedUuid)});
    controller->update({.nodeId = node, .introBody = std::nullopt, .storedIndex = {entry(QStringLiteral("stored-key"))}},
                       {pending});
    const QString stored = QStringLiteral("stored-key");
    ASSERT_TRUE(waitUntil([&] { return byKey(holder->value(), stored)->stringUrl().has_value(); }));
    settle();
    const QUrl signedUrl(*byKey(holder->value(), stored)->stringUrl());
    EXPECT_TRUE(signedUrl.path().endsWith(QStringLiteral("/stored-key")));
    EXPECT_TRUE(QUrlQuery(signedUrl).hasQueryItem(QStringLiteral("q-signature")));
    // Checked after settle, so that a signature wrongly requested for the pending key would have
    // had time to arrive.
    EXPECT_FALSE(byKey(holder->value(), pending.embedUuid)->stringUrl());
    const auto asked = server.requestsTo(QStringLiteral("cos"), QStringLiteral("getSectionContentSignedUrl"));
    // No request may name the pending key; looking at the requests also catches a signing whose
    // answer was discarded.
    for (const auto& request : asked) EXPECT_EQ(request.args["cosKey"], "stored-key");

    // Its upload finished: the key is promoted and signed.
    const auto before = asked.size();
    store->remove(pending.embedUuid);
    // The previous update listed the upload as pending and this one lists none. That difference is
    // what promotes the key.
    controller->update({.nodeId = node, .introBody = std::nullopt, .storedIndex = {entry(QStringLiteral("stored-key"))}}, {});
    ASSERT_TRUE(waitUntil([&] { return byKey(holder->value(), pending.embedUuid)->stringUrl().has_value(); }));
    settle();
    // Compares with the earlier count instead of a fixed number, as the test does not settle how
    // many requests one refresh makes.
    EXPECT_GT(server.requestsTo(QStringLiteral("cos"), QStringLiteral("getSectionContentSignedUrl")).size(), before);
}

TEST_F(SectionMediaIndexTest, ARefreshAnsweredAfterANodeSwitchWritesNothing) {
    // The answer is held back for 300 ms, which leaves time to switch nodes while the request is
    // under way.
    server.on(QStringLiteral("cos"), QStringLiteral("getSectionContentSignedUrl"),
              testing_support::Response::json(platform::json::Json("http://127.0.0.1:9/late")).after(std::chrono::milliseconds(300)));
    holder->set({entry(QStringLiteral("k"))});
    controller->update({.nodeId = node, .active = false}, {});
    // Without this wait the switch could come before the first refresh began, and there would be
    // no late answer to ignore.
    ASSERT_TRUE(waitUntil([&] { return controller->isRefreshing(); }));
    // The other node holds "k" as its own upload still pending: nothing of
    // it is signed, so only the late answer for the first node could write.
    auto pending = media_testing::readyImage(QByteArray("x"));
    pending.embedUuid = QStringLiteral("k");
    pending.nodeId = otherNode;
    pending.deltaType = protocol::models::DeltaType::introBody;
    controller->update({.nodeId = otherNode, .active = false}, {pending});
    settle();
    ASSERT_TRUE(waitUntil([&] { return !controller->isRefreshing(); }));
    // Longer than the 300 ms delay, so the late answer has come in before the list is checked for
    // addresses.
    QTest::qWait(400);
    for (const auto& item : holder->value()) EXPECT_FALSE(item->stringUrl()) << item->stringUuidKey().toStdString();
}

TEST_F(SectionMediaIndexTest, CallsDuringARunningRefreshCollapseIntoOneQueuedRetry) {
    // The address has no q-sign-time, so its entry still counts as needing a signature after the
    // answer. A controller that retried on that basis would never stop.
    server.on(QStringLiteral("cos"), QStringLiteral("getSectionContentSignedUrl"),
              testing_support::Response::json(platform::json::Json("http://127.0.0.1:9/no-expiry")).after(std::chrono::milliseconds(200)));
    holder->set({entry(QStringLiteral("k"))});
    controller->update({.nodeId = node, .active = false}, {});
    // The calls below have to meet a running refresh, so the first request must have reached the
    // server.
    ASSERT_TRUE(waitUntil([&] {
        return server.requestsTo(QStringLiteral("cos"), QStringLiteral("getSectionContentSignedUrl")).size() == 1;
    }));
    const std::size_t first = 1;
    // Two calls with different reasons arrive during the refresh. Together they may add one
    // request, making two in all and not three.
    testing_support::awaitTask(controller->refreshSignedUrls({entry(QStringLiteral("k"))}, QStringLiteral("a"), node));
    testing_support::awaitTask(controller->refreshSignedUrls({entry(QStringLiteral("k"))}, QStringLiteral("b"), node));
    ASSERT_TRUE(waitUntil([&] {
        return server.requestsTo(QStringLiteral("cos"), QStringLiteral("getSectionContentSignedUrl")).size() == first + 1;
    }));
    ASSERT_TRUE(waitUntil([&] { return !controller->isRefreshing(); }));
    // Leaves room for a third request to show up, being longer than two delayed answers of 200 ms.
    QTest::qWait(500);
    // The address has no readable expiry, yet only the one retry ran.
    EXPECT_EQ(server.requestsTo(QStringLiteral("cos"), QStringLiteral("getSectionContentSignedUrl")).size(), first + 1);
}

TEST_F(SectionMediaIndexTest, RemovingByAnObjectStoreAddressNeedsABucketAndAKey) {
    holder->set({entry(QStringLiteral("a/b")), entry(QStringLiteral("c"))});
    // In turn: no bucket, a slash without a key, neither slash nor key, and a scheme other than
    // cos. Each must leave both entries in place.
    for (const auto* url : {"cos:///a/b", "cos://bucket/", "cos://bucket", "https://bucket/c"}) {
        controller->removeMediaByCosUrl(QString::fromLatin1(url));
        EXPECT_EQ(holder->value().size(), 2u) << url;
    }
    // The bucket is cut off and the rest is the key, slashes included, so this removes "a/b" and
    // not "b".
    controller->removeMediaByCosUrl(QStringLiteral("cos://bucket/a/b"));
    EXPECT_EQ(keysOf(holder->value()), QStringList{QStringLiteral("c")});
    // An entry whose key is already listed is updated where it stands, here gaining an address,
    // while "d" is added after it.
    controller->mergeMedia({entry(QStringLiteral("c"), QStringLiteral("http://x")), entry(QStringLiteral("d"))});
    EXPECT_EQ(keysOf(holder->value()), (QStringList{QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(holder->value()[0]->stringUrl(), QStringLiteral("http://x"));
}

TEST(SectionBodyDocumentTest, UnreadableBodiesGiveAnEmptyDocument) {
    // Broken JSON and valid JSON of the wrong shape, such as ops holding a number, both end as a
    // document with zero operations.
    for (const auto* text : {"", "{\"ops\":5}", "[", "\"text\"", "[]"})
        EXPECT_EQ(loadSectionBodyDocument(QString::fromLatin1(text), {}, media_testing::kNode).toJson().size(), 0u) << text;
    // The counterpart to the loop above: a readable body with one insert yields exactly one
    // operation, so the zeros there do not come from a loader that drops everything.
    const auto document = loadSectionBodyDocument(QStringLiteral("{\"ops\":[{\"insert\":\"讲解\\n\"}]}"), {}, media_testing::kNode);
    EXPECT_EQ(document.toJson().size(), 1u);
}

}  // namespace
