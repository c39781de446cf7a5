#pragma once

#include <QString>

#include <functional>

namespace commerce::balance {

// The application's toast without a view, which the recovery (alive for
// the whole run, with no page of its own) shows its notes with. The views
// library installs the program's; tests install a recorder.
using ApplicationToast = std::function<void(const QString& text)>;
void setApplicationToast(ApplicationToast toast);
void showApplicationToast(const QString& text);

}  // namespace commerce::balance
