/*
 * Builds small widget pieces for crash pages: a row of badges for an issue, a toast raised over a
 * page and a panel that offers a retry after a failed load. The two builders return widgets
 * without a parent, so the caller must place them in a layout or under a parent, or nothing
 * deletes them.
 */
#include "admin/crash/crash_issue_views.h"

#include "admin/crash/crash_texts.h"
#include "platform/ui/alert.h"
#include "platform/ui/badge.h"
#include "platform/ui/button.h"
#include "platform/ui/toaster.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace admin {

QWidget* crashIssueBadges(const protocol::models::CrashIssue& issue, const QString& versionPrefix, bool showLinked) {
    using platform::ui::Badge;
    using platform::ui::BadgeVariant;
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("admin-crash-issue-badges"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new Badge(crashIssueStatusLabel(issue.status()), BadgeVariant::secondary));
    layout->addWidget(new Badge(QStringLiteral("%1 次").arg(issue.occurrenceCount()), BadgeVariant::outline));
    layout->addWidget(new Badge(QStringLiteral("%1 用户").arg(issue.affectedUserCount()), BadgeVariant::outline));
    layout->addWidget(new Badge(versionPrefix + issue.latestAppVersion(), BadgeVariant::outline));
    // Both conditions are needed: an issue with a linked case still gets no badge when
    // `showLinked` is false.
    if (showLinked && issue.linkedFeedbackCaseId()) {
        auto* linked = new Badge(QStringLiteral("已关联反馈单"), BadgeVariant::primary);
        linked->setObjectName(QStringLiteral("admin-crash-issue-linked"));
        layout->addWidget(linked);
    }
    layout->addStretch(1);
    return row;
}

void toastOver(QWidget* page, const QString& title) {
    // Without a toaster the title is dropped silently.
    if (auto* toaster = platform::ui::Toaster::of(page)) toaster->show({.title = title, .anchor = page});
}

QWidget* loadFailureView(const QString& key, const QString& error, std::function<void()> retry) {
    auto* box = new QWidget;
    box->setObjectName(key);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new platform::ui::Alert(QString(), error, platform::ui::AlertVariant::destructive));
    auto* button = new platform::ui::Button(QStringLiteral("重试"), platform::ui::ButtonVariant::secondary);
    button->setObjectName(key + QStringLiteral("-retry"));
    // With `box` as the context, destroying the box ends the connection, so a late click cannot
    // run `retry`. It must hold a callable, because calling an empty std::function throws.
    QObject::connect(button, &QAbstractButton::clicked, box, std::move(retry));
    column->addWidget(button, 0, Qt::AlignLeft);
    column->addStretch(1);
    return box;
}

}  // namespace admin
