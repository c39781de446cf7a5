#pragma once

#include "protocol/models/feedback.h"
#include "protocol/models/reports_crashes.h"
#include "platform/ui/dialog.h"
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
class ProgressSpinner;
class TextArea;
}  // namespace platform::ui

namespace admin {

class AdminCrashDetailController;

// "飞书桥接信息": the case id, the chat link, the chat id and the table record
// (each only when set) and the sync state, as one selectable text; "关闭".
class FeishuBridgeDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    FeishuBridgeDialog(const protocol::Uuid& caseId, const protocol::models::FeedbackCase& feedbackCase,
                       QWidget* parent = nullptr);
    [[nodiscard]] static QString bridgeText(const protocol::Uuid& caseId, const protocol::models::FeedbackCase& feedbackCase);
};

// The note bar under the detail: 1 to 3 lines and "发送", which shows a
// spinner (and cannot be pressed) while a note or a status change runs.
class CrashNoteInputBar : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit CrashNoteInputBar(QWidget* parent = nullptr);
    [[nodiscard]] platform::ui::TextArea* field() const { return field_; }
    [[nodiscard]] platform::ui::Button* sendButton() const { return send_; }
    void setSending(bool sending);

signals:
    void sendRequested();

private:
    platform::ui::TextArea* field_ = nullptr;
    platform::ui::Button* send_ = nullptr;
    platform::ui::ProgressSpinner* spinner_ = nullptr;
};

// "/admin/crash/<id>": the issue's card with its actions, its newest
// samples (each an accordion section with the stack trace), its internal
// notes oldest first and the note bar; its own header with a back button.
class AdminCrashDetailPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    AdminCrashDetailPage(platform::state::Container& container, const QString& issueIdText, QWidget* parent = nullptr);

    [[nodiscard]] AdminCrashDetailController& controller() const { return *controller_; }
    [[nodiscard]] CrashNoteInputBar* noteBar() const { return noteBar_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();
    QWidget* content();
    void start(QCoro::Task<> task, const QString& what);
    QCoro::Task<> changeStatus(protocol::models::CrashIssueStatus status);
    QCoro::Task<> report();
    QCoro::Task<> showBridge();
    QCoro::Task<> sendNote();

    platform::state::Container& container_;
    AdminCrashDetailController* controller_ = nullptr;
    QVBoxLayout* listColumn_ = nullptr;
    QPointer<QWidget> listBody_;
    CrashNoteInputBar* noteBar_ = nullptr;
    bool started_ = false;
    // One dialog or call per press chain.
    bool actionOpen_ = false;
};

}  // namespace admin
