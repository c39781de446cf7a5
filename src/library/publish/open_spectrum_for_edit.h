#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>

class QWidget;

namespace platform::state {
class Container;
}

namespace library::publish {

// "/mindmap/" and the decimal spectrum id.
[[nodiscard]] QString mindmapRoutePath(std::int64_t spectrumId);

inline constexpr auto kLockConflictTitle = "无法编辑";
inline constexpr auto kLockConflictText = "检测到题谱在打开后未被关闭，目前题库仍处于锁定状态。";

// Touches the spectrum's edit lock under a new editor session id and, once
// granted, pushes the editor's route with that id in its extra. A lock held
// elsewhere shows the lock dialog; a failure a toast. Opens of a spectrum
// whose attempt runs share it, so a double click routes once.
void navigateToMindmapEditGuarded(QWidget* context, platform::state::Container& container, std::int64_t spectrumId);

// How many open attempts are running (for tests and the page going away).
[[nodiscard]] int opensInFlight();

}  // namespace library::publish
