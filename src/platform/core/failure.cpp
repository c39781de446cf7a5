/*
 * Gives failures their text and call stack, and reads both back out of an exception_ptr. A Failure
 * records bare addresses in its constructor; symbol lookup and demangling wait until the trace is
 * printed. what() goes through the virtual toString(), so the prefixes the derived types add
 * appear there too. describeException and stackTraceOf rethrow the held exception to learn its
 * type.
 */
#include "platform/core/failure.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>

namespace platform {

namespace {
constexpr int kMaxFrames = 64;

// backtrace_symbols gives "binary(mangled+0x1f) [0x...]"; demangle the middle.
QString demangledFrame(const char* raw) {
    const std::string line(raw);
    const auto open = line.find('(');
    // Searching from the bracket keeps a '+' in the binary's path, as in
    // "/opt/c++/app(main+0x1f)", from being taken for the offset.
    const auto plus = line.find('+', open == std::string::npos ? 0 : open);
    // A frame without a symbol, "app(+0x1f)", has nothing between the two marks and is shown raw.
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1)
        return QString::fromLocal8Bit(raw);
    const std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    // A plain C name such as "main" gives a non-zero status and is printed as it stands. The
    // result is malloc'ed, hence the free below.
    char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    QString name = status == 0 && demangled ? QString::fromLocal8Bit(demangled)
                                            : QString::fromStdString(mangled);
    std::free(demangled);
    return QString::fromStdString(line.substr(0, open)) + QStringLiteral(" ") + name;
}
}  // namespace

StackTrace StackTrace::capture(int skip) {
    void* buffer[kMaxFrames];
    const int count = ::backtrace(buffer, kMaxFrames);
    StackTrace trace;
    // The extra 1 drops capture's own frame: with 10 frames and skip 1, frames 2 to 9 remain. A
    // stack too short for the skip leaves the trace empty.
    if (count > skip + 1) trace.frames_.assign(buffer + skip + 1, buffer + count);
    return trace;
}

QString StackTrace::toString() const {
    if (frames_.empty()) return {};
    char** symbols = ::backtrace_symbols(frames_.data(), static_cast<int>(frames_.size()));
    QString text;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        if (i) text += QLatin1Char('\n');
        text += QStringLiteral("#%1 ").arg(i) +
                (symbols ? demangledFrame(symbols[i]) : QStringLiteral("?"));
    }
    // The strings live in the same block as the array, so one free releases all; it may be null,
    // when each frame printed "?".
    std::free(symbols);
    return text;
}

Failure::Failure(QString message) : message_(std::move(message)), stack_(StackTrace::capture(1)) {}

Failure::~Failure() = default;

QString Failure::toString() const { return message_; }

const char* Failure::what() const noexcept {
    // Built on first use, because a virtual call in the constructor would not reach the derived
    // toString(). The member keeps the returned pointer valid after the call.
    if (what_.empty()) what_ = toString().toStdString();
    return what_.c_str();
}

QString TimeoutError::toString() const {
    return message().isEmpty() ? QStringLiteral("TimeoutException")
                               : QStringLiteral("TimeoutException: ") + message();
}

QString StateError::toString() const { return QStringLiteral("Bad state: ") + message(); }

QString ArgumentError::toString() const {
    return QStringLiteral("Invalid argument(s): ") + message();
}

QString UnimplementedError::toString() const {
    return message().isEmpty() ? QStringLiteral("UnimplementedError")
                               : QStringLiteral("UnimplementedError: ") + message();
}

DepthLimitError::DepthLimitError(int limit)
    : Failure(QStringLiteral("Nesting deeper than %1 levels").arg(limit)), limit_(limit) {}

QString describeException(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        // The handlers must run from narrow to wide: Failure is itself a std::exception, so the
        // wider handler placed first would catch it.
        std::rethrow_exception(error);
    } catch (const Failure& failure) {
        return failure.toString();
    } catch (const std::exception& other) {
        return QString::fromLocal8Bit(other.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

StackTrace stackTraceOf(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const Failure& failure) {
        return failure.stackTrace();
    } catch (...) {
        return {};
    }
}

}  // namespace platform
