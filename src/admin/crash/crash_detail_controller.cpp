/*
 * Holds the state of one crash issue and makes the server calls that read or change it. A change
 * goes out under a flag, is followed by a full reload whether it worked or not, and then gives its
 * failure back as a text. Changes to the state are announced by a signal, on which the view
 * redraws. After a wait the object may be gone, so its members are touched again just after a
 * QPointer test.
 */
#include "admin/crash/crash_detail_controller.h"

#include "admin/common/console_failure.h"
#include "admin/crash/crash_texts.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "platform/state/container.h"

#include <QPointer>

namespace admin {

// The id is parsed from the member, as the parameter has been moved from. Members are set up in
// the order of their declaration, so routeText_ has to stay declared before issueId_.
AdminCrashDetailController::AdminCrashDetailController(platform::state::Container& container, QString routeText,
                                                       QObject* parent)
    : QObject(parent), container_(container), routeText_(std::move(routeText)), issueId_(parseCrashIssueId(routeText_)) {}

QCoro::Task<> AdminCrashDetailController::load() {
    if (!issueId_) {
        state_.isLoading = false;
        state_.error = QStringLiteral("参数无效：issueId=") + routeText_;
        state_.issue.reset();
        emit stateChanged();
        co_return;
    }
    QPointer<AdminCrashDetailController> self(this);
    // The newest load wins. If load 1 is still waiting when a refresh makes it 2, the answer to 1
    // finds 1 != 2 and is dropped, leaving isLoading to load 2.
    const int generation = ++loadGeneration_;
    state_.isLoading = true;
    state_.error.reset();
    emit stateChanged();
    auto& client = *container_.read(app::state::clientProvider);
    std::exception_ptr failure;
    protocol::models::Ptr<protocol::models::CrashIssue> issue;
    std::vector<protocol::models::Ptr<protocol::models::CrashLog>> logs;
    try {
        issue = co_await client.telemetryAdmin().getCrashIssueDetail(*issueId_);
        if (self && generation == loadGeneration_) logs = co_await client.telemetryAdmin().getCrashIssueLogs(*issueId_, 10, 0);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != loadGeneration_) co_return;
    state_.isLoading = false;
    if (failure) {
        noteConsoleFailure(container_, failure);
        state_.error = QStringLiteral("加载详情失败：") + consoleErrorText(failure);
        // Dropping the issue also hides the old logs, as the view shows them just beside an issue.
        state_.issue.reset();
    } else {
        state_.issue = issue;
        state_.logs = std::move(logs);
    }
    emit stateChanged();
}

QCoro::Task<std::optional<QString>> AdminCrashDetailController::appendNote(QString text) {
    if (!issueId_) co_return QStringLiteral("参数无效");
    if (state_.isSendingNote) co_return QStringLiteral("正在发送...");
    const QString content = text.trimmed();
    if (content.isEmpty()) co_return QStringLiteral("请输入备注内容");
    QPointer<AdminCrashDetailController> self(this);
    state_.isSendingNote = true;
    emit stateChanged();
    auto& client = *container_.read(app::state::clientProvider);
    std::exception_ptr failure;
    try {
        (void)co_await client.telemetryAdmin().appendCrashIssueNote(*issueId_, content);
    } catch (...) {
        // Kept for later because C++ allows no co_await inside a catch block, and the reload below
        // has to be awaited after a failure too.
        failure = std::current_exception();
    }
    if (!self) co_return std::nullopt;
    if (failure) noteConsoleFailure(container_, failure);
    co_await load();
    if (!self) co_return std::nullopt;
    // Cleared after the reload, so the bar shows its spinner until the new notes are in.
    state_.isSendingNote = false;
    emit stateChanged();
    if (failure) co_return QStringLiteral("追加备注失败：") + consoleErrorText(failure);
    co_return std::nullopt;
}

// The shared course of status changes and reports. The call is taken by value because a coroutine
// lambda reads its captures from the closure, which must live until it ends. Being busy and
// succeeding both return no text, so a caller that announces success must test isBusy first.
QCoro::Task<std::optional<QString>> AdminCrashDetailController::busyCall(std::function<QCoro::Task<>()> call,
                                                                         QString failurePrefix) {
    if (!issueId_) co_return QStringLiteral("参数无效");
    if (state_.isBusy) co_return std::nullopt;
    QPointer<AdminCrashDetailController> self(this);
    state_.isBusy = true;
    emit stateChanged();
    std::exception_ptr failure;
    try {
        co_await call();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return std::nullopt;
    if (failure) noteConsoleFailure(container_, failure);
    co_await load();
    if (!self) co_return std::nullopt;
    state_.isBusy = false;
    emit stateChanged();
    if (failure) co_return failurePrefix + consoleErrorText(failure);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> AdminCrashDetailController::updateStatus(protocol::models::CrashIssueStatus status) {
    auto& client = *container_.read(app::state::clientProvider);
    const auto id = issueId_;
    // The lambda dereferences the id unchecked; busyCall() returns before running it when there is
    // none.
    co_return co_await busyCall(
        [&client, id, status]() -> QCoro::Task<> { (void)co_await client.telemetryAdmin().updateCrashIssueStatus(*id, status); },
        QStringLiteral("状态更新失败："));
}

QCoro::Task<std::optional<QString>> AdminCrashDetailController::reportToDeveloper(CrashTriageResult triage) {
    auto& client = *container_.read(app::state::clientProvider);
    const auto id = issueId_;
    co_return co_await busyCall(
        [&client, id, triage]() -> QCoro::Task<> {
            (void)co_await client.telemetryAdmin().reportCrashIssue(*id, triage.decision, triage.tags, triage.extraNotes);
        },
        QStringLiteral("上报失败："));
}

// Changes no state and catches nothing, so a failed lookup reaches the caller as an exception. An
// invalid route id gives the same empty answer as an issue without a link.
QCoro::Task<std::optional<protocol::Uuid>> AdminCrashDetailController::linkedFeedbackCaseId() {
    if (!issueId_) co_return std::nullopt;
    auto& client = *container_.read(app::state::clientProvider);
    co_return co_await client.telemetryAdmin().getLinkedFeedbackCaseId(*issueId_);
}

}  // namespace admin
