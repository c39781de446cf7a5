#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

namespace platform::state {
class Container;
}

namespace app::dialogs {
class PageContext;
}

namespace account::pages {

// Asks whether to add the teacher (author) role; on "立即开通" closes up to
// `popCount` routes around `context` (the "me" sheet) and adds the role,
// then, while `toastContext` is shown, switches the role view to the
// author's, says so and schedules the manifesto. Completes when the
// question has closed; the addition goes on by itself. The role can never
// be taken back.
QCoro::Task<> openTeacherIdentity(QWidget* context, platform::state::Container& container,
                                  std::shared_ptr<app::dialogs::PageContext> toastContext, int popCount = 1);

// The addition after the confirmation (steps after the question).
QCoro::Task<> addTeacherIdentity(std::shared_ptr<app::dialogs::PageContext> sheet, platform::state::Container& container,
                                 std::shared_ptr<app::dialogs::PageContext> toastContext, int popCount);

}  // namespace account::pages
