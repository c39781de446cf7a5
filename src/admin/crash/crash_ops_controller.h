#pragma once

#include "admin/crash/crash_triage_dialog.h"
#include "protocol/models/feedback.h"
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

struct AdminCrashOpsState {
    bool isLoading = true;
    bool isReporting = false;
    std::optional<QString> error;
    std::vector<protocol::models::Ptr<protocol::models::CrashIssue>> issues;
    protocol::models::Ptr<protocol::models::FeedbackUiAccess> access;
};

// The crash workbench's list: the access check first (no list without the
// crash workbench flag), then one page of at most 100 issues, and the
// report from a row. It lives as long as its page; a reload that a newer
// one overtook, or that ends after the page closed, is dropped.
class AdminCrashOpsController : public QObject {
    Q_OBJECT

public:
    explicit AdminCrashOpsController(platform::state::Container& container, QObject* parent = nullptr);

    [[nodiscard]] const AdminCrashOpsState& state() const { return state_; }

    QCoro::Task<> load();
    // None on success (the list has reloaded), else the message to toast.
    QCoro::Task<std::optional<QString>> reportToDeveloper(protocol::models::Ptr<protocol::models::CrashIssue> issue,
                                                          CrashTriageResult triage);

signals:
    void stateChanged();

private:
    platform::state::Container& container_;
    AdminCrashOpsState state_;
    int loadGeneration_ = 0;
};

}  // namespace admin
