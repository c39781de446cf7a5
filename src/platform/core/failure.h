#pragma once

#include <QString>

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The call stack at the point a failure was thrown. Frames are captured as
// raw addresses (cheap) and symbolised only when the trace is printed.
class StackTrace {
public:
    StackTrace() = default;

    // Captures the current stack, leaving out `skip` innermost frames.
    [[nodiscard]] static StackTrace capture(int skip = 0);

    [[nodiscard]] bool isEmpty() const { return frames_.empty(); }
    [[nodiscard]] QString toString() const;

private:
    std::vector<void*> frames_;
};

// The one base of every failure the program throws. `kind()` names the sort of
// failure for logs ("StateError", "FormatException", ...); `toString()` is the
// failure's text form as users of the error see it.
class Failure : public std::exception {
public:
    explicit Failure(QString message);
    ~Failure() override;

    [[nodiscard]] const QString& message() const { return message_; }
    [[nodiscard]] const StackTrace& stackTrace() const { return stack_; }
    [[nodiscard]] virtual QString kind() const { return QStringLiteral("Failure"); }
    [[nodiscard]] virtual QString toString() const;
    [[nodiscard]] const char* what() const noexcept override;

private:
    QString message_;
    StackTrace stack_;
    mutable std::string what_;
};

// A wait ran out of time.
class TimeoutError : public Failure {
public:
    using Failure::Failure;
    [[nodiscard]] QString kind() const override { return QStringLiteral("TimeoutException"); }
    [[nodiscard]] QString toString() const override;
};

// An operation was called when the program's state does not allow it.
class StateError : public Failure {
public:
    using Failure::Failure;
    [[nodiscard]] QString kind() const override { return QStringLiteral("StateError"); }
    [[nodiscard]] QString toString() const override;
};

// A caller passed a value the operation does not accept.
class ArgumentError : public Failure {
public:
    using Failure::Failure;
    [[nodiscard]] QString kind() const override { return QStringLiteral("ArgumentError"); }
    [[nodiscard]] QString toString() const override;
};

// The operation exists but is not available here.
class UnimplementedError : public Failure {
public:
    using Failure::Failure;
    [[nodiscard]] QString kind() const override { return QStringLiteral("UnimplementedError"); }
    [[nodiscard]] QString toString() const override;
};

// Outside input nested deeper than the program-wide cap. No decoding step may
// swallow it: it always reaches the caller as it is.
class DepthLimitError : public Failure {
public:
    explicit DepthLimitError(int limit);
    [[nodiscard]] int limit() const { return limit_; }
    [[nodiscard]] QString kind() const override { return QStringLiteral("DepthLimitError"); }

private:
    int limit_;
};

// Text form and stack trace of whatever an exception_ptr holds, for logs and
// crash reports. Non-Failure exceptions give their what() and an empty trace.
[[nodiscard]] QString describeException(const std::exception_ptr& error);
[[nodiscard]] StackTrace stackTraceOf(const std::exception_ptr& error);

}  // namespace platform
