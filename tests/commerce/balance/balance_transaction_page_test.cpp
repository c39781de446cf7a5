/*
 * Tests the balance transaction page: its paging by scrolling, its layout when rows are added, its
 * behaviour on a failed page and its fee card. The fixture writes movements into the test ledger
 * before the page opens, then moves the scroll bar to its end to make the page ask for more. The
 * pager shows what has been loaded, and the server's request log shows what was asked. A last test
 * covers the text and key functions without a window.
 */
#include "commerce/balance/balance_transactions.h"
#include "commerce/balance/views/balance_transaction_page.h"
#include "commerce/balance/views/transaction_row_list.h"
#include "platform/ui/label.h"

#include "balance_fixture.h"

#include <QScrollArea>
#include <QPointer>
#include <QScrollBar>

#include <set>

#include <gtest/gtest.h>

namespace commerce::balance {
namespace {

using models::BalanceTransactionType;

class BalanceTransactionPageTest : public balance_testing::BalanceTest {
protected:
    void SetUp() override {
        BalanceTest::SetUp();
        // A fatal failure here keeps the test body from running, so the tests can count on a
        // signed-in author.
        ASSERT_TRUE(signInAuthor());
        ledger->setBalance(account_testing::kUserA, 500, 0);
    }
    // Notes and points count from 0, so 45 movements end with note 44, and that one has to come
    // first in the list.
    void addMovements(int count) {
        for (int i = 0; i < count; ++i)
            (void)ledger->credit(account_testing::kUserA,
                                 {.type = BalanceTransactionType::rebate, .points = i, .note = QStringLiteral("第 %1 笔").arg(i)});
    }
    BalanceTransactionPage* open(const QString& renderWhileLoading = {}) {
        auto* page = show(new BalanceTransactionPage(*container));
        // Drawn before the wait, to catch the page while its first load is still running.
        if (!renderWhileLoading.isEmpty()) renderWindow(renderWhileLoading);
        // Both conditions are needed: before the first load starts the pager is not loading
        // either. The page is returned even if the wait runs out, so the checks in the test have
        // to notice that.
        waitUntil([&] { return page->pager().loadedOnce() && !page->pager().isLoading(); });
        return page;
    }
    void scrollToEnd(BalanceTransactionPage* page) {
        // The rows of the last page are laid out first.
        QTest::qWait(50);
        auto* bar = page->list()->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
    std::vector<std::int64_t> pagesAsked() const {
        std::vector<std::int64_t> pages;
        for (const auto& request : server.requestsTo(QStringLiteral("user"), QStringLiteral("getBalanceTransactions"))) {
            // A missing page size reads as 0 and a missing page number as -1, so neither can pass
            // for a proper request.
            EXPECT_EQ(request.args.value("pageSize", 0), 20);
            pages.push_back(request.args.value("page", -1));
        }
        return pages;
    }
};

// 45 movements make pages of 20, 20 and 5. The third is shorter than 20, which tells the pager
// that nothing follows; the request log must therefore end at page 2.
TEST_F(BalanceTransactionPageTest, TheListPagesByTwentyAsItIsScrolledAndStopsAfterAShortPage) {
    addMovements(45);
    auto* page = open(QStringLiteral("balance_transactions_skeleton"));
    EXPECT_EQ(page->pager().transactions().size(), 20u);
    renderWindow(QStringLiteral("balance_transactions_rows"));
    scrollToEnd(page);
    ASSERT_TRUE(waitUntil([&] { return page->pager().transactions().size() == 40u && !page->pager().isLoading(); }));
    scrollToEnd(page);
    ASSERT_TRUE(waitUntil([&] { return page->pager().transactions().size() == 45u; }));
    EXPECT_FALSE(page->pager().hasMore());
    scrollToEnd(page);
    QTest::qWait(50);
    EXPECT_EQ(pagesAsked(), (std::vector<std::int64_t>{0, 1, 2}));
    // Newest first.
    EXPECT_EQ(page->pager().transactions().front()->note(), QStringLiteral("第 44 笔"));
}

// Counts the moves and resizes that reach the given widgets.
class GeometryEvents : public QObject {
public:
    explicit GeometryEvents(const QList<QWidget*>& watched) {
        for (auto* widget : watched) watched_.insert(widget);
        // Installed on the application, so it sees events for all widgets and needs no filter on
        // each watched one.
        qApp->installEventFilter(this);
    }
    ~GeometryEvents() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && watched_.count(object)) ++count;
        // Only counts; returning false lets each event go on to its widget.
        return false;
    }

private:
    // Used to compare addresses only; the pointers are never followed.
    std::set<QObject*> watched_;
};

// Loads up to 40 rows, notes all widgets below the list, then loads 20 more. Not one move or
// resize may reach the noted widgets, as it would make the rows jump under the reader.
TEST_F(BalanceTransactionPageTest, AnAppendedPageGoesBelowTheRowsShownAndMovesNoneOfThem) {
    addMovements(60);
    auto* page = open();
    // Not a QObject of its own type: found by its name.
    auto* rows = static_cast<TransactionRowList*>(page->findChild<QWidget*>(QStringLiteral("balance_tx_rows")));
    ASSERT_TRUE(rows);
    const auto blocks = [&] { return rows->findChildren<QWidget*>(Qt::FindDirectChildrenOnly); };
    const auto blocksEnd = [&] {
        int bottom = 0;
        // QRect's bottom() is top + height - 1, hence the + 1: a block at 0 with height 100 ends
        // at 100, where the next one starts.
        for (auto* block : blocks()) bottom = std::max(bottom, block->geometry().bottom() + 1);
        return bottom;
    };
    // Settled: the list exactly as tall as its blocks, each as tall as it asks.
    const auto settled = [&](std::size_t count) {
        // Waiting for the row count alone would be too early, since the layout may still be under
        // way and its late resizes would be counted as events.
        if (rows->size() != count || page->pager().isLoading() || rows->height() != blocksEnd()) return false;
        for (auto* block : blocks())
            if (block->height() != block->sizeHint().height()) return false;
        return true;
    };
    ASSERT_TRUE(waitUntil([&] { return page->list()->verticalScrollBar()->maximum() > 0; }));
    scrollToEnd(page);
    ASSERT_TRUE(waitUntil([&] { return settled(40); }));
    // Takes all descendants and not just the blocks, so that a shift inside a block is noticed
    // too.
    const QList<QWidget*> shown = rows->findChildren<QWidget*>();
    const int shownEnd = blocksEnd();
    GeometryEvents events(shown);
    scrollToEnd(page);
    ASSERT_TRUE(waitUntil([&] { return settled(60); }));
    EXPECT_EQ(events.count, 0) << "rows already shown were moved or resized";
    // The new page's block sits right under them.
    QWidget* newest = nullptr;
    for (auto* block : blocks())
        if (!shown.contains(block)) newest = block;
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->geometry().top(), shownEnd);
}

// The first page of 20 loads normally; the error answer is set only afterwards and meets page 1.
// The failure also turns hasMore false, which ends the paging: two requests, one toast, and the 20
// rows stay.
TEST_F(BalanceTransactionPageTest, AFailedPageShowsItsErrorOnceAndKeepsTheRows) {
    addMovements(25);
    auto* page = open();
    server.on(QStringLiteral("user"), QStringLiteral("getBalanceTransactions"),
              testing_support::Response::error(400, QStringLiteral("ServerException"), {{"message", "服务繁忙"}}));
    scrollToEnd(page);
    ASSERT_TRUE(waitUntil([&] { return !page->pager().hasMore(); }));
    scrollToEnd(page);
    QTest::qWait(50);
    EXPECT_EQ(page->pager().transactions().size(), 20u);
    EXPECT_EQ(toastTitles().size(), 1);
    EXPECT_EQ(pagesAsked().size(), 2u);
}

TEST_F(BalanceTransactionPageTest, TheFeeCardShowsTheMonthsFreeUse) {
    // Replaces the figures from SetUp, where the last value is 0, before the page reads them; 37
    // is the used part in the card's text.
    ledger->setBalance(account_testing::kUserA, 500, 37);
    auto* page = open();
    ASSERT_TRUE(waitUntil([&] { return page->feeText()->text().startsWith(QStringLiteral("本月免费用量：已用 37 / 100。")); }));
}

TEST(BalanceTransactionRows, SubtitlesAmountsAndKeys) {
    const auto transaction = [](std::optional<std::int64_t> id, std::int64_t amount, std::optional<std::int64_t> related) {
        return models::BalanceTransaction::create(
            {.id = id, .authUserId = protocol::Uuid::parse(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")),
             .transactionType = BalanceTransactionType::uploadFee, .amount = amount, .balanceAfter = 0,
             .timestamp = protocol::Timestamp::parse(QStringLiteral("2026-03-05T23:07:02Z")),
             .note = QStringLiteral("备注"), .relatedSpectrumId = related});
    };
    const std::map<std::int64_t, QString> names{{1001, QStringLiteral("力学")}};
    // A known spectrum id is shown by its name, an unknown one such as 77 by the number. The
    // seconds of 23:07:02 are dropped.
    EXPECT_EQ(transactionSubtitle(*transaction(1, -3, 1001), names), QStringLiteral("题谱：力学\n时间：2026-03-05 23:07\n备注"));
    EXPECT_EQ(transactionSubtitle(*transaction(1, -3, 77), names), QStringLiteral("题谱ID：77\n时间：2026-03-05 23:07\n备注"));
    EXPECT_EQ(transactionAmountText(0), QStringLiteral("+0"));
    EXPECT_EQ(transactionAmountText(-3), QStringLiteral("-3"));
    // A row without an id takes its key from its index: 0 gives -1 and 1 gives -2. Starting at -1
    // keeps index 0 from yielding 0, and positive ids cannot collide with these keys. A row with
    // an id ignores the index, as 9 shows.
    EXPECT_EQ(transactionSelectionKey(*transaction(std::nullopt, 1, std::nullopt), 0), -1);
    EXPECT_EQ(transactionSelectionKey(*transaction(std::nullopt, 1, std::nullopt), 1), -2);
    EXPECT_EQ(transactionSelectionKey(*transaction(9, 1, std::nullopt), 1), 9);
    EXPECT_EQ(transactionTypeLabel(BalanceTransactionType::adminGrant), QStringLiteral("运营入账"));
}

}  // namespace
}  // namespace commerce::balance
