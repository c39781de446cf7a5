// The "消息" tab's rows: appending page 51 to 1,000 shown notifications
// beside building 20 rows from nothing, both laid out in a window of the
// social page's size (the target: within 3x, as rows already shown are not
// made again).
#include "community/notification_list_view.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "protocol/models/records_fwd.h"
#include "protocol/models/social.h"
#include "protocol/uuid.h"

#include "../common/median_ms.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

namespace models = protocol::models;
using community::NotificationListView;

constexpr int kPage = 20;

const QDateTime& now() {
    static const QDateTime at = QDateTime::fromString(QStringLiteral("2026-03-07T12:00:00Z"), Qt::ISODate);
    return at;
}

std::vector<NotificationListView::Notification> notifications(int count) {
    static const auto recipient = protocol::Uuid::v4();
    std::vector<NotificationListView::Notification> list;
    for (int i = 0; i < count; ++i)
        list.push_back(models::AppNotification::create(
            {.id = i + 1,
             .recipientId = recipient,
             .type = i % 2 ? models::NotificationType::friendRequest : models::NotificationType::becomeFriends,
             .title = QStringLiteral("新的好友请求 %1").arg(i),
             .body = QStringLiteral("读者%1：想和您交流力学题谱").arg(i),
             .read = i % 3 != 0,
             .createdAt = protocol::Timestamp::fromDateTime(now().addSecs(-600LL * (i + 1)))}));
    return list;
}

// The list in a scroll area in a themed window of the social page's size,
// shown, as the page holds it.
struct Window {
    Window() : scope(platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::light)) {
        view = new NotificationListView({.tap = [](const auto&) {}, .swiped = [](const auto&) {}, .openFriendRequests = [] {}});
        auto* area = new platform::ui::ScrollArea;
        area->setWidget(view);
        scope.setChild(area);
        scope.resize(480, 860);
        scope.show();
        settle();
    }
    // What the event loop would do before the next frame: every posted
    // event (layout requests, the queued shows of added widgets), then the
    // deferred deletes.
    static void settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    platform::ui::ThemeScope scope;
    NotificationListView* view;
};

void AppendPageAgainstTwentyRows(benchmark::State& state) {
    // The list after a load-more keeps the records it had and adds a page.
    const auto shown = notifications(1000);
    auto appended = shown;
    const auto more = notifications(1000 + kPage);
    appended.insert(appended.end(), more.end() - kPage, more.end());
    const auto twenty = notifications(kPage);
    Window long_;
    double buildMs = 0;
    double appendMs = 0;
    double setMs = 0;
    for (auto _ : state) {
        buildMs = bench_support::medianMs(15, [&] {
            Window fresh;
            fresh.view->setNotifications(twenty, NotificationListView::Footer::more, now());
            Window::settle();
        });
        // Only the append is timed: going back to the 1,000 rows (and
        // deleting the page's rows) is the set-up of each run.
        appendMs = bench_support::medianMs(
            15,
            [&] {
                long_.view->setNotifications(shown, NotificationListView::Footer::more, now());
                Window::settle();
            },
            [&] {
                QElapsedTimer timer;
                timer.start();
                long_.view->setNotifications(appended, NotificationListView::Footer::more, now());
                setMs = timer.nsecsElapsed() / 1e6;
                Window::settle();
            });
    }
    state.counters["build_20_ms"] = buildMs;
    state.counters["append_page_51_ms"] = appendMs;
    state.counters["ratio"] = appendMs / buildMs;
    state.counters["set_ms"] = setMs;
}

BENCHMARK(AppendPageAgainstTwentyRows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    protocol::models::installRecords();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
