#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

#include <optional>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

class QVBoxLayout;

namespace commerce::analytics::views {

// The reader's own learning spectra as cards in two columns, each opening
// its data page.
class StudentDataPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit StudentDataPage(platform::state::Container& container, QWidget* parent = nullptr);

private:
    void update();

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_;
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
};

// The home's "数据界面": the author's dashboard in the author's view, else
// the reader's grid. Only an author gets the role switch; a user whose
// record has not loaded counts as a reader.
class DataHomePage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit DataHomePage(platform::state::Container& container, QWidget* parent = nullptr);

    // The view shown: true for the author's dashboard.
    [[nodiscard]] std::optional<bool> shownAuthorView() const { return shown_; }
    [[nodiscard]] bool hasRoleSwitch() const { return roleSwitch_ != nullptr; }

private:
    void update();

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_;
    QVBoxLayout* column_;
    QWidget* page_ = nullptr;
    QWidget* roleSwitch_ = nullptr;
    std::optional<std::pair<bool, bool>> shownFor_;
    std::optional<bool> shown_;
};

}  // namespace commerce::analytics::views
