#pragma once

// Runs a task to its end in a nested event loop and gives its result, or
// rethrows its failure (QCoro 0.8's waitFor never returns for a task that
// fails after it suspended), giving up after a bounded real wait. The
// storage tests wrote it first; the RPC tests use the same one.
#include "platform/storage/await_task.h"

namespace testing_support {

using storage_test::awaitTask;

}  // namespace testing_support
