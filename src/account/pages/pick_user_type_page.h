#pragma once

#include "account/pages/submit_user_type.h"
#include "platform/ui/themed.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class Button;
class TextField;
}  // namespace platform::ui

namespace account::pages {

class BirthDateField;
class UserTypeCard;

// "/pick-user-type": the user chooses author or reader, may give an invite
// code, declares a birth date and confirms. The page never navigates: once
// the user has a role, the router's redirect leaves it.
class PickUserTypePage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit PickUserTypePage(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] UserTypeCard* authorCard() const { return author_; }
    [[nodiscard]] UserTypeCard* readerCard() const { return reader_; }
    [[nodiscard]] platform::ui::TextField* inviteField() const { return invite_; }
    [[nodiscard]] BirthDateField* birthDateField() const { return birthDate_; }
    [[nodiscard]] platform::ui::Button* confirmButton() const { return confirm_; }
    [[nodiscard]] const UserTypeForm& form() const { return form_; }

    // The clock of the age test (tests set a fixed one).
    void setNow(std::function<QDateTime()> now) { now_ = std::move(now); }

private:
    void refresh();
    void confirm();

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    std::function<QDateTime()> now_ = [] { return QDateTime::currentDateTime(); };
    UserTypeForm form_;
    std::optional<bool> choice_;
    std::shared_ptr<UserTypeSubmission> submission_ = std::make_shared<UserTypeSubmission>();
    UserTypeCard* author_;
    UserTypeCard* reader_;
    platform::ui::TextField* invite_;
    BirthDateField* birthDate_;
    platform::ui::Button* confirm_;
};

}  // namespace account::pages
