/*
 * Checks the export of balance transactions to CSV, from the save function itself up to the two
 * pages that call it. Movements are credited to a ledger behind the test server, loaded by a page,
 * and written to a temporary folder through a scripted save dialog. The file is then compared with
 * what buildTransactionsCsv gives for the same rows, and the toasts and labels tell how the save
 * ended. The script has to be set before each export, because the dialog answers at once with
 * whatever it holds.
 */
#include "app/dialogs/save_file_chooser.h"
#include "commerce/balance/balance_transactions.h"
#include "commerce/balance/transactions_csv.h"
#include "commerce/balance/transactions_csv_export.h"
#include "commerce/balance/views/balance_transaction_export_page.h"
#include "commerce/balance/views/balance_transaction_page.h"
#include "platform/core/failure.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/toaster.h"

#include "balance_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace commerce::balance {
namespace {

using models::BalanceTransactionType;

// Answers each save dialog with a scripted path (none: the author
// cancelled), or fails to open; remembers what it was asked.
class ScriptedChooser final : public app::dialogs::SaveFileChooser {
public:
    // Stays in force until changed: choose() returns a copy, so one script can answer several
    // dialogs. Unset by default, which means cancelled.
    std::optional<QString> answer;
    bool failsToOpen = false;
    std::vector<app::dialogs::SaveFileRequest> asked;

    QCoro::Task<std::optional<QString>> choose(app::dialogs::SaveFileRequest request, QWidget*) override {
        // Recorded before the failure is thrown, so a dialog that fails to open still counts as
        // asked.
        asked.push_back(request);
        // Inside a coroutine the throw reaches the caller through its co_await, not at the call
        // itself.
        if (failsToOpen) throw platform::StateError(QStringLiteral("no display"));
        co_return answer;
    }
};

class TransactionExportTest : public balance_testing::BalanceTest {
protected:
    void SetUp() override {
        BalanceTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Has to be in place before a test exports, or the export would not reach the script.
        app::dialogs::setSaveFileChooser(chooser);
        ASSERT_TRUE(signInAuthor());
        // Sets the balance without adding a movement: the history stays empty until addMovements
        // or another credit fills it.
        ledger->setBalance(account_testing::kUserA, 500, 0);
    }
    void TearDown() override {
        // The chooser is set through a free function, not on the fixture's objects, so it is taken
        // out again here and does not carry over into later tests.
        app::dialogs::setSaveFileChooser(nullptr);
        BalanceTest::TearDown();
    }
    // The notes hold a comma and double quotes, which a CSV field has to quote and escape. Points
    // equal the index, so a count of 2 credits 0 and 1 points.
    void addMovements(int count) {
        for (int i = 0; i < count; ++i)
            (void)ledger->credit(account_testing::kUserA, {.type = BalanceTransactionType::rebate,
                                                           .points = i,
                                                           .note = QStringLiteral("第 %1 笔, \"引号\"").arg(i)});
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // A file that cannot be opened reads as empty, so a missing export shows up as a content
    // mismatch rather than as an error of its own.
    static QByteArray contentOf(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Matches the whole text, so "导出" does not find "导出 CSV", and skips hidden buttons. Gives null
    // when there is none; tests use that both to wait for a button and to check that it is absent.
    platform::ui::Button* buttonNamed(const QString& text) const {
        for (auto* button : host->findChildren<platform::ui::Button*>())
            if (button->text() == text && button->isVisible()) return button;
        return nullptr;
    }
    BalanceTransactionPage* openList() {
        auto* page = show(new BalanceTransactionPage(*container));
        // loadedOnce() rules out a page whose first load has not finished, isLoading() one that is
        // fetching again. The check is EXPECT_TRUE because ASSERT_TRUE cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(waitUntil([&] { return page->pager().loadedOnce() && !page->pager().isLoading(); }));
        return page;
    }
    BalanceTransactionExportPage* openExportPage() {
        auto* page = show(new BalanceTransactionExportPage(*container));
        EXPECT_TRUE(waitUntil([&] { return !page->isLoading(); }));
        return page;
    }
    // Runs the export coroutine to its end. True means that the file was written; no rows, a
    // cancelled dialog and a failure all give false and differ only in their toasts.
    bool exportWith(QWidget* context, std::vector<models::Ptr<models::BalanceTransaction>> rows) {
        return awaitValue(exportTransactionsCsv(context, QStringLiteral("交易记录"), std::move(rows), {}));
    }

    QTemporaryDir dir;
    // Shared with the installed chooser, so a test can change the script and read the requests
    // while exports use it.
    std::shared_ptr<ScriptedChooser> chooser = std::make_shared<ScriptedChooser>();
};

// Every ending of a save is told in a toast; the file written holds the CSV
// of the rows, and a name without an extension gets ".csv".
TEST_F(TransactionExportTest, EachOutcomeOfASaveIsToldAndTheFileHoldsTheRows) {
    addMovements(2);
    auto* page = openList();
    // A copy, so the expected CSV does not depend on what the page's pager does later.
    const auto rows = page->pager().transactions();
    ASSERT_EQ(rows.size(), 2u);

    // No rows end the export before the dialog, which is why asked is still empty.
    EXPECT_FALSE(exportWith(page, {}));
    EXPECT_TRUE(chooser->asked.empty()) << "nothing to export asks for no file";
    EXPECT_EQ(toastTitles().last(), QStringLiteral("暂无可导出的记录"));

    // No extension here, so the file is looked for under "账单.csv", and the toast has to name that
    // path, not the one the dialog gave.
    chooser->answer = path(QStringLiteral("账单"));
    EXPECT_TRUE(exportWith(page, rows));
    ASSERT_EQ(chooser->asked.size(), 1u);
    EXPECT_EQ(chooser->asked[0].title, QStringLiteral("保存 CSV"));
    EXPECT_EQ(chooser->asked[0].defaultSuffix, QStringLiteral("csv"));
    EXPECT_TRUE(chooser->asked[0].suggestedName.startsWith(QStringLiteral("交易记录_")));
    EXPECT_TRUE(chooser->asked[0].suggestedName.endsWith(QStringLiteral(".csv")));
    EXPECT_EQ(contentOf(path(QStringLiteral("账单.csv"))), buildTransactionsCsv(rows, {}).toUtf8());
    EXPECT_EQ(toastTitles().last(), QStringLiteral("CSV 已导出"));
    EXPECT_EQ(toastDescriptions().last(), path(QStringLiteral("账单.csv")));

    chooser->answer = path(QStringLiteral("账单.txt"));
    EXPECT_TRUE(exportWith(page, rows));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("账单.txt")))) << "another extension is used as given";

    chooser->answer.reset();
    EXPECT_FALSE(exportWith(page, rows));
    EXPECT_EQ(toastTitles().last(), QStringLiteral("已取消导出"));

    // A folder where the file should be: the write is refused.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("占用.csv")));
    // The name already ends in ".csv", so the path is used unchanged and meets the folder.
    chooser->answer = path(QStringLiteral("占用.csv"));
    EXPECT_FALSE(exportWith(page, rows));
    EXPECT_EQ(toastTitles().last(), QStringLiteral("导出失败"));
    EXPECT_TRUE(toastDescriptions().last().startsWith(QStringLiteral("写入文件失败: ")));

    // Checked before the answer, so the path left over from the previous step plays no part.
    chooser->failsToOpen = true;
    EXPECT_FALSE(exportWith(page, rows));
    EXPECT_TRUE(toastDescriptions().last().startsWith(QStringLiteral("打开保存对话框失败: ")));
}

// Goes from the export dialog into selection mode, picks rows, cancels one save and completes
// another. Only the completed save leaves the mode and brings the page's old title back.
TEST_F(TransactionExportTest, RowsArePickedInSelectionModeAndTheExportLeavesIt) {
    addMovements(3);
    auto* page = openList();
    ASSERT_EQ(page->pager().transactions().size(), 3u);
    QTest::mouseClick(buttonNamed(QStringLiteral("导出")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return buttonNamed(QStringLiteral("选择记录导出")) != nullptr; }));
    EXPECT_TRUE(buttonNamed(QStringLiteral("全量导出")));
    renderWindow(QStringLiteral("balance_transactions_export_dialog"));
    QTest::mouseClick(buttonNamed(QStringLiteral("选择记录导出")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->inSelectionMode(); }));
    EXPECT_EQ(page->header()->titleLabel()->text(), QStringLiteral("选择记录"));
    EXPECT_FALSE(buttonNamed(QStringLiteral("导出 CSV"))->isEnabled()) << "nothing picked";

    page->toggleRow(0);
    page->toggleRow(2);
    EXPECT_EQ(page->header()->titleLabel()->text(), QStringLiteral("选择记录（2）"));
    EXPECT_EQ(host->findChild<platform::ui::Label*>(QStringLiteral("balance_tx_selected_count"))->text(),
              QStringLiteral("已选 2 条"));
    // With two of three rows picked, toggling all completes the selection instead of inverting it;
    // only a full selection is cleared by the next call.
    page->toggleAll();
    EXPECT_EQ(page->selectedKeys().size(), 3u);
    EXPECT_TRUE(buttonNamed(QStringLiteral("取消全选")));
    page->toggleAll();
    EXPECT_TRUE(page->selectedKeys().empty());
    renderWindow(QStringLiteral("balance_transactions_selection"));

    // A cancelled save keeps the picked rows.
    page->toggleRow(2);
    // Picked last row first, so that the order of the exported rows can be told from the order of
    // picking.
    page->toggleRow(0);
    // No answer is scripted yet, so this save is cancelled. exportSelected() gives no value, so it
    // is wrapped in a task that returns one for awaitValue; the page is passed as a parameter,
    // which the coroutine frame copies.
    awaitValue([](BalanceTransactionPage* p) -> QCoro::Task<bool> {
        co_await p->exportSelected();
        co_return true;
    }(page));
    EXPECT_TRUE(page->inSelectionMode());
    EXPECT_EQ(page->selectedKeys().size(), 2u);

    chooser->answer = path(QStringLiteral("选中.csv"));
    QTest::mouseClick(buttonNamed(QStringLiteral("导出 CSV")), Qt::LeftButton);
    // The click only starts the export; leaving selection mode is the sign that it has succeeded
    // and that the file can be read.
    ASSERT_TRUE(waitUntil([&] { return !page->inSelectionMode(); }));
    const auto& all = page->pager().transactions();
    // In list order, whatever order they were picked in.
    EXPECT_EQ(contentOf(path(QStringLiteral("选中.csv"))), buildTransactionsCsv({all[0], all[2]}, {}).toUtf8());
    EXPECT_EQ(page->header()->titleLabel()->text(), QStringLiteral("交易记录"));
}

TEST_F(TransactionExportTest, TheFullExportLoadsEverythingOnceAndSavesItAll) {
    addMovements(25);
    auto* page = openExportPage();
    EXPECT_EQ(page->transactions().size(), 25u);
    // All 25 rows come from a single request, not page by page.
    EXPECT_EQ(server.requestsTo(QStringLiteral("user"), QStringLiteral("getAllBalanceTransactions")).size(), 1u);
    EXPECT_EQ(host->findChild<platform::ui::Label*>(QStringLiteral("balance_tx_export_count"))->text(),
              QStringLiteral("已加载 25 条记录"));
    EXPECT_TRUE(host->findChild<platform::ui::Label*>(QStringLiteral("balance_tx_export_note"))->isVisible());
    renderWindow(QStringLiteral("balance_transactions_full_export"));

    chooser->answer = path(QStringLiteral("全部"));
    QTest::mouseClick(buttonNamed(QStringLiteral("导出全部 CSV")), Qt::LeftButton);
    // The file can exist before the export is done, so the page must also have stopped exporting
    // before the contents are compared.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path(QStringLiteral("全部.csv"))) && !page->isExporting(); }));
    EXPECT_EQ(contentOf(path(QStringLiteral("全部.csv"))), buildTransactionsCsv(page->transactions(), {}).toUtf8());
    EXPECT_TRUE(chooser->asked.back().suggestedName.startsWith(QStringLiteral("交易记录_全量_")));

    // A failed reload shows its message with a retry and keeps the rows
    // (drawn once the export's toast has gone).
    for (auto* toast : toaster->toasts()) toast->close();
    // Closing a toast does not remove its view at once, so the views are waited for before the
    // window is drawn.
    ASSERT_TRUE(waitUntil([&] { return toaster->findChildren<platform::ui::ToastView*>().isEmpty(); }));
    // Replaces the answer only now, after the first load has succeeded, so that the reload alone
    // fails.
    server.on(QStringLiteral("user"), QStringLiteral("getAllBalanceTransactions"),
              testing_support::Response::error(400, QStringLiteral("ServerException"), {{"message", "服务繁忙"}}));
    QTest::mouseClick(buttonNamed(QStringLiteral("重新获取")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return host->findChild<platform::ui::Label*>(QStringLiteral("balance_tx_export_failed"))->isVisible(); }));
    EXPECT_FALSE(host->findChild<platform::ui::Label*>(QStringLiteral("balance_tx_export_error"))->text().isEmpty());
    EXPECT_EQ(page->transactions().size(), 25u);
    renderWindow(QStringLiteral("balance_transactions_full_export_failed"));
}

// While the history is on its way the page shows its skeleton and offers
// no export; the answer replaces it with the count.
TEST_F(TransactionExportTest, TheExportPageShowsItsSkeletonUntilTheHistoryArrives) {
    std::vector<testing_support::TestServer::Reply> held;
    server.onDeferred(QStringLiteral("user"), QStringLiteral("getAllBalanceTransactions"),
                      [&held](const testing_support::RecordedRequest&, testing_support::TestServer::Reply reply) {
                          held.push_back(std::move(reply));
                      });
    // Shown directly, since openExportPage() would wait for a load that cannot end while the reply
    // is held.
    auto* page = show(new BalanceTransactionExportPage(*container));
    ASSERT_TRUE(waitUntil([&] { return held.size() == 1; }));
    EXPECT_TRUE(page->isLoading());
    // The button is absent while loading, unlike in an empty history, where it is there but
    // disabled.
    EXPECT_FALSE(buttonNamed(QStringLiteral("导出全部 CSV")));
    renderWindow(QStringLiteral("balance_transactions_full_export_loading"));

    // An empty array is a complete answer: it ends the loading and gives a count of 0.
    held[0](testing_support::Response::json(platform::json::Json::array()));
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
    EXPECT_EQ(host->findChild<platform::ui::Label*>(QStringLiteral("balance_tx_export_count"))->text(),
              QStringLiteral("已加载 0 条记录"));
}

TEST_F(TransactionExportTest, AnEmptyHistoryOffersNoExport) {
    auto* page = openExportPage();
    EXPECT_TRUE(page->transactions().empty());
    EXPECT_EQ(host->findChild<platform::ui::Label*>(QStringLiteral("balance_tx_export_count"))->text(),
              QStringLiteral("已加载 0 条记录"));
    EXPECT_FALSE(buttonNamed(QStringLiteral("导出全部 CSV"))->isEnabled());
    EXPECT_FALSE(host->findChild<platform::ui::Label*>(QStringLiteral("balance_tx_export_note"))->isVisible());
}

// The extension is compared without regard to case and kept as written, so "a.CSV" gets no second
// suffix. csvPathOf adds ".csv" only to a name that has no extension and leaves "/x/a.txt" alone.
TEST(CsvPaths, ExtensionRules) {
    EXPECT_EQ(ensureCsvExtension(QStringLiteral("a")), QStringLiteral("a.csv"));
    EXPECT_EQ(ensureCsvExtension(QStringLiteral("a.CSV")), QStringLiteral("a.CSV"));
    EXPECT_EQ(csvPathOf(QStringLiteral("/x/a")), QStringLiteral("/x/a.csv"));
    EXPECT_EQ(csvPathOf(QStringLiteral("/x/a.txt")), QStringLiteral("/x/a.txt"));
}

}  // namespace
}  // namespace commerce::balance
