#pragma once

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

// What every fuzz target shares: a log that stays quiet (a line per input
// would cost more than the input), and the one way to report a broken
// invariant.
namespace fuzzing {

inline void silenceLog() {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

[[noreturn]] inline void broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

inline void check(bool condition, const char* what) {
    if (!condition) broken(what);
}

}  // namespace fuzzing
