#pragma once

#include "platform/ui/themed.h"
#include "protocol/models/feedback.h"

#include <QString>
#include <QWidget>

#include <map>
#include <vector>

class QVBoxLayout;

namespace community::feedback {

namespace models = protocol::models;

// The conversation's messages oldest first (a stable sort by createdAt, so
// the server's order decides between equal times).
[[nodiscard]] std::vector<models::Ptr<models::FeedbackMessage>> sortedMessages(
    const std::optional<std::vector<models::Ptr<models::FeedbackMessage>>>& messages);

// One message: a system line centred in muted italics, or a bubble with its
// header (role label and time) and an avatar, the user's own at the right
// with "我", the staff's at the left with their role's first character.
class FeedbackMessageRow : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit FeedbackMessageRow(const models::FeedbackMessage& message, QWidget* parent = nullptr);

    [[nodiscard]] bool isOwn() const { return own_; }
    [[nodiscard]] bool isSystem() const { return system_; }
    // The cleaned text the row shows.
    [[nodiscard]] const QString& shownText() const { return text_; }

private:
    bool own_;
    bool system_;
    QString text_;
};

// The rows of a conversation. Setting the same messages again rebuilds no
// row: rows are kept by what they show and only new or changed ones are made.
class FeedbackMessageList : public QWidget {
    Q_OBJECT

public:
    explicit FeedbackMessageList(QWidget* parent = nullptr);

    void setMessages(const std::vector<models::Ptr<models::FeedbackMessage>>& sorted);
    [[nodiscard]] const std::vector<FeedbackMessageRow*>& rows() const { return rows_; }
    // How many rows the last setMessages made.
    [[nodiscard]] int rowsBuiltLastTime() const { return built_; }

private:
    QVBoxLayout* column_;
    std::vector<QString> keys_;
    std::vector<FeedbackMessageRow*> rows_;
    int built_ = 0;
};

}  // namespace community::feedback
