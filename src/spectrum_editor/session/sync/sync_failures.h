/*
 * Declares the ways a synchronisation can fail, each as its own type so that a handler can tell
 * them apart by type or by the string from kind(). Three derive directly from the general failure
 * class, while the balance error extends the application's insufficient-balance error and so is
 * also caught by handlers of that one. Where a failure has details beyond its message, they travel
 * inside the object.
 */
#pragma once

#include "app/errors/app_error.h"
#include "platform/core/failure.h"
#include "spectrum_editor/session/common/records.h"

#include <cstdint>
#include <vector>

namespace editor {

// The structure or references are broken, found on the client or by the server.
class SpectrumIntegrityException : public platform::Failure {
public:
    explicit SpectrumIntegrityException(std::vector<IssuePtr> issues);
    // The reference points into the exception, so copy the list if it must outlive the handler.
    [[nodiscard]] const std::vector<IssuePtr>& issues() const { return issues_; }
    [[nodiscard]] QString kind() const override { return QStringLiteral("SpectrumIntegrityException"); }

private:
    std::vector<IssuePtr> issues_;
};

// Carries no details: the message is fixed.
class SpectrumDataValidationException : public platform::Failure {
public:
    SpectrumDataValidationException();
    [[nodiscard]] QString kind() const override { return QStringLiteral("SpectrumDataValidationException"); }
};

// The server's version appears in the message and is also kept as a number for the handler.
class StaleEditSnapshotException : public platform::Failure {
public:
    explicit StaleEditSnapshotException(std::int64_t serverVersion);
    [[nodiscard]] std::int64_t serverVersion() const { return serverVersion_; }
    [[nodiscard]] QString kind() const override { return QStringLiteral("StaleEditSnapshotException"); }

private:
    std::int64_t serverVersion_;
};

class SyncInsufficientBalanceError : public app::errors::InsufficientBalanceAppError {
public:
    explicit SyncInsufficientBalanceError(int requiredPoints);
    [[nodiscard]] QString kind() const override { return QStringLiteral("SyncInsufficientBalanceError"); }
};

// "余额不足，同步已中断" below 1 point, else with the points.
[[nodiscard]] QString syncBalanceExhaustedText(int requiredPoints);

}  // namespace editor
