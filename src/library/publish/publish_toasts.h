#pragma once

#include <QString>

class QWidget;

// The two toasts of publishing, and the re-layout of a publishing dialog: a warning (alert icon in the error colour)
// for refusals and failures, a plain one for success and notes. Nothing
// shows without a toaster around `context`.
namespace library::publish {

void showWarningToast(QWidget* context, const QString& title, const QString& description = {});
void showPlainToast(QWidget* context, const QString& title, const QString& description = {});

// Lets the modal route around a dialog whose content changed size place it
// again (the route lays its content out only when it opens or resizes).
void relayoutModalOf(QWidget* content);

}  // namespace library::publish
