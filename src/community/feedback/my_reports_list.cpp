/*
 * Shows the user's reports as one replaceable content widget and opens a dialog with the details
 * of a chosen row. A `ProviderWatcher` calls `update()`, which reads `myUgcReportsProvider`,
 * builds the widget that fits its state and hands it to `show()`, which retires the previous one.
 * Rows are built afresh on each update, so nothing may rely on a tile outliving a state change.
 * Retrying is left to the callback given to the constructor.
 */
#include "community/feedback/my_reports_list.h"

#include "app/dialogs/show_app_dialog.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/help_topic_body.h"
#include "app/shared_views/small_shared_views.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/alert.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/tile_group.h"

#include <QVBoxLayout>

namespace community::feedback {

namespace {

using app::shared_views::SkeletonLine;

// The leading icon of the report centre's entry.
constexpr auto kReportIcon = "report";

// Built from the same group and tile classes as the loaded list, with a leading icon, title and
// subtitle placeholder in each row, so the layout keeps its shape when the real rows take over.
QWidget* skeletonRows() {
    auto* group = new platform::ui::TileGroup;
    group->setObjectName(QStringLiteral("report-record-skeleton"));
    for (int i = 0; i < 6; ++i) {
        auto* tile = new platform::ui::ListTile;
        tile->setObjectName(QStringLiteral("report-record-skeleton-tile-%1").arg(i));
        tile->setLeading(new SkeletonLine(20, 20));
        auto* title = new QWidget;
        auto* titleRow = new QHBoxLayout(title);
        titleRow->setContentsMargins(0, 0, 0, 0);
        titleRow->addWidget(new SkeletonLine(120, 14));
        titleRow->addStretch(1);
        tile->setTitleWidget(title);
        auto* subtitle = new QWidget;
        auto* subtitleRow = new QHBoxLayout(subtitle);
        subtitleRow->setContentsMargins(0, 0, 0, 0);
        subtitleRow->addWidget(new SkeletonLine(220, 12));
        subtitleRow->addStretch(1);
        tile->setSubtitleWidget(subtitle);
        // A placeholder has no report behind it, so the row must not respond to input.
        tile->setEnabled(false);
        group->addCustomTile(tile);
    }
    return group;
}

QWidget* failure(const std::function<void()>& onRetry) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new platform::ui::Alert(QStringLiteral("加载失败"), QStringLiteral("暂时无法加载举报记录，请稍后重试。"),
                                              platform::ui::AlertVariant::destructive));
    auto* retry = new platform::ui::Button(QStringLiteral("重试"), platform::ui::ButtonVariant::secondary);
    retry->setObjectName(QStringLiteral("report-record-retry"));
    // The handler keeps its own copy of the callback, because the reference parameter need not
    // outlive this function. With `box` as the context object, the connection ends when the box is
    // destroyed.
    QObject::connect(retry, &QAbstractButton::clicked, box, [onRetry] {
        if (onRetry) onRetry();
    });
    column->addWidget(retry, 0, Qt::AlignLeft);
    return box;
}

QWidget* reportSubtitle(const models::UgcContentReport& report) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* line = new app::shared_views::WrapRow(8);
    line->addWidget(new app::shared_views::StatusBadge(ugcReportStatusLabel(report.status()),
                                                      platform::ui::BadgeVariant::secondary, std::nullopt, 600));
    line->addWidget(new platform::ui::Label(formatReportTime(report.createdAt().toDateTime()),
                                            platform::ui::TextRole::bodySmall, platform::ui::ColorRole::mutedForeground));
    column->addWidget(line);
    // A missing title, an empty one and one of spaces only are treated alike: the target line is
    // left out, so the row has just the status and the time.
    const QString title = report.targetDisplayTitle().value_or(QString()).trimmed();
    if (!title.isEmpty()) {
        auto* target = new platform::ui::Label(title, platform::ui::TextRole::bodySmall,
                                               platform::ui::ColorRole::mutedForeground);
        target->setObjectName(QStringLiteral("report-record-target"));
        target->setMaxLines(1);
        column->addWidget(target);
    }
    return box;
}

QWidget* detailLine(const QString& label, const QString& value) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new platform::ui::Label(label, platform::ui::TextRole::bodySmall,
                                              platform::ui::ColorRole::mutedForeground));
    auto* text = new platform::ui::Label(value, platform::ui::TextRole::bodyMedium);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(text);
    return box;
}

// Absent, empty and blank text all give the fallback; other text comes back trimmed. For example,
// "  abc " gives "abc", while "   " gives the fallback.
QString orFallback(const std::optional<QString>& text, const QString& fallback) {
    const QString trimmed = text.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

}  // namespace

// The conversion can change the date as well as the hour: 18:30 UTC on 1 May 2030 reads
// "2030/05/02 02:30" in a zone eight hours ahead.
QString formatReportTime(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

// The report is taken by value because the coroutine suspends while the dialog is shown; the
// pointer in its frame, and the copy in the builder lambda, do not depend on the list that
// supplied it. A null report ends the task without a dialog.
QCoro::Task<> showReportDetailsDialog(QWidget* context, models::Ptr<models::UgcContentReport> report) {
    if (!report) co_return;
    co_await app::dialogs::showAppDialog(
        [report] {
            auto* dialog = new platform::ui::Dialog(QStringLiteral("举报详情"));
            dialog->setObjectName(QStringLiteral("report-details-dialog"));
            auto* body = new QWidget;
            auto* column = new QVBoxLayout(body);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(12);
            column->addWidget(detailLine(QStringLiteral("举报原因"), ugcReportReasonLabel(report->reason())));
            column->addWidget(
                detailLine(QStringLiteral("举报对象"), orFallback(report->targetDisplayTitle(), QStringLiteral("无具体对象"))));
            column->addWidget(detailLine(QStringLiteral("处理状态"), ugcReportStatusLabel(report->status())));
            column->addWidget(detailLine(QStringLiteral("提交时间"), formatReportTime(report->createdAt().toDateTime())));
            column->addWidget(detailLine(QStringLiteral("补充说明"), orFallback(report->detail(), QStringLiteral("无"))));
            dialog->setBody(body);
            dialog->addCloseAction(QStringLiteral("关闭"), platform::ui::ButtonVariant::primary);
            return dialog;
        },
        context);
}

MyReportsList::MyReportsList(platform::state::Container& container, std::function<void()> onRetry, QWidget* parent)
    : Themed(parent), container_(container), onRetry_(std::move(onRetry)) {
    setObjectName(QStringLiteral("my-reports-list"));
    // The layout has to exist before the first `update()`, since `show()` adds the content through
    // `layout()`.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    // Asked for only after `watcher_` is assigned, because `update()` reads the provider through
    // that member.
    watcher_->refresh();
}

// Replaces the content and takes ownership of the new widget through the layout. The old widget is
// hidden at once, as `deleteLater()` leaves it alive until the event loop runs and both would
// otherwise share the column. Deferred deletion also matters when the change begins in a click
// inside the old content, such as the retry button: its signal handler can finish before the
// button is destroyed.
void MyReportsList::show(QWidget* content) {
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = content;
    layout()->addWidget(content_);
}

void MyReportsList::update() {
    const auto reports = watcher_->watch(myUgcReportsProvider);
    // The failure view needs all three conditions. An error that still carries a value keeps the
    // rows on screen, and an error being loaded again without a value falls through to the
    // skeleton, so pressing retry can give visible feedback.
    if (reports.hasError() && !reports.isLoading() && !reports.hasValue()) {
        show(failure(onRetry_));
        return;
    }
    if (!reports.hasValue()) {
        show(skeletonRows());
        return;
    }
    // `list` refers into the local `reports`, which must therefore stay in scope until the rows
    // are built.
    const auto& list = reports.value();
    if (list.empty()) {
        auto* empty = new platform::ui::Label(QStringLiteral("暂无举报记录"), platform::ui::TextRole::bodyMedium,
                                              platform::ui::ColorRole::mutedForeground);
        empty->setObjectName(QStringLiteral("report-record-empty"));
        empty->setAlignment(Qt::AlignCenter);
        show(empty);
        return;
    }
    auto* group = new platform::ui::TileGroup;
    group->setObjectName(QStringLiteral("report-record-list"));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& report = list[i];
        // Null entries get no row, but the object names keep the list positions: with a null at
        // index 1 of three, the tiles are numbered 0 and 2.
        if (!report) continue;
        auto* tile = new platform::ui::ListTile(ugcReportReasonLabel(report->reason()));
        tile->setObjectName(QStringLiteral("report-record-tile-%1").arg(i));
        tile->setLeading(new platform::ui::IconView(QString::fromLatin1(kReportIcon), 20));
        tile->setSubtitleWidget(reportSubtitle(*report));
        tile->setClickable(true);
        // The handler holds its own pointer to the report, so it does not depend on the vector
        // being iterated here. The dialog is opened over the list and not over the tile, because a
        // state change during the dialog deletes the tile.
        connect(tile, &platform::ui::ListTile::clicked, this, [this, report] {
            platform::async::startDetached(showReportDetailsDialog(this, report), QStringLiteral("showReportDetails"));
        });
        group->addCustomTile(tile);
    }
    show(group);
}

}  // namespace community::feedback
