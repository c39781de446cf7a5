/*
 * Loads the crash list in two server calls, access first and then the issues, and sends the report
 * for one issue followed by a reload. Progress and outcome go into `state_`, and `stateChanged`
 * tells the view to read it again. Either coroutine may resume after this object is gone, so a
 * QPointer is tested before members are touched again.
 */
#include "admin/crash/crash_ops_controller.h"

#include "admin/common/console_failure.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "platform/state/container.h"

#include <QPointer>

namespace admin {

AdminCrashOpsController::AdminCrashOpsController(platform::state::Container& container, QObject* parent)
    : QObject(parent), container_(container) {}

QCoro::Task<> AdminCrashOpsController::load() {
    QPointer<AdminCrashOpsController> self(this);
    // If a second load raises the counter from 1 to 2 while the first waits, the first resumes
    // holding 1 and leaves. It does not clear `isLoading`, which by then belongs to the second.
    const int generation = ++loadGeneration_;
    state_.isLoading = true;
    state_.error.reset();
    emit stateChanged();
    auto& client = *container_.read(app::state::clientProvider);
    std::exception_ptr failure;
    protocol::models::Ptr<protocol::models::FeedbackUiAccess> access;
    std::vector<protocol::models::Ptr<protocol::models::CrashIssue>> issues;
    bool listed = false;
    try {
        access = co_await client.feedback().getMyFeedbackUiAccess();
        if (self && generation == loadGeneration_ && access && access->showOpsEntry()) {
            issues = co_await client.telemetryAdmin().getCrashIssueList(std::nullopt, 100, 0);
            listed = true;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != loadGeneration_) co_return;
    state_.isLoading = false;
    if (failure) {
        noteConsoleFailure(container_, failure);
        state_.error = QStringLiteral("加载崩溃列表失败：") + consoleErrorText(failure);
    } else {
        state_.access = access;
        // When access was refused no list was requested, so the issues from an earlier load stay
        // in place.
        if (listed) state_.issues = std::move(issues);
    }
    emit stateChanged();
}

QCoro::Task<std::optional<QString>> AdminCrashOpsController::reportToDeveloper(
    protocol::models::Ptr<protocol::models::CrashIssue> issue, CrashTriageResult triage) {
    // None also comes back when nothing was sent: here for an issue without an id, below while
    // another report is running.
    if (!issue || !issue->id()) co_return std::nullopt;
    if (state_.isReporting) co_return std::nullopt;
    QPointer<AdminCrashOpsController> self(this);
    state_.isReporting = true;
    emit stateChanged();
    auto& client = *container_.read(app::state::clientProvider);
    std::exception_ptr failure;
    try {
        (void)co_await client.telemetryAdmin().reportCrashIssue(*issue->id(), triage.decision, triage.tags,
                                                                triage.extraNotes);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return std::nullopt;
    state_.isReporting = false;
    emit stateChanged();
    if (failure) noteConsoleFailure(container_, failure);
    // The list reloads after a failed report too. Only the local `failure` is read afterwards,
    // since this object may be gone by then.
    co_await load();
    if (!failure) co_return std::nullopt;
    co_return QStringLiteral("上报失败：") + consoleErrorText(failure);
}

}  // namespace admin
