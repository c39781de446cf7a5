/*
 * Declares the page for one feedback case, whose actions (sending, closing, refreshing) are
 * coroutines and whose display is split into a status area, a case area, the conversation and the
 * composer. The private display methods take what they show as arguments, showCase() a whole state
 * and showBrief() only the brief. Read-only accessors give outside code the inner widgets and the
 * sending flag, while changes to that flag have a private setter.
 */
#pragma once

#include "community/feedback/feedback_case_detail.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class AccordionSection;
class Button;
class Card;
class Label;
class PullToRefresh;
class TextArea;
}  // namespace platform::ui

namespace community::feedback {

class BusyButton;
class FeedbackMessageList;

// "/feedback/:caseId", "反馈详情": the case card with "我这边已解决，结束补充",
// the AI brief (collapsed at first), the conversation, and under the list
// the composer; an archived case has neither button nor composer. The case
// is polled every 15 s while the page shows.
class FeedbackDetailScreen : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    FeedbackDetailScreen(platform::state::Container& container, const QString& caseId, QWidget* parent = nullptr);
    ~FeedbackDetailScreen() override;

    // A QCoro task starts running when called and goes on after its first co_await from the event
    // loop, so a caller that drops the returned task does not cancel the work.
    QCoro::Task<> send();
    QCoro::Task<> closeCase();
    QCoro::Task<> pullRefresh();

    [[nodiscard]] const QString& caseKey() const { return key_; }
    [[nodiscard]] platform::ui::TextArea* composerField() const { return composerField_; }
    [[nodiscard]] BusyButton* sendButton() const { return send_; }
    [[nodiscard]] QWidget* composer() const { return composer_; }
    // Null until a close button has been made, so check the result before use; briefSection()
    // likewise starts out null.
    [[nodiscard]] platform::ui::Button* closeButton() const { return closeButton_; }
    [[nodiscard]] platform::ui::AccordionSection* briefSection() const { return briefSection_; }
    [[nodiscard]] FeedbackMessageList* messageList() const { return messages_; }
    [[nodiscard]] platform::ui::PullToRefresh* pullToRefresh() const { return pull_; }
    [[nodiscard]] bool isSending() const { return sending_; }

private:
    void update();
    void showCase(const FeedbackCaseDetailState& state);
    void showBrief(const models::Ptr<models::AiRootCauseBrief>& brief);
    void showStatus(QWidget* status);
    [[nodiscard]] std::shared_ptr<FeedbackCaseDetail> detail() const;
    void setSending(bool sending);

    // Held by reference, not owned: the container has to outlive the screen.
    platform::state::Container& container_;
    QString key_;
    platform::state::ProviderWatcher* watcher_;
    platform::ui::PullToRefresh* pull_;
    QVBoxLayout* statusArea_;
    QWidget* status_ = nullptr;
    QWidget* caseArea_;
    platform::ui::Card* caseCard_;
    platform::ui::Button* closeButton_ = nullptr;
    QWidget* briefHolder_;
    platform::ui::Card* briefCard_;
    platform::ui::AccordionSection* briefSection_ = nullptr;
    models::Ptr<models::AiRootCauseBrief> shownBrief_;
    platform::ui::Label* conversationTitle_;
    FeedbackMessageList* messages_;
    platform::ui::Label* noMessages_;
    QWidget* composer_;
    platform::ui::TextArea* composerField_;
    BusyButton* send_;
    bool sending_ = false;
};

}  // namespace community::feedback
