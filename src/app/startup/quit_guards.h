#pragma once

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

namespace app::startup {

// Work that must run before the program closes its window, such as saving
// an open editor's unsaved edits. The root window's first close runs every
// registered guard (together, 5 s at most on the async clock), then closes.
using QuitGuard = std::function<QCoro::Task<>()>;

inline constexpr std::chrono::milliseconds kQuitGuardLimit{5000};

// The id for removeQuitGuard.
int addQuitGuard(QuitGuard guard);
void removeQuitGuard(int id);

// Runs the guards registered now; a failure is reported, and a guard still
// running at the limit is left behind.
[[nodiscard]] QCoro::Task<> runQuitGuards(std::chrono::milliseconds limit = kQuitGuardLimit);

// Holds back the first close of every top-level window until the guards ran.
void installQuitGuards();

}  // namespace app::startup
