#pragma once

#include "platform/ui/themed.h"
#include "protocol/models/feedback.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace platform::ui {
class Dialog;
class Label;
class TextArea;
class TextField;
}  // namespace platform::ui

namespace community::feedback {

class FeedbackTypeChip;

// What the dialog closes with: the trimmed title and content and the types
// in the order they were chosen.
struct FeedbackDraft {
    QString title;
    QString content;
    std::vector<protocol::models::FeedbackTagType> tags;

    friend bool operator==(const FeedbackDraft&, const FeedbackDraft&) = default;
};

// The body of "新建反馈": title, content, the error line and the type chips.
class CreateFeedbackForm : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit CreateFeedbackForm(const FeedbackDraft& initial, QWidget* parent = nullptr);

    // The draft when title and content hold more than blanks; otherwise
    // shows "请填写标题和内容后再提交。" and gives none.
    [[nodiscard]] std::optional<FeedbackDraft> validated();
    void toggle(protocol::models::FeedbackTagType type);

    [[nodiscard]] platform::ui::TextField* titleField() const { return title_; }
    [[nodiscard]] platform::ui::TextArea* contentField() const { return content_; }
    [[nodiscard]] const std::vector<FeedbackTypeChip*>& chips() const { return chips_; }
    [[nodiscard]] platform::ui::Label* errorLabel() const;

private:
    platform::ui::TextField* title_;
    platform::ui::TextArea* content_;
    platform::ui::Label* error_;
    std::vector<FeedbackTypeChip*> chips_;
    std::vector<protocol::models::FeedbackTagType> selected_;
};

// The dialog over `context`, filled with `initial`; none when it was
// cancelled or dismissed.
QCoro::Task<std::optional<FeedbackDraft>> showCreateFeedbackDialog(QWidget* context, FeedbackDraft initial = {});

}  // namespace community::feedback
