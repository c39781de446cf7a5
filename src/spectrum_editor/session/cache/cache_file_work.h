#pragma once

#include "platform/async/off_thread.h"

#include <QDebug>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <utility>

namespace editor {

// What a piece of the cache's file work gives back: its value, and the log
// lines it wants written. The lines are written on the UI thread after the
// work, because the log handlers (and the tests' captured log) are not made
// for a worker thread.
template <class T>
struct CacheFileOutcome {
    T value{};
    QStringList logLines;
};

// Where the cache's file work runs (reading and decoding a file, encoding
// and writing one): a worker thread, so that a 5,000-node spectrum never
// holds the window. The work touches only what it owns (paths, encoded
// bytes, immutable records held by shared pointer); every decision stays
// on the UI thread. The caller's per-spectrum queue is held across the
// await, so the order of one spectrum's reads and writes is unchanged.
template <class T, class Work>
[[nodiscard]] QCoro::Task<T> runCacheFileWork(Work work) {
    CacheFileOutcome<T> outcome = co_await platform::async::runOffThread(std::move(work));
    for (const auto& line : std::as_const(outcome.logLines)) qDebug().noquote() << line;
    co_return std::move(outcome.value);
}

}  // namespace editor
