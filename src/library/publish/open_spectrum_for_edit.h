#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace platform::router {
class Router;
}

namespace library::publish {

class MindmapOpenLockChecker;

inline constexpr auto kLockConflictTitle = "无法编辑";
inline constexpr auto kLockConflictText = "检测到题谱在打开后未被关闭，目前题库仍处于锁定状态。";
inline constexpr auto kLockProgressText = "正在准备打开题谱，请稍候";

struct MindmapEditOpenOptions {
    // Replace the page stack with the editor instead of pushing it.
    bool goInsteadOfPush = false;
    // Runs once the lock is granted, before routing; needs `router`.
    std::function<void()> onGrantedBeforeRoute;
    // Runs right after the routing call.
    std::function<void()> onRouted;
    // The router to use; without it, the router of `context`'s page.
    platform::router::Router* router = nullptr;
};

// Touches the spectrum's edit lock under a fresh editor session id and, once
// granted, routes to the structure editor with that id in the route extra.
// A check slower than 500 ms shows a progress dialog until it ends; a lock
// held elsewhere shows the lock dialog; a failure a plain toast. An open of a
// spectrum whose attempt runs gets that attempt and nothing else (its own
// options are ignored), so a double click routes once. Fails only for
// `onGrantedBeforeRoute` without `router`, or when no router can be found.
[[nodiscard]] QCoro::Task<> navigateToMindmapEditGuarded(QWidget* context,
                                                         std::shared_ptr<MindmapOpenLockChecker> checker,
                                                         std::int64_t spectrumId, MindmapEditOpenOptions options = {});

// How many open attempts are running.
[[nodiscard]] int opensInFlight();

}  // namespace library::publish
