/*
 * Lays out the report centre from the page's own tile and two views that registered services
 * supply, with a short label in place of a view whose service is not set. Refreshing the user's
 * reports goes through one service with two callers: refreshMyReports() serves the pull-down and
 * the list's own request and passes errors on, while openGeneralReport() awaits the form first and
 * then refreshes quietly.
 */
#include "account/pages/report_center_page.h"

#include "account/pages/open_report_submit.h"
#include "account/pages/report_center_services.h"
#include "account/pages/section_title.h"
#include "account/pages/titled_page_column.h"
#include "app/shared_views/small_shared_views.h"
#include "platform/async/unawaited.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/tile_group.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace account::pages {

namespace {

// What the page shows where the community part has not registered its view.
QWidget* comesLater(const QString& what) {
    auto* label = new platform::ui::Label(what + QStringLiteral("将在后续版本提供"), platform::ui::TextRole::small,
                                          platform::ui::ColorRole::mutedForeground);
    label->setObjectName(QStringLiteral("report-center-comes-later"));
    return label;
}

}  // namespace

ReportCenterPage::ReportCenterPage(platform::state::Container& container, QWidget* parent)
    : PageScaffold(parent), container_(container) {
    // The column's refresh action is the same coroutine the list can request below, so both reload
    // the reports in one way.
    auto* column = titledPageColumn(*this, QStringLiteral("举报中心"), [this] { return refreshMyReports(); });

    column->addWidget(new SectionTitle(QStringLiteral("发起举报")));
    auto* group = new platform::ui::TileGroup;
    general_ = new platform::ui::ListTile(QStringLiteral("举报不良信息"), QStringLiteral("举报违法违规或危害未成年人的内容"));
    general_->setLeading(new platform::ui::IconView(QStringLiteral("report"), 20));
    general_->setTrailing(new platform::ui::IconView(platform::ui::icons::chevronRight, 20));
    general_->setClickable(true);
    connect(general_, &platform::ui::ListTile::clicked, this,
            [this] { platform::async::startDetached(openGeneralReport(), QStringLiteral("openGeneralReport")); });
    group->addCustomTile(general_);
    column->addWidget(group);

    const auto& services = reportCenterServices();
    // The column's own spacing already separates neighbouring widgets, so only the rest is added:
    // with a spacing of 8, 16 more make a gap of 24.
    column->addSpacing(24 - column->spacing());
    column->addWidget(new SectionTitle(QStringLiteral("我的举报记录")));
    // The list view keeps the callback and may call it late; the guard turns a call after the
    // page's end into nothing.
    const QPointer<ReportCenterPage> self(this);
    column->addWidget(services.myReportsList
                          ? services.myReportsList(container_,
                                                   [self] {
                                                       if (self)
                                                           platform::async::startDetached(self->refreshMyReports(),
                                                                                          QStringLiteral("refreshMyReports"));
                                                   })
                          : comesLater(QStringLiteral("举报记录")));
    column->addSpacing(24 - column->spacing());
    column->addWidget(new SectionTitle(QStringLiteral("举报渠道公示")));
    column->addWidget(services.reportChannelsNotice ? services.reportChannelsNotice(container_)
                                                    : comesLater(QStringLiteral("举报渠道公示")));
    column->addSpacing(24);
    column->addStretch();
}

// Without a registered service it completes at once. Otherwise it passes this page to the service
// and lets an exception reach whoever awaits it.
QCoro::Task<> ReportCenterPage::refreshMyReports() {
    const auto& refresh = reportCenterServices().refreshMyReports;
    if (!refresh) co_return;
    co_await refresh(container_, this);
}

QCoro::Task<> ReportCenterPage::openGeneralReport() {
    const QPointer<ReportCenterPage> self(this);
    co_await openReportSubmit(this, app::router::UgcReportTarget::general());
    // The form can stay open for long and the page may be destroyed meanwhile. This test has to
    // come before container_ is used, since a resumed coroutine would otherwise read a member of a
    // dead object.
    if (!self) co_return;
    const auto& refresh = reportCenterServices().refreshMyReports;
    if (!refresh) co_return;
    // A failed refresh after the form shows nothing here.
    try {
        // Null is passed where refreshMyReports() gives the page, and the exception ends here,
        // because the user did not ask for this refresh.
        co_await refresh(container_, nullptr);
    } catch (...) {
    }
}

}  // namespace account::pages
