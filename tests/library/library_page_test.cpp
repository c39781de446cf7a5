/*
 * Tests the draft library from its list state up to the whole page, against the in-process server
 * of LibraryTest. The first tests call the list's notifier directly and compare its answer with
 * the ids that are then listed; the later ones show the page, a card, the order sheet or the
 * bottom bar and act on the widgets. Drafts are added to the server model, not to the list, so one
 * added after loading plays the part of a change made elsewhere. Loading and saving are
 * asynchronous, so results are read after a waitUntil(), waitForList() or awaitValue(). Where a
 * router is needed, RoutedLibrary supplies one with the library and a plain page for the editor.
 */
#include "library/pages/spectrum_library_page.h"
#include "library/publish/open_spectrum_for_edit.h"
#include "library/state/spectrum_list_state.h"
#include "learning/views/spectrum_card.h"
#include "library/pages/draft_card_actions.h"
#include "library/pages/spectrum_order_manage_sheet.h"
#include "app/shared_views/small_shared_views.h"
#include "platform/ui/button.h"
#include "platform/async/frame_scheduler.h"
#include "platform/ui/label.h"
#include "platform/ui/paged_view.h"
#include "spectrum_editor/views/library/spectrum_library_bottom_bar.h"
#include "support/records/physics_spectrum_builder.h"
#include "support/server/object_store_model.h"
#include "support/server/spectrum_cover_calls.h"
#include "support/server/spectrum_model.h"
#include "app/shared_views/network_image.h"
#include "platform/ui/icons.h"

#include "library_fixture.h"

#include "platform/router/page_host.h"
#include "platform/router/router.h"

#include <QBuffer>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <gtest/gtest.h>

namespace library {
namespace {

using account_pages_testing::render;
using platform::json::Json;
using state::SpectrumListReorderStatus;
using library_testing::LibraryTest;


// The drafts are added out of order: 0, 2 and 5 belong to 12, 13 and 11. The other author's draft
// has order 1 and would come second if it were let through.
TEST_F(LibraryTest, TheListLoadsTheCallersDraftsInDisplayOrder) {
    addDraft(11, "第三", 5);
    addDraft(12, "第一", 0);
    addDraft(13, "第二", 2);
    addDraft(14, "别人的", 1, QStringLiteral("6ba7b811-9dad-41d1-80b4-00c04fd430c9"));
    ASSERT_TRUE(waitForList());
    EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{12, 13, 11}));
    // Every draft's load carries a null editor session.
    int loads = 0;
    for (const auto& request : server.requests()) {
        if (request.method != QStringLiteral("findEditSpectrumNodes")) continue;
        ++loads;
        EXPECT_TRUE(request.args["editorSessionId"].is_null());
    }
    // Three and not four: the other author's draft is not even loaded.
    EXPECT_EQ(loads, 3);
}

TEST_F(LibraryTest, TheIndexListsThePublishedItemsAndTheProductsAreTheCallersOwn) {
    addDraft(11, "甲", 0);
    // Both records carry the same author id and spectrum id; whose product it is comes from the
    // owner passed to addProduct.
    const auto product = [](std::int64_t id, const char* name) {
        return Json{{"__className__", "SpectrumProduct"}, {"id", id},          {"spectrumId", 11},
                    {"name", name},                     {"price", 0.0},       {"moderationStatus", "passed"},
                    {"frozenByOwnerDeletion", false},   {"publishedDisplayOrder", 0},
                    {"discribtion", "已发布的题谱"},    {"authorId", "6ba7b811-9dad-41d1-80b4-00c04fd430c8"}};
    };
    spectra->addProduct(7001, account_testing::kUserA, product(7001, "已发布甲"));
    spectra->addProduct(7002, QStringLiteral("6ba7b811-9dad-41d1-80b4-00c04fd430c9"), product(7002, "别人的"));
    ASSERT_TRUE(waitForList());
    // The draft list leaves the published item out; the index has both.
    EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{11}));
    const auto index = container->read(state::authorSpectrumIndexProvider).value();
    ASSERT_EQ(index->items().size(), 2u);
    // The draft comes first in the index and the published item after it. The other author's
    // product is not there, which is why the size is two.
    const auto& published = index->items()[1];
    EXPECT_EQ(published->isPublished(), true);
    EXPECT_EQ(published->productId(), 7001);
    EXPECT_EQ(published->spectrumName(), QStringLiteral("已发布甲"));

    // The subscription has to live until the last read of this provider below.
    auto keep = container->listen(state::productionSpectrumsProvider, [](const auto&) {});
    // Waits for an error too, so that a failed load is reported with its text at once instead of
    // as a timeout.
    ASSERT_TRUE(waitUntil([&] {
        const auto value = container->read(state::productionSpectrumsProvider);
        return value.hasValue() || value.hasError();
    }));
    if (const auto value = container->read(state::productionSpectrumsProvider); value.hasError())
        FAIL() << platform::describeException(value.error()).toStdString();
    const auto products = container->read(state::productionSpectrumsProvider).value().spectrumProds;
    ASSERT_EQ(products.size(), 1u);
    EXPECT_EQ(products[0]->id(), 7001);
    const auto calls = server.requestsTo(QStringLiteral("spectrumProduct"), QStringLiteral("getOnesProducts"));
    ASSERT_EQ(calls.size(), 1u);
    // The key must be present with a null value, which asks for the caller's own products. Its
    // presence is tested first, so that a missing key is not read.
    EXPECT_TRUE(calls[0].args.contains("userId") && calls[0].args["userId"].is_null());
}

TEST_F(LibraryTest, AReorderSavesTheServersOrderAndAConflictShowsTheRefreshedList) {
    addDraft(11, "甲", 0);
    addDraft(12, "乙", 1);
    ASSERT_TRUE(waitForList());
    auto notifier = container->read(state::spectrumListProvider.notifier());
    auto done = awaitValue(notifier->reorderSpectra({12, 11}));
    EXPECT_EQ(done.status, SpectrumListReorderStatus::success);
    EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{12, 11}));
    // Entry 1 is now draft 11, whose order was 0: the saved order reaches the records themselves
    // and not just their sequence in the list.
    EXPECT_EQ(container->read(state::spectrumListProvider).value().spectra[1]->displayOrder(), 1);

    // A draft made elsewhere: the server refuses the stale order, the list refreshes.
    addDraft(15, "丙", 9);
    // The list still knows two drafts while the server has three, so the order sent leaves one out
    // and is refused.
    auto conflict = awaitValue(notifier->reorderSpectra({11, 12}));
    EXPECT_EQ(conflict.status, SpectrumListReorderStatus::conflict);
    EXPECT_EQ(conflict.message, QStringLiteral("草稿列表已更新，请重新调整顺序"));
    // The refreshed list has the server's order, 12 and 11 from the first save and then 15. The
    // order just asked for is dropped.
    EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{12, 11, 15}));
}

TEST_F(LibraryTest, AFailedReorderAnswersTheProgramsOwnChineseTextAndKeepsTheList) {
    addDraft(11, "甲", 0);
    addDraft(12, "乙", 1);
    ASSERT_TRUE(waitForList());
    auto notifier = container->read(state::spectrumListProvider.notifier());
    struct Case {
        testing_support::Response answer;
        QString message;
    };
    // A dropped connection gets the program's own network text; a server exception with a message
    // of its own has that message passed on.
    const Case cases[] = {
        {testing_support::Response::drop(), QStringLiteral("网络连接出现问题，请检查网络后重试")},
        {testing_support::Response::error(
             400, QStringLiteral("ServerException"),
             Json{{"message", "草稿不存在"}, {"errorType", "NotFoundError"}}),
         QStringLiteral("草稿不存在")},
    };
    for (const auto& c : cases) {
        // Each case replaces the answer for the call, so the second case never sees the dropped
        // connection.
        server.on(QStringLiteral("spectrum"), QStringLiteral("reorderMySpectrums"), c.answer);
        const auto result = awaitValue(notifier->reorderSpectra({12, 11}));
        EXPECT_EQ(result.status, SpectrumListReorderStatus::failed);
        EXPECT_EQ(result.message, c.message);
        // The order asked for was 12, 11. Whatever the notifier did in the meantime, the list has
        // to be back at the old order once the call has failed.
        EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{11, 12}));
    }
}

TEST_F(LibraryTest, DeletingADraftRemovesItAndAnotherAuthorsIsRefused) {
    addDraft(11, "甲", 0);
    addDraft(14, "别人的", 1, QStringLiteral("6ba7b811-9dad-41d1-80b4-00c04fd430c9"));
    ASSERT_TRUE(waitForList());
    auto notifier = container->read(state::spectrumListProvider.notifier());
    EXPECT_TRUE(awaitValue(notifier->deleteSpectrum(11)));
    EXPECT_TRUE(listedIds().empty());
    // Three states: empty while the call runs, false if it returned and true if it threw. The wait
    // below needs the first to be told from the second.
    std::optional<bool> refused;
    // Catches inside the coroutine, since awaitValue() would turn a throwing task into a timeout.
    auto attempt = [](auto n, std::optional<bool>& out) -> QCoro::Task<> {
        try {
            co_await n->deleteSpectrum(14);
            out = false;
        } catch (...) {
            out = true;
        }
    };
    platform::async::startDetached(attempt(notifier, refused));
    ASSERT_TRUE(waitUntil([&] { return refused.has_value(); }, 20000));
    EXPECT_TRUE(*refused);
}

TEST_F(LibraryTest, ThePageShowsOneCardPerDraftAndPagingBuildsNoCardAgain) {
    for (int i = 0; i < 3; ++i) addDraft(20 + i, i == 1 ? "力学综合" : "草稿", i);
    auto* page = show(new pages::SpectrumLibraryPage(*container));
    ASSERT_TRUE(waitUntil([&] { return page->pager() != nullptr; }, 30000));
    EXPECT_EQ(page->pager()->count(), 3);
    EXPECT_EQ(page->findChildren<learning::views::SpectrumCard*>().size(), 3u);
    // Taken after the first build; turning a page must leave this number alone.
    const int builds = page->cardBuilds();
    // Looks the label up on every call, so it still works if the bar is built anew, and answers an
    // empty string when there is none.
    const auto indicatorText = [&] {
        auto* indicator = page->findChild<platform::ui::Label*>(QStringLiteral("bottom_toolbar_indicator_text"));
        return indicator ? indicator->text() : QString();
    };
    EXPECT_EQ(indicatorText(), QStringLiteral("1/3"));
    QTest::qWait(50);
    render(*scope, QStringLiteral("library_three_drafts"));

    // The pager counts from 0 and the indicator from 1, so page 1 reads "2/3".
    page->pager()->jumpTo(1);
    ASSERT_TRUE(waitUntil([&] {
        // The callbacks put off to the end of a frame are run by hand, so that the indicator's
        // update does not depend on a frame being drawn.
        platform::async::runPostFrameCallbacks();
        return indicatorText() == QStringLiteral("2/3");
    }));
    EXPECT_EQ(page->cardBuilds(), builds);
    QTest::qWait(50);
    render(*scope, QStringLiteral("library_page_two"));
}

// Four covers: one that loads, one whose key has no object in the store, one without a key and one
// whose key is only blanks. The last two count as no cover and must not cause a request.
TEST_F(LibraryTest, CardsShowTheirCoversAndStandInsWhereThereIsNone) {
    const QString me = account_testing::kUserA;
    addDraft(31, "有封面", 0, me, QStringLiteral("cover-31.png"));
    addDraft(32, "封面丢失", 1, me, QStringLiteral("cover-32.png"));
    addDraft(33, "无封面", 2, me);
    addDraft(34, "空白封面", 3, me, QStringLiteral("   "));
    QImage picture(320, 180, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // Only the object for 31 is stored, so the address given out for 32 leads to a missing one.
    objects.put(testing_support::SpectrumCoverCalls::coverPath(31, me, QStringLiteral("cover-31.png")),
                {png, "image/png"});
    auto* page = show(new pages::SpectrumLibraryPage(*container));
    ASSERT_TRUE(waitUntil([&] { return page->pager() != nullptr; }, 30000));
    const auto cards = page->findChildren<learning::views::SpectrumCard*>();
    ASSERT_EQ(cards.size(), 4);
    // Reads the content anew each time, because a card swaps it when its cover has loaded or
    // failed.
    const auto shown = [&](int index) { return cards[index]->coverContent(); };
    // Both outcomes are awaited together; the counts of requests below are exact only when neither
    // card is still loading.
    ASSERT_TRUE(waitUntil([&] {
        return qobject_cast<app::shared_views::NetworkImage*>(shown(0)) != nullptr &&
               shown(1)->property("icon").toString() == platform::ui::icons::errorOutline;
    })) << shown(0)->metaObject()->className() << " " << shown(0)->objectName().toStdString() << " "
        << shown(1)->property("icon").toString().toStdString() << " asked "
        << server.requestsTo(QStringLiteral("cos"), QStringLiteral("getSpectrumThemePicSignedUrl")).size();
    EXPECT_EQ(cards[0]->cover()->objectName(), QStringLiteral("spectrum_card_cover"));
    // The failed cover and the missing cover can be told apart by icon size: 48 here, 50 for the
    // plain placeholder below.
    EXPECT_EQ(shown(1)->property("iconSize").toReal(), 48);
    for (const int plain : {2, 3}) {
        EXPECT_EQ(shown(plain)->objectName(), QStringLiteral("spectrum_card_placeholder"));
        EXPECT_EQ(shown(plain)->property("iconSize").toReal(), 50);
    }
    // Only the two with a cover key asked for an address, each once; the
    // store saw one good read and one missing object.
    EXPECT_EQ(server.requestsTo(QStringLiteral("cos"), QStringLiteral("getSpectrumThemePicSignedUrl")).size(), 2u);
    // One read for each address given out, with no second try for the missing object.
    ASSERT_EQ(objects.requests().size(), 2u);
    for (const auto& request : objects.requests()) EXPECT_EQ(request.status, request.path.contains("31") ? 200 : 404);
    QTest::qWait(50);
    render(*scope, QStringLiteral("library_card_cover"));
    page->pager()->jumpTo(1);
    QTest::qWait(400);
    render(*scope, QStringLiteral("library_card_cover_error"));
    // The same inputs never ask again.
    cards[0]->setCoverSource({.hasCover = true, .userKey = QStringLiteral("x"), .spectrumId = 31});
    // Counted after the call above, whose user key may be new to the card. The second call has the
    // same values, so the count must stay.
    const int asked = cards[0]->coverRequests();
    cards[0]->setCoverSource({.hasCover = true, .userKey = QStringLiteral("x"), .spectrumId = 31});
    EXPECT_EQ(cards[0]->coverRequests(), asked);
}

TEST_F(LibraryTest, ACoverWhoseAddressFailedIsAskedAgainWhenTheCardIsShownAgain) {
    // A busy stand-in answered no cover address in time; the card must not
    // keep its placeholder for the rest of the run.
    auto* card = show(new learning::views::SpectrumCard(
        learning::views::SpectrumCardContent{.name = QStringLiteral("封面"), .spectrumId = 41}, [] {}));
    int asked = 0;
    // Builds a source whose loader counts every call and throws on the first one alone. Later
    // calls answer with no address, which is a valid answer and not a failure.
    const auto source = [&asked](bool failFirst) {
        return learning::views::SpectrumCoverSource{
            .hasCover = true,
            .userKey = QStringLiteral("x"),
            .spectrumId = 41,
            .loadUrl = [&asked, failFirst](std::int64_t) -> QCoro::Task<std::optional<QString>> {
                if (++asked == 1 && failFirst) throw std::runtime_error("no answer");
                co_return std::nullopt;
            }};
    };
    card->setCoverSource(source(true));
    // Waits for the failure's icon as well as for the call, so the card is hidden after it has
    // taken in the failure.
    ASSERT_TRUE(waitUntil([&] { return asked == 1 && card->coverContent()->property("iconSize").toReal() == 48; }));
    card->hide();
    card->show();
    // Being shown again is enough to make the card ask a second time; its source was not set
    // again.
    ASSERT_TRUE(waitUntil([&] { return asked == 2; }));
    // Answered (with no picture) this time: showing it again asks nothing.
    ASSERT_TRUE(waitUntil([&] { return card->coverContent()->property("iconSize").toReal() == 48; }));
    card->hide();
    card->show();
    // Gives a third request the chance to start, so that the count below would catch it.
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 2);
}

TEST_F(LibraryTest, AStoreAddressNeedsItsSignatureAndItsTime) {
    const QString path = testing_support::SpectrumCoverCalls::coverPath(31, QStringLiteral("owner"), QStringLiteral("c.png"));
    objects.put(path, {QByteArray("png"), "image/png"});
    // Answers the HTTP status, or 0 when there was none. The reply is declared after the manager
    // and so destroyed before it.
    const auto fetch = [&](const QUrl& url) {
        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
        waitUntil([&] { return reply->isFinished(); });
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    };
    // The control case: the object is there and the address works, so each 403 below comes from
    // what was changed.
    EXPECT_EQ(fetch(objects.signedUrl("GET", path)), 200);
    QUrl tampered = objects.signedUrl("GET", path);
    // The signature was made for the path of 31. No object exists for 32, yet the answer is 403
    // and not 404, so the signature is checked first.
    tampered.setPath(testing_support::SpectrumCoverCalls::coverPath(32, QStringLiteral("owner"), QStringLiteral("c.png")));
    EXPECT_EQ(fetch(tampered), 403);
    // Signed for another method.
    EXPECT_EQ(fetch(objects.signedUrl("DELETE", path)), 403);
    // A lifetime of minus one second makes an address that has already run out when it is used.
    EXPECT_EQ(fetch(objects.signedUrl("GET", path, {}, std::chrono::seconds(-1))), 403);
    // The plain address with the path alone, without any of the signature's parameters.
    QUrl bare = objects.url();
    bare.setPath(path);
    EXPECT_EQ(fetch(bare), 403);
}

TEST_F(LibraryTest, TheOrderSheetOfThePageMeetsADraftMadeElsewhereAndShowsTheRefreshedList) {
    addDraft(11, "甲", 0);
    addDraft(12, "乙", 1);
    auto* page = show(new pages::SpectrumLibraryPage(*container));
    ASSERT_TRUE(waitUntil([&] { return page->pager() != nullptr; }, 30000));
    auto* order = page->findChild<QWidget*>(QStringLiteral("bottom_toolbar_manage_order_button"));
    ASSERT_TRUE(order);
    QTest::mouseClick(order, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return host->topModal() != nullptr; }));
    auto* sheet = host->topModal()->content()->findChild<pages::SpectrumOrderManageSheet*>();
    ASSERT_TRUE(sheet);
    // The order has to differ from the loaded one, so that there is something to save.
    sheet->moveRow(0, 2);
    // Added while the sheet is open: the sheet still has two rows when it saves, and the server
    // counts three drafts.
    addDraft(15, "丙", 9);
    sheet->startSave();
    ASSERT_TRUE(waitUntil([&] { return host->modalCount() == 0; }, 30000));
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("顺序未保存")); }, 30000));
    EXPECT_TRUE(toastDescriptions().contains(QStringLiteral("列表刚刚发生变化，已为你刷新，请重新调整顺序")));
    // The move made in the sheet is gone; 11 and 12 are back in the server's order with the new
    // draft behind them.
    EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{11, 12, 15}));
    // The page is rebuilt for the refreshed list, so the pager is looked up each time and may be
    // missing for a while.
    ASSERT_TRUE(waitUntil([&] { return page->pager() != nullptr && page->pager()->count() == 3; }, 30000));
    QTest::qWait(100);
    render(*scope, QStringLiteral("library_order_conflict"));
}

// The actions are registered for the whole program, not for one row. In this test a new row is
// made after each change, and the empty registration at the end clears what was set here.
TEST_F(LibraryTest, ACardsActionsAreDisabledUntilTheirOwnersRegisterThem) {
    using pages::DraftCardTarget;
    const auto spectrum = physics.editSpectrum->spectrum();
    const auto button = [](QWidget* row, const QString& key) {
        return row->findChild<platform::ui::Button*>(key);
    };
    const DraftCardTarget target{*container, nullptr, 1001, spectrum};
    // The caller owns the row, so replacing it destroys its buttons; they have to be found again
    // in the new row.
    std::unique_ptr<QWidget> row(pages::makeDraftCardActionRow(target, /*isDemoDraft=*/false));
    auto* publish = button(row.get(), QStringLiteral("spectrum.publish"));
    ASSERT_TRUE(publish);
    EXPECT_FALSE(publish->isEnabled());
    EXPECT_EQ(publish->toolTip(), QString::fromUtf8(app::shared_views::kComesLaterText));
    EXPECT_EQ(button(row.get(), QStringLiteral("spectrum.restoreStandardDemo")), nullptr);
    // The button's name ends in the spectrum's own id, which here comes from the builder's record
    // and not from the target's entry id.
    auto* more = button(row.get(), QStringLiteral("spectrum_card_more_popover_") + QString::number(*spectrum->id()));
    ASSERT_TRUE(more);
    EXPECT_EQ(more->toolTip(), QStringLiteral("更多操作"));

    std::vector<std::optional<std::int64_t>> published;
    // Only publishing and its block reason are registered. The callback writes to a local list, so
    // it must not stay registered after this test.
    pages::registerDraftCardActions({.publish = [&](const DraftCardTarget& t) { published.push_back(t.entryId); },
                                     .publishBlockReason = [](platform::state::Container&, std::optional<std::int64_t> id)
                                         -> std::optional<QString> {
                                         if (id == 2) return QStringLiteral("请先同步到云端");
                                         return std::nullopt;
                                     }});
    row.reset(pages::makeDraftCardActionRow(target, /*isDemoDraft=*/true));
    publish = button(row.get(), QStringLiteral("spectrum.publish"));
    EXPECT_TRUE(publish->isEnabled());
    EXPECT_EQ(publish->toolTip(), QStringLiteral("发布题谱"));
    publish->click();
    // Exactly one call, with the entry id of the target the row was made for.
    EXPECT_EQ(published, (std::vector<std::optional<std::int64_t>>{1001}));
    auto* restore = button(row.get(), QStringLiteral("spectrum.restoreStandardDemo"));
    ASSERT_TRUE(restore);
    // A demo draft's row has the restore button, but nobody registered that action, so it stays
    // disabled beside a working publish button.
    EXPECT_FALSE(restore->isEnabled());
    // A block reason disables publish and says why; no id says it too.
    row.reset(pages::makeDraftCardActionRow({*container, nullptr, 2, spectrum}, false));
    EXPECT_FALSE(button(row.get(), QStringLiteral("spectrum.publish"))->isEnabled());
    EXPECT_EQ(button(row.get(), QStringLiteral("spectrum.publish"))->toolTip(), QStringLiteral("请先同步到云端"));
    row.reset(pages::makeDraftCardActionRow({*container, nullptr, std::nullopt, spectrum}, false));
    // The registered reason returns nothing for a missing id, so this text comes from the row
    // itself.
    EXPECT_EQ(button(row.get(), QStringLiteral("spectrum.publish"))->toolTip(), QStringLiteral("题谱标识缺失，暂不可发布"));
    pages::registerDraftCardActions({});
}

TEST_F(LibraryTest, AnEmptyLibrarySaysSoAndOffersTheAddButton) {
    auto* page = show(new pages::SpectrumLibraryPage(*container));
    // Looked for right after showing, while the list is still on its way.
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("spectrum_library_skeleton")));
    QTest::qWait(20);
    render(*scope, QStringLiteral("library_loading"));
    ASSERT_TRUE(waitUntil([&] { return page->findChild<QWidget*>(QStringLiteral("library_empty_add_button")) != nullptr; },
                          20000));
    // With no drafts there is no pager, so code that uses the pager has to allow for null.
    EXPECT_EQ(page->pager(), nullptr);
    QTest::qWait(20);
    render(*scope, QStringLiteral("library_empty"));
}

TEST_F(LibraryTest, TheBottomBarFollowsThePageCount) {
    using spectrum_editor::views::library::SpectrumLibraryBottomBar;
    struct Case {
        int current, count;
        bool indicator, left, right;
    };
    // No pages give no indicator; one page gives the indicator but no button to go back. Five
    // pages fit without overflow dots, while page 10 of 20 has hidden pages on both sides.
    for (const auto& c : {Case{0, 0, false, false, false}, Case{0, 1, true, false, false}, Case{0, 5, true, false, false},
                          Case{10, 20, true, true, true}}) {
        auto* bar = show(new SpectrumLibraryBottomBar(c.current, c.count, {.jump = [](int) {}}));
        EXPECT_EQ(bar->findChild<QWidget*>(QStringLiteral("bottom_toolbar_indicator_text")) != nullptr, c.indicator);
        EXPECT_EQ(bar->findChild<QWidget*>(QStringLiteral("bottom_toolbar_overflow_dot_left")) != nullptr, c.left);
        EXPECT_EQ(bar->findChild<QWidget*>(QStringLiteral("bottom_toolbar_overflow_dot_right")) != nullptr, c.right);
        EXPECT_EQ(bar->findChild<QWidget*>(QStringLiteral("bottom_toolbar_prev_button")) != nullptr, c.count > 1);
        QTest::qWait(20);
        render(*bar, QStringLiteral("library_bar_%1").arg(c.count));
    }
}

// The library at "/" and a stand-in page for the workspace's route, where
// opening a card leads.
struct RoutedLibrary {
    // The route's builder keeps a reference to the page member of this very object, so a
    // RoutedLibrary has to stay where it was made.
    explicit RoutedLibrary(platform::state::Container& container) : router(configFor(container, page)) {}

    static platform::router::RouterConfig configFor(platform::state::Container& container,
                                                    pages::SpectrumLibraryPage*& page) {
        platform::router::RouterConfig config;
        config.routes = {
            platform::router::Route::page(QStringLiteral("library"), QStringLiteral("/"),
                                          [&container, &page](const platform::router::RouteState&) -> QWidget* {
                                              // Stores the page while handing it over, so the
                                              // member stays null until the router's host has
                                              // built the library.
                                              return page = new pages::SpectrumLibraryPage(container);
                                          }),
            platform::router::Route::page(QStringLiteral("mindmap"), QStringLiteral("/mindmap/:spectrumId"),
                                          [](const platform::router::RouteState& state) -> QWidget* {
                                              return new QLabel(state.uri.path);
                                          })};
        config.initialLocation = QStringLiteral("/");
        return config;
    }

    // Declared before the router, because members are initialized in this order: the pointer is
    // set to null before the router's configuration takes a reference to it.
    pages::SpectrumLibraryPage* page = nullptr;
    platform::router::Router router;
};

TEST_F(LibraryTest, OpeningACardTouchesTheLockOnceUnderANewSession) {
    addDraft(11, "甲", 0);
    RoutedLibrary routed(*container);
    auto& router = routed.router;
    show(new platform::router::PageHost(&router));
    // The page comes from the route's builder and its pager from the loaded list, so both are
    // checked for null while waiting.
    ASSERT_TRUE(waitUntil([&] { return routed.page && routed.page->pager() != nullptr; }, 30000));
    auto* page = routed.page;
    auto* card = page->findChild<learning::views::SpectrumCard*>();
    ASSERT_TRUE(card);
    QTest::mouseClick(card, Qt::LeftButton);
    QTest::mouseClick(card, Qt::LeftButton);  // the double click shares the attempt
    // Counts attempts and not pages, so it holds only when both clicks have been dealt with.
    ASSERT_TRUE(waitUntil([] { return publish::opensInFlight() == 0; }, 20000));
    int touches = 0;
    for (const auto& request : server.requests())
        if (request.method == QStringLiteral("touchEditSpectrumLock")) ++touches;
    EXPECT_EQ(touches, 1);
    // Opening does not give the lock back: it is still held, by a session id in the 36-character
    // text form of a UUID.
    ASSERT_TRUE(spectra->lockHolder(11).has_value());
    EXPECT_EQ(spectra->lockHolder(11)->size(), 36);
    EXPECT_EQ(router.currentLocation(), QStringLiteral("/mindmap/11"));
    // The host in the scope points to the router, which is local to this test. Replacing it takes
    // it out of use before the router is destroyed.
    host->setChild(new QWidget);
}

// A drag across a card moves the pager a page and opens nothing: the card
// used to take the release as a tap, opening a draft and leaving the pager
// stopped halfway between two pages.
TEST_F(LibraryTest, ADragAcrossACardMovesThePagerAndOpensNothing) {
    for (int i = 0; i < 3; ++i) addDraft(30 + i, "草稿", i);
    RoutedLibrary routed(*container);
    auto& router = routed.router;
    show(new platform::router::PageHost(&router));
    ASSERT_TRUE(waitUntil([&] { return routed.page && routed.page->pager() != nullptr; }, 30000));
    auto* page = routed.page;
    auto* pager = page->pager();
    // Taken from page 0 of the pager, so the press lands on the card that is in view.
    auto* card = pager->page(0)->findChild<learning::views::SpectrumCard*>();
    ASSERT_TRUE(card);
    const QPoint start = card->rect().center();
    QTest::mousePress(card, Qt::LeftButton, {}, start);
    // Six steps of a tenth of the pager's width, 60 percent in all: for a width of 1000 that is
    // 600 to the left, more than half a page.
    for (int step = 1; step <= 6; ++step) QTest::mouseMove(card, start - QPoint(step * pager->width() / 10, 0));
    QTest::mouseRelease(card, Qt::LeftButton, {}, start - QPoint(6 * pager->width() / 10, 0));
    // Waits for the pager to come to rest on page 1; a pager stuck between two pages would not
    // pass.
    ASSERT_TRUE(waitUntil([&] { return !pager->isAnimating() && pager->currentPage() == 1; }));
    EXPECT_EQ(router.currentLocation(), QStringLiteral("/"));
    // No open was even begun, which the unchanged location alone would not prove.
    EXPECT_EQ(publish::opensInFlight(), 0);
    // A tap on the card in view still opens it.
    auto* second = pager->page(1)->findChild<learning::views::SpectrumCard*>();
    // Page 1 holds draft 31, so the tap also shows that the right card took it.
    QTest::mouseClick(second, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router.currentLocation() == QStringLiteral("/mindmap/31"); }, 20000));
    host->setChild(new QWidget);
}

// The start is the current page minus three, held between 0 and the count minus seven. Page 10 of
// 20 starts at 7, page 19 of 20 at 13 instead of 16, page 8 of 9 at 2 instead of 5, and a list of
// five always at 0.
TEST(PageDotWindow, StartsThreeBeforeTheCurrentPageWithinTheList) {
    using spectrum_editor::views::library::pageDotWindowStart;
    struct Case {
        int current, count, start;
    };
    for (const auto& c : {Case{0, 20, 0}, Case{10, 20, 7}, Case{19, 20, 13}, Case{2, 5, 0}, Case{8, 9, 2}})
        EXPECT_EQ(pageDotWindowStart(c.current, c.count), c.start) << c.current << "/" << c.count;
}

}  // namespace
}  // namespace library
