#pragma once

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace platform::state {
class Container;
}

namespace app::dialogs {
class PageContext;
}

namespace account::pages {

inline constexpr char kRegistrationFailedTitle[] = "注册失败";

// What the user-type page holds while it is shown.
struct UserTypeForm {
    QString inviteCode;
    std::optional<QDateTime> birthDate;
    bool guardianConsented = false;
};

// The registration of the user-type page, one at a time: a second press
// while one runs is dropped, so a double click registers once. The page
// disables "确定" while busy() holds.
class UserTypeSubmission : public std::enable_shared_from_this<UserTypeSubmission> {
public:
    [[nodiscard]] bool busy() const { return busy_; }
    // Told when busy() changes.
    std::function<void()> onBusyChanged;

    // Registers the chosen type with the form's invite code (trimmed; blank
    // counts as none), birth date and guardian consent (sent only under 14),
    // then writes the minors' declaration. A refusal by the server or a
    // failed call shows "注册失败" with its message while the page is shown
    // and stores nothing; any other error reaches the caller. `now` dates
    // the age test and the declaration.
    QCoro::Task<> submit(platform::state::Container& container, std::shared_ptr<app::dialogs::PageContext> page, bool isAuthor,
                         UserTypeForm form, QDateTime now);

private:
    void setBusy(bool busy);
    bool busy_ = false;
};

}  // namespace account::pages
