#pragma once

#include "platform/ui/button.h"

#include <qcoro/qcorotask.h>

namespace platform::state {
class Container;
}

namespace learning::views {

// Opens the "me" sheet over `caller`; the application version is asked for
// first, unawaited, so that the sheet's footer finds it ready.
QCoro::Task<> openAccountMenu(QWidget* caller, platform::state::Container& container);

// The round person button at the start of the home's headers.
class AccountMenuButton : public platform::ui::Button {
    Q_OBJECT

public:
    explicit AccountMenuButton(platform::state::Container& container, QWidget* parent = nullptr);
};

}  // namespace learning::views
