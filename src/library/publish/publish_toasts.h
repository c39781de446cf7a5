#pragma once

#include <QString>

class QWidget;

// The two toasts of publishing: a warning (alert icon in the error colour)
// for refusals and failures, a plain one for success and notes. Nothing
// shows without a toaster around `context`.
namespace library::publish {

void showWarningToast(QWidget* context, const QString& title, const QString& description = {});
void showPlainToast(QWidget* context, const QString& title, const QString& description = {});

}  // namespace library::publish
