#pragma once

#include "protocol/models/reports_crashes.h"

#include <QWidget>

#include <functional>

namespace admin {

// A row of the issue's badges: its status label, "<n> 次", "<n> 用户", the
// version (with `versionPrefix` before it) and, for an issue with a linked
// case, "已关联反馈单" when `showLinked`.
[[nodiscard]] QWidget* crashIssueBadges(const protocol::models::CrashIssue& issue, const QString& versionPrefix,
                                        bool showLinked);

// A toast over `page`, when the page has a toaster above it.
void toastOver(QWidget* page, const QString& title);

// A failed load: the destructive alert with the text and "重试" under it.
[[nodiscard]] QWidget* loadFailureView(const QString& key, const QString& error, std::function<void()> retry);

}  // namespace admin
