#pragma once

#include "app/errors/app_error.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <optional>

namespace app::dialogs {

enum class ErrorDisplayMode { toast, dialog, silent };

inline constexpr char kErrorDialogTitle[] = "提示";

// Logs the error with its context label (always), then shows its user
// message: a toast of the toaster above `context`, or the "提示" dialog with
// one "知道了" button, or nothing. Nothing is shown without a view, or once
// that view is gone.
void presentAppError(const app::errors::AppError& error, const QString& contextLabel,
                     ErrorDisplayMode mode = ErrorDisplayMode::toast, QPointer<QWidget> context = nullptr);

// Any caught error: mapped to an AppError, then presented as above.
void reportError(std::exception_ptr error, std::optional<platform::StackTrace> stackTrace,
                 const QString& contextLabel, ErrorDisplayMode mode = ErrorDisplayMode::toast,
                 QPointer<QWidget> context = nullptr);
// The same with the trace the error captured when it was thrown.
void reportError(std::exception_ptr error, const QString& contextLabel,
                 ErrorDisplayMode mode = ErrorDisplayMode::toast, QPointer<QWidget> context = nullptr);

}  // namespace app::dialogs
