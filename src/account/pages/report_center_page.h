#pragma once

#include "platform/ui/page_scaffold.h"

#include <qcoro/qcorotask.h>

namespace platform::state {
class Container;
}
namespace platform::ui {
class ListTile;
}

namespace account::pages {

// "/report", "举报中心": starting a general report, the user's own reports
// and the public notice of the reporting channels.
class ReportCenterPage : public platform::ui::PageScaffold {
    Q_OBJECT

public:
    explicit ReportCenterPage(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::ListTile* generalReportTile() const { return general_; }

    // The pull-down refresh of the page.
    QCoro::Task<> refreshMyReports();

private:
    QCoro::Task<> openGeneralReport();

    platform::state::Container& container_;
    platform::ui::ListTile* general_;
};

}  // namespace account::pages
