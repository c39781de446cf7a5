#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

// Starting a view's flow from a button press: the flow runs detached and a
// failure shows as a toast over the view that started it.
namespace workspace {

using ViewFlow = std::function<QCoro::Task<>(QPointer<QWidget> context)>;

// Runs `flow` over `context`; `label` names it in the error report.
void startReportedFlow(QWidget* context, const QString& label, ViewFlow flow);

// The same, once at a time: a press while the flow of the same `running`
// flag is still running is ignored.
void startReportedFlowOnce(QWidget* context, const QString& label, std::shared_ptr<bool> running, ViewFlow flow);

}  // namespace workspace
