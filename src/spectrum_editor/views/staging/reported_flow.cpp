/*
 * Runs a view's coroutine detached and turns whatever it throws into a toast, with an optional
 * flag that keeps a second run out.
 */
#include "spectrum_editor/views/staging/reported_flow.h"

#include "app/dialogs/report_error.h"
#include "platform/async/unawaited.h"

namespace workspace {
namespace {

// flow is taken by value because a lambda coroutine reads its captures from the closure, which
// must live until the coroutine ends.
QCoro::Task<> runReported(QPointer<QWidget> context, QString label, std::shared_ptr<bool> running, ViewFlow flow) {
    try {
        co_await flow(context);
    } catch (...) {
        app::dialogs::reportError(std::current_exception(), label, app::dialogs::ErrorDisplayMode::toast, context);
    }
    if (running) *running = false;
}

}  // namespace

void startReportedFlow(QWidget* context, const QString& label, ViewFlow flow) {
    platform::async::startDetached(runReported(QPointer<QWidget>(context), label, nullptr, std::move(flow)), label);
}

void startReportedFlowOnce(QWidget* context, const QString& label, std::shared_ptr<bool> running, ViewFlow flow) {
    // The flag is set before the start, since a flow that finishes without suspending clears it
    // right away.
    if (*running) return;
    *running = true;
    platform::async::startDetached(runReported(QPointer<QWidget>(context), label, std::move(running), std::move(flow)),
                                   label);
}

}  // namespace workspace
