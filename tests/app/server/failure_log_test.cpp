#include "app/errors/log_app_error.h"
#include "app/server/failure_log.h"
#include "platform/core/failure.h"
#include "platform/rpc/rpc_exception.h"
#include "support/server/captured_log.h"

#include <gtest/gtest.h>

namespace {

using app::server::logFailureWithTrace;

// A failure thrown once, so that it carries the stack of its throw.
template <class Failure>
std::exception_ptr thrown(Failure failure) {
    try {
        throw failure;
    } catch (...) {
        return std::current_exception();
    }
}

// The auth classes' failure lines: an expected failure (no answer, a status
// refusal) is one line; a program fault keeps its frames, and the switch
// brings them back for every failure.
TEST(FailureLog, OnlyUnexpectedFailuresPrintTheirStack) {
    using platform::rpc::RpcException;
    struct Case {
        const char* name;
        std::exception_ptr error;
        bool switchOn;
        bool traced;
    };
    const Case cases[] = {
        {"no answer", thrown(RpcException::forCall(platform::rpc::kNoAnswerStatus, "user", "findSelf")), false, false},
        {"refused", thrown(RpcException::forCall(403, "user", "findSelf")), false, false},
        {"fault", thrown(platform::StateError(QStringLiteral("broke"))), false, true},
        {"no answer, switch on", thrown(RpcException::forCall(platform::rpc::kNoAnswerStatus, "user", "findSelf")), true,
         true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.switchOn) qputenv(app::errors::kStackTraceSwitch, "1");
        testing_support::CapturedLog log;
        logFailureWithTrace(QStringLiteral("[AuthCacheGuard] guard task failed: "), row.error);
        qunsetenv(app::errors::kStackTraceSwitch);
        ASSERT_FALSE(log.lines().isEmpty());
        EXPECT_TRUE(log.lines().front().startsWith(QStringLiteral("[AuthCacheGuard] guard task failed: ")));
        EXPECT_EQ(log.lines().size() > 1, row.traced) << log.text().toStdString();
    }
}

}  // namespace
