#pragma once

#include <qcoro/qcorotask.h>

#include <functional>
#include <utility>

namespace editor {

// Where the cache's file work runs (reading and decoding a file, encoding
// and writing one). It touches immutable records only, so it may leave the
// UI thread; every cache read and write passes through this one function,
// which is the place to hand it to the program's off-thread helper. Until
// that helper exists the work runs here, on the calling thread.
template <class T>
[[nodiscard]] QCoro::Task<T> runCacheFileWork(std::function<T()> work) {
    co_return work();
}

}  // namespace editor
