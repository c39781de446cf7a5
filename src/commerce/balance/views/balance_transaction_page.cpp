/*
 * Shows the transactions page by page and lets the user pick some of them for a CSV file. pager_
 * holds the loaded transactions and rowList_ their rows, in the same order, so one index serves
 * both; the selection itself is kept as row keys in selected_. Scrolling near the end starts
 * loadNextPage(), which appends the new rows and refreshes the header. Selection mode swaps header
 * buttons and opens a bar below the list, both derived from selecting_, selected_ and exporting_
 * by showSelectionBar(). Coroutines check a QPointer after each wait, as the page may be gone by
 * then.
 */
#include "commerce/balance/views/balance_transaction_page.h"

#include "app/dialogs/report_error.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "app/state/client_provider.h"
#include "app/dialogs/page_context.h"
#include "app/dialogs/show_app_dialog.h"
#include "commerce/balance/author_balance.h"
#include "commerce/balance/transactions_csv_export.h"
#include "commerce/balance/views/busy_button.h"
#include "commerce/balance/views/published_spectrum_names.h"
#include "commerce/balance/views/recharge_dialog.h"
#include "commerce/balance/views/transaction_row_list.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/scroll_area.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace commerce::balance {

namespace ui = platform::ui;

// With 37 of 100 used the text opens with "本月免费用量：已用 37 / 100。" and runs straight on into the fee
// rules. Without figures it starts at the rules, so the card is never empty while the usage is
// unknown or failed to load.
QString transactionFeeCardText(std::optional<std::pair<std::int64_t, std::int64_t>> usedAndLimit) {
    const QString fees = QStringLiteral("制作费按最终定价收取：节点 1 额度或积分/个、题目 0.5 额度或积分/个（按本次新增总量向上取整）。"
                                        "每月免费用量 100，可用于同步制作费与媒体上传费；AI 建谱费不占用该用量。"
                                        "超出部分按定价从余额扣除（额度或积分）。");
    const QString used = usedAndLimit ? QStringLiteral("本月免费用量：已用 %1 / %2。").arg(usedAndLimit->first).arg(usedAndLimit->second)
                                      : QString();
    return used + fees + u'\n' + QString::fromUtf8(kBalanceKindsNote);
}

// Widgets for both modes are built once and switched by visibility later. The order at the end
// matters: the signals, the calls that fill in the text and the first load use the pager, the rows
// and the header, so they come after everything is in place.
BalanceTransactionPage::BalanceTransactionPage(platform::state::Container& container, QWidget* parent)
    : Themed<QWidget>(parent), container_(container) {
    setObjectName(QStringLiteral("balance_transaction_page"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scaffold = new ui::PageScaffold;
    header_ = new ui::PageHeader(QStringLiteral("交易记录"));
    back_ = new app::shared_views::AppBackButton;
    header_->addLeading(back_);
    cancelSelection_ = new ui::Button(QStringLiteral("取消"), ui::ButtonVariant::ghost);
    cancelSelection_->setObjectName(QStringLiteral("balance_tx_cancel_selection"));
    cancelSelection_->hide();
    header_->addLeading(cancelSelection_);
    export_ = new ui::Button(QStringLiteral("导出"), ui::ButtonVariant::ghost);
    export_->setObjectName(QStringLiteral("balance_tx_export"));
    header_->addTrailing(export_);
    selectAll_ = new ui::Button(QStringLiteral("全选"), ui::ButtonVariant::ghost);
    selectAll_->setObjectName(QStringLiteral("balance_tx_select_all"));
    selectAll_->hide();
    header_->addTrailing(selectAll_);
    scaffold->setHeader(header_);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(12);
    auto* card = new ui::Card;
    card->setTitle(QStringLiteral("制作费与免费用量"));
    feeText_ = new ui::Label(QString(), ui::TextRole::bodySmall);
    feeText_->setObjectName(QStringLiteral("balance_tx_fee_text"));
    feeText_->setWordWrap(true);
    feeText_->setTextFormat(Qt::PlainText);
    card->setContent(feeText_);
    column->addWidget(card);

    auto* listBody = new QWidget;
    rows_ = new QVBoxLayout(listBody);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    initialSkeleton_ = new app::shared_views::SkeletonRows(QStringLiteral("balance-tx-initial-skeleton"),
                                                           QStringLiteral("balance-tx-initial-skeleton-tile-"), 7, 12);
    rows_->addWidget(initialSkeleton_);
    // The list reports a row index; toggleRow() turns it into a key and ignores it outside
    // selection mode, so the callback can stay connected all the time.
    rowList_ = new TransactionRowList([this](int index) { toggleRow(index); });
    rowList_->setObjectName(QStringLiteral("balance_tx_rows"));
    rows_->addWidget(rowList_);
    moreSkeleton_ = new app::shared_views::SkeletonRows(QStringLiteral("balance-tx-load-more-skeleton"),
                                                        QStringLiteral("balance-tx-load-more-skeleton-tile-"), 1, 0);
    moreSkeleton_->setObjectName(QStringLiteral("balance-tx-load-more-skeleton"));
    moreSkeleton_->hide();
    rows_->addWidget(moreSkeleton_);
    // Takes up the spare height, so that a few rows stay at the top instead of spreading over the
    // area.
    rows_->addStretch(1);
    scroll_ = new ui::ScrollArea;
    scroll_->setObjectName(QStringLiteral("balance_tx_list"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(listBody);
    column->addWidget(scroll_, 1);

    // Under the list in selection mode: the count and the two buttons.
    selectionBar_ = new QWidget;
    selectionBar_->setObjectName(QStringLiteral("balance_tx_selection_bar"));
    auto* bar = new QHBoxLayout(selectionBar_);
    bar->setContentsMargins(0, 8, 0, 0);
    selectedCount_ = new ui::Label(QString(), ui::TextRole::bodyMedium);
    selectedCount_->setObjectName(QStringLiteral("balance_tx_selected_count"));
    bar->addWidget(selectedCount_, 1);
    barCancel_ = new ui::Button(QStringLiteral("取消"), ui::ButtonVariant::outline);
    barCancel_->setObjectName(QStringLiteral("balance_tx_bar_cancel"));
    bar->addWidget(barCancel_);
    exportCsv_ = new BusyButton(QStringLiteral("导出 CSV"), ui::ButtonVariant::primary);
    exportCsv_->setObjectName(QStringLiteral("balance_tx_export_csv"));
    bar->addWidget(exportCsv_);
    selectionBar_->hide();
    column->addWidget(selectionBar_);
    scaffold->setContent(content);
    outer->addWidget(scaffold);

    connect(export_, &QAbstractButton::clicked, this,
            [this] { platform::async::startDetached(askHowToExport(), QStringLiteral("BalanceTransactionPage.export")); });
    connect(cancelSelection_, &QAbstractButton::clicked, this, [this] { leaveSelectionMode(); });
    connect(barCancel_, &QAbstractButton::clicked, this, [this] { leaveSelectionMode(); });
    connect(selectAll_, &QAbstractButton::clicked, this, [this] { toggleAll(); });
    connect(exportCsv_, &QAbstractButton::clicked, this, [this] {
        platform::async::startDetached(exportSelected(), QStringLiteral("BalanceTransactionPage.exportSelected"));
    });

    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrolled(); });
    // New rows change the range without moving the bar's value, so valueChanged alone would miss a
    // user who is still near the end after a page has arrived.
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { scrolled(); });
    // The new value is ignored here, because showFeeText() reads the provider again. That keeps a
    // single path for the first text and later updates.
    consumption_ = container_.listen(authorConsumptionProvider, [this](const auto&) { showFeeText(); });
    products_ = followPublishedSpectrumNames(container_, names_);
    showFeeText();
    showSelection();
    platform::async::startDetached(loadNextPage(), QStringLiteral("BalanceTransactionPage._loadNextPage"));
}

// Cancel closes with 0 and the real choices start at 1. An empty QVariant also converts to 0, so a
// dialog closed without an answer counts as cancel and neither branch below runs.
QCoro::Task<> BalanceTransactionPage::askHowToExport() {
    enum Choice { pick = 1, all = 2 };
    const QPointer<BalanceTransactionPage> self(this);
    const QVariant answer = co_await app::dialogs::showAppDialog(
        [] {
            auto* dialog = new ui::Dialog(QStringLiteral("导出交易记录"), QStringLiteral("请选择导出方式"));
            dialog->setObjectName(QStringLiteral("balance_tx_export_dialog"));
            dialog->addCloseAction(QStringLiteral("取消"), ui::ButtonVariant::outline, 0);
            dialog->addCloseAction(QStringLiteral("全量导出"), ui::ButtonVariant::secondary, int(all));
            dialog->addCloseAction(QStringLiteral("选择记录导出"), ui::ButtonVariant::primary, int(pick));
            return dialog;
        },
        this);
    if (!self) co_return;
    if (answer.toInt() == pick) enterSelectionMode();
    if (answer.toInt() == all) app::dialogs::WidgetPageContext(this).push(QStringLiteral("/balance-transaction-export"));
}

// Starts from an empty selection each time, so keys from an earlier round can't slip into the next
// export.
void BalanceTransactionPage::enterSelectionMode() {
    selecting_ = true;
    selected_.clear();
    showSelection();
}

// Refused while an export runs, which keeps the selection in place in case the save is cancelled
// or fails.
void BalanceTransactionPage::leaveSelectionMode() {
    if (exporting_) return;
    selecting_ = false;
    selected_.clear();
    showSelection();
}

// The key is stored rather than the index. The range check comes first because keyAt() is asked
// for that very row.
void BalanceTransactionPage::toggleRow(int index) {
    if (!selecting_ || index < 0 || index >= int(rowList_->size())) return;
    const auto key = rowList_->keyAt(std::size_t(index));
    // erase() returns the number of keys removed: 0 means the row was not selected, so it is
    // added; 1 means it was, and it is now deselected.
    if (!selected_.erase(key)) selected_.insert(key);
    showSelection();
}

// Comparing sizes is enough because selected_ takes its keys from loaded rows. With 12 of 40 rows
// selected a click selects all 40, and the next one clears them. If 20 more rows load in between,
// 40 of 60 is no longer everything, so the click adds the new ones.
void BalanceTransactionPage::toggleAll() {
    if (!selecting_) return;
    if (rowList_->size() > 0 && selected_.size() == rowList_->size()) {
        selected_.clear();
    } else {
        for (std::size_t i = 0; i < rowList_->size(); ++i) selected_.insert(rowList_->keyAt(i));
    }
    showSelection();
}

QCoro::Task<> BalanceTransactionPage::exportSelected() {
    if (exporting_) co_return;
    // The export button is disabled with nothing selected, so this toast answers a call that comes
    // in some other way.
    if (selected_.empty()) {
        app::dialogs::WidgetPageContext(this).toast(QStringLiteral("请选择要导出的记录"));
        co_return;
    }
    // Collected before the wait, in list order and not in the order of clicks. Later toggles or
    // newly loaded pages don't alter what is written.
    std::vector<models::Ptr<models::BalanceTransaction>> picked;
    const auto& all = pager_->transactions();
    // Both bounds are needed: the pager can already hold a page whose rows appendRows() has not
    // yet added, and an index must be valid on both sides.
    for (std::size_t i = 0; i < rowList_->size() && i < all.size(); ++i)
        if (selected_.count(rowList_->keyAt(i))) picked.push_back(all[i]);
    const QPointer<BalanceTransactionPage> self(this);
    exporting_ = true;
    showSelection();
    const bool written = co_await exportTransactionsCsv(this, QStringLiteral("交易记录"), std::move(picked), names_);
    if (!self) co_return;
    // Must come before leaveSelectionMode(), which returns without doing anything while exporting_
    // is set.
    exporting_ = false;
    // A written file ends selection mode. After a cancelled or failed save the selection stays,
    // and showSelection() unlocks the buttons for another try.
    if (written) {
        leaveSelectionMode();
    } else {
        showSelection();
    }
}

// Updates the check marks of all rows as well as the bar. appendRows() calls showSelectionBar()
// alone, since it passes the selection state along with the new rows.
void BalanceTransactionPage::showSelection() {
    rowList_->showChecks(selecting_, selected_);
    showSelectionBar();
}

void BalanceTransactionPage::showSelectionBar() {
    const std::size_t count = selected_.size();
    // Outside selection mode the plain title; inside it, "选择记录" with nothing picked and "选择记录（3）"
    // with three rows picked.
    header_->setTitle(!selecting_     ? QStringLiteral("交易记录")
                      : count == 0 ? QStringLiteral("选择记录")
                                   : QStringLiteral("选择记录（%1）").arg(count));
    back_->setVisible(!selecting_);
    cancelSelection_->setVisible(selecting_);
    export_->setVisible(!selecting_);
    // Export opens up after the first load, which is why appendRows() has to come through here
    // even when a page brings no rows.
    export_->setEnabled(pager_->loadedOnce());
    selectAll_->setVisible(selecting_);
    // The size test keeps an empty list, where 0 equals 0, from being labelled "取消全选".
    const bool everyRow = rowList_->size() > 0 && count == rowList_->size();
    selectAll_->setText(everyRow ? QStringLiteral("取消全选") : QStringLiteral("全选"));
    selectAll_->setEnabled(rowList_->size() > 0);
    selectionBar_->setVisible(selecting_);
    selectedCount_->setText(QStringLiteral("已选 %1 条").arg(count));
    barCancel_->setEnabled(!exporting_);
    exportCsv_->setBusy(exporting_);
    exportCsv_->setEnabled(!exporting_ && count > 0);
}

void BalanceTransactionPage::showFeeText() {
    const auto overview = container_.read(authorConsumptionProvider);
    std::optional<std::pair<std::int64_t, std::int64_t>> used;
    // Two checks: the provider may have no value yet, and the value it has may itself be empty.
    // Either way `used` stays unset and the usage sentence is left out.
    if (const auto* value = overview.valueOrNull(); value && *value)
        used = std::make_pair((*value)->monthlyFreePoolUsed(), (*value)->monthlyFreePoolLimit());
    feeText_->setText(transactionFeeCardText(used));
}

// The initial skeleton stands for a list that has not loaded yet, the single-tile one for a
// further page below existing rows. Since one needs an empty list and the other a filled one, they
// are not shown together.
void BalanceTransactionPage::showLoading() {
    initialSkeleton_->setVisible(!pager_->loadedOnce() && pager_->transactions().empty());
    moreSkeleton_->setVisible(pager_->isLoading() && !pager_->transactions().empty());
}

void BalanceTransactionPage::scrolled() {
    const auto* bar = scroll_->verticalScrollBar();
    // Showing the load-more skeleton can itself change the scroll range and bring control back
    // here, so a running load must be turned away. The first page is started by the constructor,
    // hence the loadedOnce() test.
    if (pager_->isLoading() || !pager_->hasMore() || !pager_->loadedOnce()) return;
    // Loads ahead, once the bar is within kLoadMoreSlack of its end, so the user need not reach
    // the very bottom.
    if (bar->value() >= bar->maximum() - kLoadMoreSlack)
        platform::async::startDetached(loadNextPage(), QStringLiteral("BalanceTransactionPage._loadNextPage"));
}

QCoro::Task<> BalanceTransactionPage::loadNextPage() {
    const QPointer<BalanceTransactionPage> self(this);
    const auto pager = pager_;
    if (pager->isLoading() || !pager->hasMore()) co_return;
    auto* client = container_.read(app::state::clientProvider);
    // Marks where the new rows begin: with 50 transactions loaded and 20 arriving, appendRows(50)
    // adds indexes 50 to 69 and leaves the existing rows alone.
    const std::size_t before = pager->transactions().size();
    // Starting and awaiting are separate steps, so that showLoading() runs in between and can show
    // the skeleton while the request is under way.
    auto load = pager->loadNextPage(*client);
    showLoading();
    try {
        co_await std::move(load);
    } catch (...) {
        // Without the page there is nowhere to put the toast, so the error is dropped. Otherwise
        // control goes on below, which brings the skeletons up to date after a failure too.
        if (self)
            app::dialogs::reportError(std::current_exception(), QStringLiteral("BalanceTransactionPage._loadNextPage"),
                                      app::dialogs::ErrorDisplayMode::toast, this);
    }
    if (!self) co_return;
    showLoading();
    appendRows(before);
}

// `from` is the first transaction without a row yet; passing a smaller number would show rows
// twice. The current mode and selection go along, so rows that arrive in selection mode get their
// check boxes at once.
void BalanceTransactionPage::appendRows(std::size_t from) {
    rowList_->append(pager_->transactions(), from, names_, selecting_, selected_);
    showSelectionBar();
    // The area does not grow its widget with the rows by itself.
    rows_->invalidate();
    // The layout caches its sizes, so it is invalidated first; otherwise the height could date
    // from before the new rows. The minimum height then extends the scroll range, which leads to
    // another scrolled() check through rangeChanged.
    scroll_->widget()->setMinimumHeight(rows_->minimumSize().height());
}

}  // namespace commerce::balance
