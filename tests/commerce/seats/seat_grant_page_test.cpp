// The seat page against the stand-in's AccessModel: both views with their
// order, statuses and blocking texts, a row grant, a top-up and a cancel,
// both batches with their dialogs, result toasts and kept selections, a page
// left mid-call, and the seats the stand-in keeps across a restart.
#include "commerce/seats/seat_grant_controller.h"
#include "commerce/seats/views/seat_grant_management_page.h"
#include "app/server/server_client.h"
#include "app/shared_views/seat_grant_list.h"
#include "app/shared_views/skeletons.h"
#include "app/state/client_provider.h"
#include "platform/ui/button.h"
#include "platform/ui/checkbox.h"
#include "protocol/models/access_grants.h"
#include "protocol/models/balance.h"
#include "support/server/record_responses.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"
#include "support/server/access_model.h"
#include "support/server/access_review_calls.h"

#include "../analytics/analytics_fixture.h"

#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace commerce::seats {
namespace {

using analytics_testing::kAuthorUserId;
using analytics_testing::kProductId;
using views::SeatGrantManagementPage;
namespace models = protocol::models;
using platform::json::Json;

// One person carries several ids, and the tests pick the one that each model goes by: authUserId
// seeds learning access, userId links the contact, viewerId names the seat in grants, row keys and
// selections. Swapping two of them still compiles, since they are all plain strings.
struct Reader {
    const char* token;
    const char* authUserId;
    const char* userId;
    const char* viewerId;
    std::optional<QString> name;
};
// Tests address readers by their index here, so the order is part of the expectations. Reader 2
// has no name on purpose: the sorting test expects it ahead of reader 3, although neither holds a
// seat.
const Reader kReaders[] = {
    {"tok-r1", "81111111-1111-4111-8111-111111111111", "91111111-1111-4111-8111-111111111111",
     "a1111111-1111-4111-8111-111111111111", QStringLiteral("林一")},
    {"tok-r2", "82222222-2222-4222-8222-222222222222", "92222222-2222-4222-8222-222222222222",
     "a2222222-2222-4222-8222-222222222222", QStringLiteral("陈二")},
    {"tok-r3", "83333333-3333-4333-8333-333333333333", "93333333-3333-4333-8333-333333333333",
     "a3333333-3333-4333-8333-333333333333", std::nullopt},
    {"tok-r4", "84444444-4444-4444-8444-444444444444", "94444444-4444-4444-8444-444444444444",
     "a4444444-4444-4444-8444-444444444444", QStringLiteral("王五")},
};
// Rows are keyed by kind and id, here "viewer:" and the viewer id. The reader view uses
// "spectrum:" and the product id instead.
QString viewerKey(int reader) { return QStringLiteral("viewer:") + QString::fromLatin1(kReaders[reader].viewerId); }
protocol::Uuid viewerOf(int reader) { return protocol::Uuid::parse(QString::fromLatin1(kReaders[reader].viewerId)); }

// The first two numbers are new and restored seats, and the headline shows their sum: 2 and 1 give
// 3. With no restored seat the second line is left out. The flag picks the wording, true for
// readers and false for products.
TEST(SeatGrantTexts, BatchDialogsAndResultToasts) {
    EXPECT_EQ(seatBatchGrantText(2, 1, true), QStringLiteral("将开通 3 位读者访问\n其中新开通 2 位，恢复访问 1 位。"));
    EXPECT_EQ(seatBatchGrantText(3, 0, true), QStringLiteral("将开通 3 位读者访问"));
    EXPECT_EQ(seatBatchGrantText(1, 1, false), QStringLiteral("将开通 2 个题谱访问\n其中新开通 1 个，恢复访问 1 个。"));
    EXPECT_EQ(seatBatchRevokeText(2, true), QStringLiteral("将取消 2 人的题谱访问，确认继续？"));
    EXPECT_EQ(seatBatchRevokeText(1, false), QStringLiteral("将取消 1 个题谱的访问，确认继续？"));
    // Each row is successes, failures and the expected toast. No result at all gives no text, a
    // clean run names one count, a mixed run names both, and a run without any success is worded
    // as a failure.
    const std::tuple<int, int, std::optional<QString>> results[] = {
        {0, 0, std::nullopt},
        {3, 0, QStringLiteral("批量开通完成：3 项成功")},
        {2, 1, QStringLiteral("批量开通完成：成功 2，失败 1")},
        {0, 3, QStringLiteral("批量开通失败：3 项均未成功")},
    };
    for (const auto& [ok, failed, text] : results) EXPECT_EQ(seatBatchResultText(QStringLiteral("开通"), ok, failed), text);
}

// Each test starts with the same four seats: reader 0 granted, reader 1 granted and then
// cancelled, readers 2 and 3 without any grant. Expected orders, fees and counts below are worked
// out from that state.
class SeatGrantPageTest : public analytics_testing::AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        // The seat model is constructed from `copies`, so `copies` has to exist first.
        copies = std::make_unique<testing_support::AccessReviewCalls>(model, *spectra, *learning, *requests);
        seats = std::make_unique<testing_support::AccessModel>(model, *spectra, *learning, *copies);
        seats->install(server);
        for (const auto& reader : kReaders) {
            auto& user = model.addAuthUser(QString::fromLatin1(reader.token), QString::fromLatin1(reader.authUserId));
            user.userId = QString::fromLatin1(reader.userId);
            user.viewerId = QString::fromLatin1(reader.viewerId);
            user.userName = reader.name;
            social->addContact(kAuthorUserId, user.userId.value());
        }
        // An author among the contacts is no reader of the list.
        auto& colleague = model.addAuthUser(QStringLiteral("tok-colleague"), QStringLiteral("85555555-5555-4555-8555-555555555555"));
        colleague.userId = QStringLiteral("95555555-5555-4555-8555-555555555555");
        colleague.authorId = QStringLiteral("b5555555-5555-4555-8555-555555555555");
        colleague.viewerId = QStringLiteral("a5555555-5555-4555-8555-555555555555");
        social->addContact(kAuthorUserId, colleague.userId.value());
        // The seats further down are granted through the client, so the author has to be signed in
        // and the product has to exist by then. A fatal failure here ends SetUp, and the test body
        // is then not run.
        ASSERT_TRUE(signInAuthor());
        addProduct();
        ledger->setBalance(account_testing::kUserA, 100, 20);
        // Reader 0 learns the product; reader 1's seat was cancelled.
        learning->addAccess(9001, QString::fromLatin1(kReaders[0].authUserId), physics);
        // A cancelled seat is not the same as one that was not granted: its row reads differently
        // and offers a restore. Granting and then revoking through the client produces that state.
        // It also leaves one grantViewerAccess request on the server, which later request counts
        // have to include.
        ASSERT_TRUE(awaitValue(client().spectrumAccess().grantViewerAccess(kProductId, viewerOf(1)))->success());
        ASSERT_TRUE(awaitValue(client().spectrumAccess().revokeViewerAccess(kProductId, viewerOf(1))));
    }
    app::server::ServerClient& client() { return *container->read(app::state::clientProvider); }
    // Parses a new model object from the stored JSON on each call, so a test may take it apart
    // without touching the store.
    models::Ptr<models::SpectrumProduct> product() {
        return models::SpectrumProduct::fromJson(*spectra->store().product(kProductId));
    }
    // Builds a contact as JSON, without a name. The nested viewerId is the part that lets the page
    // manage seats: one test erases it and expects a blocking text.
    models::Ptr<models::Contact> contactOf(int reader) {
        return models::Contact::fromJson(Json{{"__className__", "Contact"},
                                              {"contactById", kAuthorUserId.toStdString()},
                                              {"blocked", false},
                                              {"contactedId", kReaders[reader].userId},
                                              {"contacted",
                                               {{"__className__", "User"},
                                                {"id", kReaders[reader].userId},
                                                {"authUserId", kReaders[reader].authUserId},
                                                {"online", false},
                                                {"contactLastChange", "2026-03-05T01:07:00.000Z"},
                                                {"viewerId", kReaders[reader].viewerId}}}});
    }
    // Callers pass either a product, which opens the view listing readers, or a contact, which
    // opens the view listing products. It returns once a row is visible, so a test can look rows
    // up straight away. The blocked pages have no rows and are therefore shown without this
    // helper.
    SeatGrantManagementPage* open(models::Ptr<models::SpectrumProduct> product, models::Ptr<models::Contact> contact) {
        auto* page = show(new SeatGrantManagementPage(*container, std::move(product), std::move(contact)));
        EXPECT_TRUE(waitUntil([&] { return !rows(page).isEmpty(); }, 20000));
        return page;
    }
    // Changes build a new list, so hidden rows are passed over here. The order is that of the
    // child widgets, and rowKeys() relies on it to stand for the order on screen.
    static QList<app::shared_views::SeatGrantRow*> rows(QWidget* page) {
        QList<app::shared_views::SeatGrantRow*> shown;
        for (auto* row : page->findChildren<app::shared_views::SeatGrantRow*>())
            if (row->isVisible()) shown << row;
        return shown;
    }
    static QStringList rowKeys(QWidget* page) {
        QStringList keys;
        for (auto* row : rows(page)) keys << row->objectName().mid(QStringLiteral("seat-grant-row-").size());
        return keys;
    }
    // Gives null while no visible row has the key, for instance during a reload. Look the row up
    // again after each change instead of keeping the pointer, because the list behind it may have
    // been replaced.
    static app::shared_views::SeatGrantRow* row(QWidget* page, const QString& key) {
        for (auto* candidate : rows(page))
            if (candidate->objectName() == QStringLiteral("seat-grant-row-") + key) return candidate;
        return nullptr;
    }
    // Finds a button only if it could be pressed now: hidden and disabled ones give null as well.
    // A null result therefore means "not on offer", and waiting for a non-null one also waits for
    // the button to become enabled.
    static platform::ui::Button* button(QWidget* within, const QString& text) {
        for (auto* candidate : within->findChildren<platform::ui::Button*>())
            if (candidate->text() == text && candidate->isVisible() && candidate->isEnabled()) return candidate;
        return nullptr;
    }
    // Ticks a row's box once the list built after the last change is up.
    void tick(QWidget* page, int reader) {
        // The row is looked up afresh after the wait, since the previous tick may have replaced
        // the list. A failed ASSERT in this helper returns from the helper alone; the calling test
        // goes on.
        ASSERT_TRUE(waitUntil([&] { return row(page, viewerKey(reader)) != nullptr; }));
        row(page, viewerKey(reader))->checkbox()->click();
    }
    // Matches by object name, because the host can also hold other dialogs such as the energy
    // recharge.
    platform::ui::Dialog* dialog() {
        for (auto* candidate : host->findChildren<platform::ui::Dialog*>())
            if (candidate->objectName() == QStringLiteral("seat-grant-batch-dialog")) return candidate;
        return nullptr;
    }
    // Waits for the list built after a reload with `token`.
    bool reloaded(QWidget* page, int token) {
        // The list's object name ends in the reload count, which starts at 0, so the first reload
        // gives "bankAccess_1" or, in the reader view, "viewerAccess_1". Requiring a visible row
        // as well keeps a list that is still empty from passing.
        return waitUntil([&] {
            auto* list = page->findChild<QWidget*>(QStringLiteral("bankAccess_") + QString::number(token));
            if (!list) list = page->findChild<QWidget*>(QStringLiteral("viewerAccess_") + QString::number(token));
            return list && list->isVisible() && !rows(list).isEmpty();
        }, 20000);
    }
    // Returns a snapshot of the controller state for this page's target. Call it again after each
    // step; an earlier result does not follow later changes.
    SeatGrantState stateOf(SeatGrantManagementPage* page) {
        return container->read(seatGrantControllerProvider(page->target()));
    }
    // Counts the learning model's accesses to the one spectrum, adding each comparison as 0 or 1.
    // It shows that a grant or cancel reached the learning data and not just the row's text.
    std::size_t learners() {
        std::size_t count = 0;
        for (const auto& access : learning->figures()) count += access.spectrumId == analytics_testing::kSpectrumId;
        return count;
    }

    // Members are destroyed in reverse order, so `seats` goes before the `copies` it was built
    // with. Keep the two declarations in this order.
    std::unique_ptr<testing_support::AccessReviewCalls> copies;
    std::unique_ptr<testing_support::AccessModel> seats;
};

TEST_F(SeatGrantPageTest, TheBankViewSortsByStatusAndGrantsARow) {
    auto* page = open(product(), nullptr);
    // Granted, cancelled, then never granted; a missing name first.
    EXPECT_EQ(rowKeys(page), (QStringList{viewerKey(0), viewerKey(1), viewerKey(2), viewerKey(3)}));
    EXPECT_EQ(row(page, viewerKey(0))->subtitleLabel()->text(), QStringLiteral("已开通"));
    EXPECT_EQ(row(page, viewerKey(1))->subtitleLabel()->text(), QStringLiteral("已取消"));
    // The cancelled seat offers a restore and the one without a grant offers a first grant, while
    // the open seat must not offer a grant again.
    EXPECT_NE(button(row(page, viewerKey(1)), QStringLiteral("恢复访问")), nullptr);
    EXPECT_NE(button(row(page, viewerKey(3)), QStringLiteral("开通访问")), nullptr);
    EXPECT_EQ(button(row(page, viewerKey(0)), QStringLiteral("开通访问")), nullptr);
    renderWindow(QStringLiteral("seat_grant_bank_fixed"));

    const auto before = ledger->account(account_testing::kUserA).balance();
    // The button is looked up once and pressed twice. A second lookup could give null, as button()
    // passes over disabled ones.
    auto* grant = button(row(page, viewerKey(3)), QStringLiteral("开通访问"));
    grant->click();
    grant->click();  // the second press meets the grant in flight
    ASSERT_TRUE(reloaded(page, 1));
    EXPECT_TRUE(toastTitles().contains(QStringLiteral("已开通读者访问")));
    // One of the two requests is SetUp's grant for reader 1. The other is all that the two presses
    // may send, and the balance below accordingly drops by a single seat fee.
    EXPECT_EQ(server.requestsTo(QStringLiteral("spectrumAccess"), QStringLiteral("grantViewerAccess")).size(), 2u);
    EXPECT_EQ(ledger->account(account_testing::kUserA).balance(), before - testing_support::AccessReviewCalls::kSeatFee);
    EXPECT_EQ(row(page, viewerKey(3))->subtitleLabel()->text(), QStringLiteral("已开通"));
}

TEST_F(SeatGrantPageTest, ABatchGrantAsksWithTheRestoredCountAndGrantsAll) {
    auto* page = open(product(), nullptr);
    for (const int reader : {1, 2, 3}) tick(page, reader);
    // Vectors are compared, so this checks the order of the selection as well as its members.
    EXPECT_EQ(stateOf(page).selectedViewerIds, (std::vector{viewerOf(1), viewerOf(2), viewerOf(3)}));
    ASSERT_TRUE(waitUntil([&] { return button(page, QStringLiteral("批量开通")) != nullptr; }));
    button(page, QStringLiteral("批量开通"))->click();
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    // Reader 1 was cancelled in SetUp and counts as restored; readers 2 and 3 are new. That gives
    // 2 + 1 = 3.
    EXPECT_EQ(dialog()->descriptionLabel()->text(), QStringLiteral("将开通 3 位读者访问\n其中新开通 2 位，恢复访问 1 位。"));
    renderWindow(QStringLiteral("seat_grant_batch_grant_dialog"));
    button(dialog(), QStringLiteral("确认"))->click();
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("批量开通完成：3 项成功")); }, 20000));
    ASSERT_TRUE(reloaded(page, 1));
    for (const int reader : {0, 1, 2, 3})
        EXPECT_EQ(row(page, viewerKey(reader))->subtitleLabel()->text(), QStringLiteral("已开通")) << reader;
    // The seeded access of reader 0 plus the three from this batch.
    EXPECT_EQ(learners(), 4u);
    // A batch without failures leaves nothing selected and gives the page free again.
    EXPECT_TRUE(stateOf(page).selectedViewerIds.empty());
    EXPECT_FALSE(stateOf(page).busy);
}

TEST_F(SeatGrantPageTest, FailedBatchTargetsStaySelected) {
    // Reader 2's grants are refused; every cancel answers false.
    auto grants = server.endpoints().spectrumAccess.grantViewerAccess;
    // Wraps the handler already installed. `grants` is captured as a copy taken before the
    // assignment, so the wrapper calls the old handler and not itself.
    server.endpoints().spectrumAccess.grantViewerAccess = [grants](const auto& request, std::int64_t product,
                                                                   protocol::Uuid viewer) {
        // The refusal is an ordinary answer with success set to false, not a broken call, so the
        // batch has to read the result to count it as failed.
        if (viewer == viewerOf(2))
            return testing_support::recordReply(*models::GrantAccessResult::create(
                {.success = false, .errorCode = models::GrantAccessErrorCode::unknown}));
        return grants(request, product, viewer);
    };
    server.endpoints().spectrumAccess.revokeViewerAccess = [](const auto&, std::int64_t, protocol::Uuid) {
        return testing_support::Response::json(false);
    };
    auto* page = open(product(), nullptr);
    for (const int reader : {2, 3}) tick(page, reader);
    ASSERT_TRUE(waitUntil([&] { return button(page, QStringLiteral("批量开通")) != nullptr; }));
    button(page, QStringLiteral("批量开通"))->click();
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    button(dialog(), QStringLiteral("确认"))->click();
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("批量开通完成：成功 1，失败 1")); }, 20000));
    // One success is enough for a reload, even though the other target failed.
    ASSERT_TRUE(reloaded(page, 1));
    // Reader 3 succeeded and drops out of the selection; reader 2 stays, so a retry needs no new
    // ticking.
    EXPECT_EQ(stateOf(page).selectedViewerIds, std::vector{viewerOf(2)});
    // A silent batch shows no row toast of its own.
    EXPECT_FALSE(toastTitles().contains(QStringLiteral("开通失败")));

    // Cancelling two open seats that both fail: nothing reloads, the selection stays.
    container->read(seatGrantControllerProvider(page->target()).notifier())->setSelectedViewers({viewerOf(0), viewerOf(3)});
    // Both selected seats are open by now, reader 0 from SetUp and reader 3 from the batch above,
    // so the cancelling batch is the one on offer.
    ASSERT_TRUE(waitUntil([&] { return button(page, QStringLiteral("批量取消")) != nullptr; }));
    button(page, QStringLiteral("批量取消"))->click();
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->descriptionLabel()->text(), QStringLiteral("将取消 2 人的题谱访问，确认继续？"));
    renderWindow(QStringLiteral("seat_grant_batch_revoke_dialog"));
    button(dialog(), QStringLiteral("确认"))->click();
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("批量取消失败：2 项均未成功")); }, 20000));
    // The 1 dates from the grant batch. Another reload would have made it 2.
    EXPECT_EQ(stateOf(page).reloadToken, 1);
    EXPECT_EQ(stateOf(page).selectedViewerIds, (std::vector{viewerOf(0), viewerOf(3)}));
    EXPECT_FALSE(stateOf(page).busy);
}

TEST_F(SeatGrantPageTest, TheReaderViewTopsUpAndCancelsOneSeat) {
    // With a contact and no product the page lists products for that reader, so the single row has
    // a "spectrum:" key.
    auto* page = open(nullptr, contactOf(0));
    EXPECT_EQ(rowKeys(page), QStringList{QStringLiteral("spectrum:%1").arg(kProductId)});
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("seatGrantViewerFixedList")));
    renderWindow(QStringLiteral("seat_grant_viewer_fixed"));
    const QString key = QStringLiteral("spectrum:%1").arg(kProductId);
    const auto viewer = viewerOf(0);
    // Only the bought balance pays energy: with none, the recharge opens and nothing is charged.
    bool answered = true;
    // The call stays open until the dialog is closed, so awaiting it here would keep the test from
    // ever closing the dialog. The values go in as parameters because a coroutine keeps those in
    // its own frame, whereas captures would die with the temporary lambda. `out` refers to
    // `answered`, which lives in the test body.
    platform::async::startDetached([](SeatGrantManagementPage* target, protocol::Uuid reader, QString row,
                                      bool& out) -> QCoro::Task<> {
        out = co_await target->rechargeEnergy(kProductId, reader, row);
    }(page, viewer, key, answered));
    ASSERT_TRUE(waitUntil([&] { return !host->findChildren<platform::ui::Dialog*>().isEmpty(); }, 20000));
    renderWindow(QStringLiteral("seat_grant_energy_recharge"));
    closeOpenDialogs();
    // `answered` started as true, so turning false shows both that the call has ended and that it
    // reported no recharge.
    ASSERT_TRUE(waitUntil([&] { return !answered; }, 20000));
    EXPECT_EQ(learning->creditsOf(9001), 20);
    // Adds 50 points marked commercial, so the same call now goes through and can simply be
    // awaited.
    ledger->credit(account_testing::kUserA, {.type = models::BalanceTransactionType::recharge, .points = 50, .commercial = true});
    EXPECT_TRUE(awaitValue(page->rechargeEnergy(kProductId, viewer, key)));
    EXPECT_TRUE(toastTitles().contains(QStringLiteral("已充值能量")));
    // The seeded access held 20 credits, as checked above, and one top-up adds exactly one portion
    // to them.
    EXPECT_EQ(learning->creditsOf(9001), 20 + testing_support::AccessModel::kEnergyCredits);
    // One seat is cancelled without a question.
    EXPECT_TRUE(awaitValue(page->submitRevoke(kProductId, viewer, key)));
    EXPECT_TRUE(toastTitles().contains(QStringLiteral("已取消读者访问")));
    ASSERT_TRUE(reloaded(page, 1));
    EXPECT_EQ(row(page, key)->subtitleLabel()->text(), QStringLiteral("已取消"));
    EXPECT_NE(button(row(page, key), QStringLiteral("恢复访问")), nullptr);
    // The reader's own list no longer holds it.
    EXPECT_EQ(learners(), 0u);
}

TEST_F(SeatGrantPageTest, TheListKeepsItsScrollPlaceOverRebuilds) {
    // The window is made small so that four rows overflow. Without a scroll range the place of the
    // list could not be tested.
    scope->resize(480, 300);
    auto* page = open(product(), nullptr);
    // The scroll bar of the list shown now (each change builds a new one).
    const auto bar = [&]() -> QScrollBar* {
        for (auto* area : page->findChildren<platform::ui::ScrollArea*>())
            if (area->isVisible()) return area->verticalScrollBar();
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return bar() && bar()->maximum() > 0; }, 20000));
    bar()->triggerAction(QAbstractSlider::SliderToMaximum);
    // The place is kept as a number, since the scroll bar itself goes away with the list it
    // belongs to.
    const int bottom = bar()->value();
    ASSERT_GT(bottom, 0);
    // A selection at the end of the list builds the list again, in place.
    tick(page, 3);
    // Waits for the tick to reach the controller before the scroll place is compared, so that the
    // check is about the state after the selection.
    ASSERT_TRUE(waitUntil([&] { return stateOf(page).selectedViewerIds.size() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return bar() && bar()->value() == bottom; })) << bar()->value();
    // A grant reloads the list through its skeleton, and it still comes back in place.
    button(row(page, viewerKey(2)), QStringLiteral("开通访问"))->click();
    ASSERT_TRUE(reloaded(page, 1));
    // The reloaded list may be shorter, and a scroll bar cannot pass its maximum: with a bottom of
    // 120 and a new maximum of 90, the expected value is 90. The test for more than 0 rules out a
    // list that merely came back at the top.
    EXPECT_TRUE(waitUntil([&] { return bar() && bar()->value() == std::min(bottom, bar()->maximum()) && bar()->value() > 0; }))
        << bar()->value();
}

TEST_F(SeatGrantPageTest, TheProductLineStaysAtTheTopWhileTheListReloads) {
    auto* page = open(product(), nullptr);
    // Searches by text at each call instead of keeping a pointer, as the label may be rebuilt
    // together with the list.
    const auto productLine = [&]() -> QWidget* {
        for (auto* label : page->findChildren<platform::ui::Label*>())
            if (label->isVisible() && label->text() == QStringLiteral("题谱")) return label;
        return nullptr;
    };
    ASSERT_NE(productLine(), nullptr);
    // The line's label keeps its place and height: the text stays at the top.
    const QRect before(productLine()->mapTo(page, QPoint()), productLine()->size());
    // The reload after a grant answers late: its skeleton shows meanwhile.
    auto loads = server.endpoints().spectrumAccess.getSpectrumAccesses;
    // Installed after the page has loaded, so the first load is quick and the reload alone is
    // late. The delay leaves time to catch, measure and render the skeleton.
    server.endpoints().spectrumAccess.getSpectrumAccesses = [loads](const auto& request, std::int64_t product) {
        return loads(request, product).after(std::chrono::milliseconds(1500));
    };
    button(row(page, viewerKey(3)), QStringLiteral("开通访问"))->click();
    ASSERT_TRUE(waitUntil([&] { return page->findChild<app::shared_views::SeatGrantBankListSkeleton*>() != nullptr &&
                                       productLine() != nullptr; }, 20000));
    // Qt posts layout requests as events, and handling one can post another for a parent widget.
    // Delivering them in a few passes settles the geometry before it is compared.
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    renderWindow(QStringLiteral("seat_grant_reloading"));
    EXPECT_EQ(QRect(productLine()->mapTo(page, QPoint()), productLine()->size()), before);
    // Sees the late answer through, so the reload is not still under way when the test ends.
    ASSERT_TRUE(reloaded(page, 1));
}

TEST_F(SeatGrantPageTest, PagesThatCannotActSayWhy) {
    // Each blocked page lacks one thing: both arguments, the product's id, or the contact's viewer
    // id. Erasing the key from valid JSON leaves the rest of the model as it was, so the text can
    // be put down to the missing id.
    auto noId = Json(product()->toJson());
    noId.erase("id");
    auto unbound = Json(contactOf(0)->toJson());
    unbound["contacted"].erase("viewerId");
    const std::pair<SeatGrantManagementPage*, QString> cases[] = {
        {new SeatGrantManagementPage(*container, nullptr, nullptr), QStringLiteral("缺少必要参数，无法管理读者访问")},
        {new SeatGrantManagementPage(*container, models::SpectrumProduct::fromJson(noId), nullptr),
         QStringLiteral("当前题谱缺少有效标识，暂时无法管理读者访问")},
        {new SeatGrantManagementPage(*container, nullptr, models::Contact::fromJson(unbound)),
         QStringLiteral("该用户尚未绑定学习者身份，暂时无法管理读者访问")},
    };
    for (const auto& testCase : cases) {
        auto* page = testCase.first;
        const QString text = testCase.second;
        show(page);
        EXPECT_TRUE(waitUntil([&] {
            for (auto* label : page->findChildren<platform::ui::Label*>())
                if (label->isVisible() && label->text() == text) return true;
            return false;
        }, 20000)) << text.toStdString();
    }
}

TEST_F(SeatGrantPageTest, APageLeftDuringAGrantShowsNothingAndLeavesNoPendingRow) {
    auto grants = server.endpoints().spectrumAccess.grantViewerAccess;
    // The delay holds the answer back long enough for the page to be replaced while the grant is
    // under way.
    server.endpoints().spectrumAccess.grantViewerAccess = [grants](const auto& request, std::int64_t product,
                                                                   protocol::Uuid viewer) {
        return grants(request, product, viewer).after(std::chrono::milliseconds(300));
    };
    auto* page = open(product(), nullptr);
    // Copied while the page exists, because the controller is looked up by this target after the
    // page has been replaced.
    const auto target = page->target();
    button(row(page, viewerKey(3)), QStringLiteral("开通访问"))->click();
    // The page is to be left with the call already at the server, not before it was sent.
    ASSERT_TRUE(server.waitForRequests(server.requests().size() + 1));
    show(new QWidget);
    ASSERT_TRUE(server.waitForAnswers(server.answersSent() + 1));
    // The server having answered does not mean that the client has handled it. Without this pause
    // the missing toast would prove nothing.
    QTest::qWait(100);
    EXPECT_FALSE(toastTitles().contains(QStringLiteral("已开通读者访问")));
    // The controller was released with the page: a new one starts clean.
    auto keep = container->listen(seatGrantControllerProvider(target), [](const auto&) {});
    // An entry left here would be the row of the abandoned grant, and a token above 0 would be the
    // old page's reload.
    EXPECT_TRUE(container->read(seatGrantControllerProvider(target)).pendingKeys.empty());
    EXPECT_EQ(container->read(seatGrantControllerProvider(target)).reloadToken, 0);
}

TEST_F(SeatGrantPageTest, TheStandInKeepsGrantedAndCancelledSeatsAcrossARestart) {
    // Declared outside the block because both runs use the file; the folder is removed when the
    // test ends.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("seat_grants.json"));
    {
        // Installing this model routes the seat calls to it instead of the fixture's `seats`. It
        // goes away at the end of the block, as the first run would, before the file is read
        // again.
        testing_support::AccessModel kept(model, *spectra, *learning, *copies, file);
        kept.install(server);
        ASSERT_TRUE(awaitValue(client().spectrumAccess().grantViewerAccess(kProductId, viewerOf(3)))->success());
        ASSERT_TRUE(awaitValue(client().spectrumAccess().revokeViewerAccess(kProductId, viewerOf(0))));
    }
    ASSERT_TRUE(QFile::exists(file));
    // A new run: the seeded access of reader 0 comes back, then the file applies.
    testing_support::LearningModel fresh(model, testing_support::LearningModel::Options{});
    fresh.install(server);
    fresh.addAccess(9001, QString::fromLatin1(kReaders[0].authUserId), physics);
    testing_support::AccessReviewCalls freshCopies(model, *spectra, fresh, *requests);
    testing_support::AccessModel restarted(model, *spectra, fresh, freshCopies, file);
    restarted.install(server);
    // Has to follow addAccess(): the file records a cancel for reader 0, which must apply on top
    // of the seeded access.
    restarted.restoreSeats();
    std::map<protocol::Uuid, bool> open;
    for (const auto& access : awaitValue(client().spectrumAccess().getSpectrumAccesses(kProductId)))
        open[access->viewerId()] = access->hasAccess();
    // Reader 1 is absent because its grant and cancel went to the fixture's own model, which was
    // given no file. The map makes the check independent of the order in the answer.
    EXPECT_EQ(open, (std::map<protocol::Uuid, bool>{{viewerOf(0), false}, {viewerOf(3), true}}));
    // One seeded access, less the cancelled reader 0, plus the restored reader 3, makes 1.
    EXPECT_EQ(fresh.figures().size(), 1u);
}

}  // namespace
}  // namespace commerce::seats
