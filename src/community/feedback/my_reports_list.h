#pragma once

#include "community/feedback/ugc_reports.h"
#include "platform/ui/themed.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace community::feedback {

// A report's submission time in local time: "yyyy/MM/dd HH:mm".
[[nodiscard]] QString formatReportTime(const QDateTime& time);

// The report centre's list of the user's reports, by the state of
// `myUgcReportsProvider`: six skeleton rows, the failure with "重试", the
// empty notice, or one row per report that opens its details.
class MyReportsList : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    MyReportsList(platform::state::Container& container, std::function<void()> onRetry, QWidget* parent = nullptr);

private:
    void update();
    void show(QWidget* content);

    platform::state::Container& container_;
    std::function<void()> onRetry_;
    platform::state::ProviderWatcher* watcher_;
    QWidget* content_ = nullptr;
};

// "举报详情" of one report, over `context`.
QCoro::Task<> showReportDetailsDialog(QWidget* context, models::Ptr<models::UgcContentReport> report);

}  // namespace community::feedback
