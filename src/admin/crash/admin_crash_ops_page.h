#pragma once

#include "protocol/models/reports_crashes.h"
#include "platform/ui/card.h"
#include "platform/ui/themed.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace platform::state {
class Container;
}
namespace platform::ui {
class Button;
}

namespace admin {

class AdminCrashOpsController;

// A row of the list: the message (two lines), the badges, a green mark for
// an issue bridged to a feedback case, else "上报" beside it.
class AdminCrashIssueTile : public platform::ui::Card {
    Q_OBJECT

public:
    AdminCrashIssueTile(protocol::models::Ptr<protocol::models::CrashIssue> issue, bool reporting,
                        QWidget* parent = nullptr);
    [[nodiscard]] const protocol::models::Ptr<protocol::models::CrashIssue>& issue() const { return issue_; }
    [[nodiscard]] platform::ui::Button* reportButton() const { return report_; }

signals:
    void opened();
    void reportRequested();

private:
    protocol::models::Ptr<protocol::models::CrashIssue> issue_;
    platform::ui::Button* report_ = nullptr;
};

// "/admin/crash": the crash workbench's issue list.
class AdminCrashOpsPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit AdminCrashOpsPage(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] AdminCrashOpsController& controller() const { return *controller_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void open(const protocol::models::Ptr<protocol::models::CrashIssue>& issue);
    QCoro::Task<> report(protocol::models::Ptr<protocol::models::CrashIssue> issue);

    AdminCrashOpsController* controller_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> body_;
    bool started_ = false;
    // Set while the detail this page opened is on top: its return reloads.
    std::size_t openedAtDepth_ = 0;
    bool triageOpen_ = false;
};

}  // namespace admin
