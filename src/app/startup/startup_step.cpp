/*
 * Logs failed steps and fits steps without a value to runStartupStep: asValue turns completion
 * into true, and the resulting bool is dropped, so callers cannot tell failure from success.
 */
#include "app/startup/startup_step.h"

namespace app::startup {

namespace detail {

void logStepFailure(const QString& name, std::exception_ptr error) {
    qDebug().noquote() << "⚠️ Startup failed: " + name + " -> " + platform::describeException(error);
    qDebug().noquote() << platform::stackTraceOf(error).toString();
}

}  // namespace detail

namespace {
QCoro::Task<bool> asValue(QCoro::Task<> action) {
    co_await std::move(action);
    co_return true;
}
}  // namespace

QCoro::Task<> runOptionalStartupStep(QCoro::Task<> action, QString name) {
    co_await runStartupStep<bool>(kOptionalStepLimit, std::move(name), false, asValue(std::move(action)));
}

}  // namespace app::startup
