/*
 * Loads the full transaction history and hands it to the CSV export, with the whole page driven by
 * a few fields. loadAll() and exportAll() change loading_, exporting_, error_ and transactions_,
 * then call show(), which derives the visibility, text and enabled state of the widgets from them.
 * Both are coroutines started detached from button clicks, so they guard against a second start
 * with their flag and check a QPointer after each wait before touching the page. A load starts as
 * soon as the page is built.
 */
#include "commerce/balance/views/balance_transaction_export_page.h"

#include "app/dialogs/page_context.h"
#include "app/dialogs/report_error.h"
#include "app/errors/to_app_error.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "app/state/client_provider.h"
#include "commerce/balance/transactions_csv_export.h"
#include "commerce/balance/views/busy_button.h"
#include "commerce/balance/views/published_spectrum_names.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/page_scaffold.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace commerce::balance {

namespace ui = platform::ui;

namespace {

// Plain text format matters for the error message in particular: text that looks like markup is
// shown literally instead of being interpreted.
ui::Label* wrappedLabel(const QString& text, ui::TextRole role, const char* name) {
    auto* label = new ui::Label(text, role);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

// Builds two alternative blocks, loaded_ and failed_, in the same column; show() makes exactly one
// of them visible. All widgets must exist before the first show() at the end, because it touches
// nearly all of them without null checks.
BalanceTransactionExportPage::BalanceTransactionExportPage(platform::state::Container& container, QWidget* parent)
    : Themed<QWidget>(parent), container_(container) {
    setObjectName(QStringLiteral("balance_transaction_export_page"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scaffold = new ui::PageScaffold;
    auto* header = new ui::PageHeader(QStringLiteral("交易记录导出"));
    header->addLeading(new app::shared_views::AppBackButton);
    scaffold->setHeader(header);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    loaded_ = new QWidget;
    auto* loadedColumn = new QVBoxLayout(loaded_);
    loadedColumn->setContentsMargins(0, 0, 0, 0);
    loadedColumn->setSpacing(12);
    loadedColumn->addWidget(wrappedLabel(QStringLiteral("全量导出会一次性拉取所有交易记录，记录较多时可能需要等待。"),
                                         ui::TextRole::bodyMedium, "balance_tx_export_intro"));
    skeleton_ = new app::shared_views::SkeletonRows(QStringLiteral("balance-tx-export-initial-skeleton"),
                                                    QStringLiteral("balance-tx-export-initial-skeleton-tile-"), 3, 12);
    loadedColumn->addWidget(skeleton_);
    count_ = wrappedLabel(QString(), ui::TextRole::titleMedium, "balance_tx_export_count");
    loadedColumn->addWidget(count_);
    refreshing_ = wrappedLabel(QStringLiteral("正在刷新记录..."), ui::TextRole::bodySmall, "balance_tx_export_refreshing");
    refreshing_->setColorRole(ui::ColorRole::mutedForeground);
    loadedColumn->addWidget(refreshing_);
    auto* buttons = new QHBoxLayout;
    reload_ = new ui::Button(QStringLiteral("重新获取"), ui::ButtonVariant::outline);
    reload_->setObjectName(QStringLiteral("balance_tx_export_reload"));
    buttons->addWidget(reload_);
    exportAll_ = new BusyButton(QStringLiteral("导出全部 CSV"), ui::ButtonVariant::primary);
    exportAll_->setObjectName(QStringLiteral("balance_tx_export_all"));
    buttons->addWidget(exportAll_);
    buttons->addStretch(1);
    loadedColumn->addLayout(buttons);
    note_ = wrappedLabel(QStringLiteral("导出内容包含：交易类型、金额、余额、时间、备注、题谱信息。"), ui::TextRole::bodySmall,
                         "balance_tx_export_note");
    note_->setColorRole(ui::ColorRole::mutedForeground);
    loadedColumn->addWidget(note_);
    column->addWidget(loaded_);

    failed_ = new QWidget;
    auto* failedColumn = new QVBoxLayout(failed_);
    failedColumn->setContentsMargins(0, 0, 0, 0);
    failedColumn->setSpacing(8);
    failedColumn->addWidget(wrappedLabel(QStringLiteral("加载失败，请稍后重试"), ui::TextRole::titleMedium,
                                         "balance_tx_export_failed"));
    errorText_ = wrappedLabel(QString(), ui::TextRole::bodySmall, "balance_tx_export_error");
    errorText_->setColorRole(ui::ColorRole::destructive);
    errorText_->setMaxLines(6);
    failedColumn->addWidget(errorText_);
    retry_ = new ui::Button(QStringLiteral("重新获取"), ui::ButtonVariant::outline);
    retry_->setObjectName(QStringLiteral("balance_tx_export_retry"));
    failedColumn->addWidget(retry_, 0, Qt::AlignLeft);
    column->addWidget(failed_);
    column->addStretch(1);
    scaffold->setContent(content);
    outer->addWidget(scaffold);

    // Shared by "重新获取" in both blocks and by the first load below. A click during a running load
    // does nothing, as loadAll() returns at once.
    const auto reload = [this] {
        platform::async::startDetached(loadAll(), QStringLiteral("BalanceTransactionExportPage._loadAll"));
    };
    connect(reload_, &QAbstractButton::clicked, this, reload);
    connect(retry_, &QAbstractButton::clicked, this, reload);
    connect(exportAll_, &QAbstractButton::clicked, this, [this] {
        platform::async::startDetached(exportAll(), QStringLiteral("BalanceTransactionExportPage.exportAll"));
    });
    // The names come in separately from the rows and are needed just when exporting, so no widget
    // is updated when they change.
    products_ = followPublishedSpectrumNames(container_, names_);
    show();
    reload();
}

// The rows of an earlier load stay in transactions_ while a new one runs and are replaced only on
// success. Clearing error_ first brings the loaded block back, so a retry after a failed refresh
// shows the old count with the refreshing line.
QCoro::Task<> BalanceTransactionExportPage::loadAll() {
    if (loading_) co_return;
    const QPointer<BalanceTransactionExportPage> self(this);
    loading_ = true;
    error_.reset();
    show();
    auto* client = container_.read(app::state::clientProvider);
    try {
        auto all = co_await client->user().getAllBalanceTransactions();
        // The page may be closed during the request. The result therefore goes into a local first,
        // and the member is written after this check.
        if (!self) co_return;
        transactions_ = std::move(all);
    } catch (...) {
        if (!self) co_return;
        // Reported silently because the page shows the message itself, in the failed block.
        app::dialogs::reportError(std::current_exception(), QStringLiteral("BalanceTransactionExportPage._loadAll"),
                                  app::dialogs::ErrorDisplayMode::silent, this);
        error_ = app::errors::toAppError(std::current_exception())->userMessage();
    }
    // Success and failure both come through here; without it the guard at the top would turn away
    // every later load.
    loading_ = false;
    show();
}

QCoro::Task<> BalanceTransactionExportPage::exportAll() {
    if (exporting_) co_return;
    // show() disables the button while there are no rows, so this covers a direct call of
    // exportAll().
    if (transactions_.empty()) {
        app::dialogs::WidgetPageContext(this).toast(QStringLiteral("暂无可导出的记录"));
        co_return;
    }
    const QPointer<BalanceTransactionExportPage> self(this);
    // The export takes the rows and the names by value. A reload that finishes while the save
    // dialog is open replaces transactions_ without changing the file being written.
    exporting_ = true;
    show();
    (void)co_await exportTransactionsCsv(this, QStringLiteral("交易记录_全量"), transactions_, names_);
    if (!self) co_return;
    exporting_ = false;
    show();
}

// Hides QWidget::show() inside this class: it brings the parts in line with the fields and does
// not make the page itself visible. Call it after each change of loading_, exporting_, error_ or
// transactions_.
void BalanceTransactionExportPage::show() {
    // An error hides the loaded block even when older rows are still held; they reappear once a
    // retry clears error_.
    failed_->setVisible(error_.has_value());
    loaded_->setVisible(!error_);
    if (error_) errorText_->setText(*error_);
    const bool empty = transactions_.empty();
    skeleton_->setVisible(loading_ && empty);
    // False just during a load with no rows to show, when the skeleton stands in for the rest.
    // Loading with 200 rows held gives "已加载 200 条记录", the refreshing line and a disabled reload
    // button; an empty history gives a count of 0, no note and a disabled export.
    const bool counted = !(loading_ && empty);
    count_->setVisible(counted);
    count_->setText(QStringLiteral("已加载 %1 条记录").arg(transactions_.size()));
    refreshing_->setVisible(counted && loading_);
    reload_->setVisible(counted);
    reload_->setEnabled(!loading_);
    exportAll_->setVisible(counted);
    exportAll_->setBusy(exporting_);
    // Not tied to loading_: rows from an earlier load can be exported while a refresh is running.
    exportAll_->setEnabled(!exporting_ && !empty);
    note_->setVisible(counted && !empty);
}

}  // namespace commerce::balance
