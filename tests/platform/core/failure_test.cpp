/*
 * Checks how errors thrown in the platform layer turn into text, a kind name and a stack trace.
 * The errors travel as std::exception_ptr, so a test reads them through describeException and
 * stackTraceOf, or rethrows them to reach the Failure itself.
 */
#include "platform/core/failure.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
[[noreturn]] void throwDeep() { throw StateError(QStringLiteral("nothing here")); }
}  // namespace

TEST(Failure, TextFormsOfTheCommonKinds) {
    struct Case { std::exception_ptr error; const char* text; const char* kind; };
    const Case cases[] = {
        {std::make_exception_ptr(StateError("x")), "Bad state: x", "StateError"},
        {std::make_exception_ptr(ArgumentError("y")), "Invalid argument(s): y", "ArgumentError"},
        {std::make_exception_ptr(TimeoutError("")), "TimeoutException", "TimeoutException"},
        {std::make_exception_ptr(UnimplementedError("z")), "UnimplementedError: z", "UnimplementedError"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describeException(c.error), QString::fromUtf8(c.text));
        // Rethrowing is the way to reach the object behind an exception_ptr. An empty message
        // drops the colon: TimeoutError("") reads as plain "TimeoutException".
        try { std::rethrow_exception(c.error); } catch (const Failure& f) {
            EXPECT_EQ(f.kind(), QString::fromUtf8(c.kind));
            EXPECT_STREQ(f.what(), c.text);
        }
    }
}

TEST(Failure, CapturesTheStackWhereItWasThrown) {
    try {
        throwDeep();
    } catch (const Failure& f) {
        EXPECT_FALSE(f.stackTrace().isEmpty());
        EXPECT_TRUE(f.stackTrace().toString().contains(QStringLiteral("#0 ")));
        // Inside the handler, current_exception is the same failure, so both routes must find a
        // trace.
        EXPECT_FALSE(stackTraceOf(std::current_exception()).isEmpty());
    }
}

TEST(Failure, ForeignExceptionsAreDescribedWithoutATrace) {
    const auto error = std::make_exception_ptr(std::runtime_error("boom"));
    EXPECT_EQ(describeException(error), QStringLiteral("boom"));
    EXPECT_TRUE(stackTraceOf(error).isEmpty());
}
