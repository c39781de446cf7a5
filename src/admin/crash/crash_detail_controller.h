#pragma once

#include "admin/crash/crash_triage_dialog.h"
#include "protocol/models/reports_crashes.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace platform::state {
class Container;
}

namespace admin {

struct AdminCrashDetailState {
    bool isLoading = true;
    bool isBusy = false;
    bool isSendingNote = false;
    std::optional<QString> error;
    protocol::models::Ptr<protocol::models::CrashIssue> issue;
    std::vector<protocol::models::Ptr<protocol::models::CrashLog>> logs;
};

// One crash issue: the issue, then its ten newest samples; notes, status
// changes and the report, each followed by a reload. `isBusy` keeps status
// changes and reports one at a time, `isSendingNote` the notes; the two are
// separate. Every operation gives none on success or the message to toast.
class AdminCrashDetailController : public QObject {
    Q_OBJECT

public:
    AdminCrashDetailController(platform::state::Container& container, QString routeText, QObject* parent = nullptr);

    [[nodiscard]] const AdminCrashDetailState& state() const { return state_; }
    [[nodiscard]] const std::optional<protocol::Uuid>& issueId() const { return issueId_; }

    QCoro::Task<> load();
    QCoro::Task<std::optional<QString>> appendNote(QString text);
    QCoro::Task<std::optional<QString>> updateStatus(protocol::models::CrashIssueStatus status);
    QCoro::Task<std::optional<QString>> reportToDeveloper(CrashTriageResult triage);
    QCoro::Task<std::optional<protocol::Uuid>> linkedFeedbackCaseId();

signals:
    void stateChanged();

private:
    QCoro::Task<std::optional<QString>> busyCall(std::function<QCoro::Task<>()> call, QString failurePrefix);

    platform::state::Container& container_;
    QString routeText_;
    std::optional<protocol::Uuid> issueId_;
    AdminCrashDetailState state_;
    int loadGeneration_ = 0;
};

}  // namespace admin
