#pragma once

#include "admin/help_topics/admin_help_topic_video_notifier.h"
#include "platform/ui/themed.h"

#include <QWidget>

namespace platform::ui {
class Button;
class Label;
class Switch;
}  // namespace platform::ui

namespace admin {

// Local time as "yyyy-MM-dd HH:mm".
[[nodiscard]] QString formatUpdatedAt(const protocol::Timestamp& time);

// The title and description, the "显示已删除" switch, "刷新" and
// "新增帮助主题".
class HelpTopicAdminHeader : public QWidget {
    Q_OBJECT

public:
    explicit HelpTopicAdminHeader(QWidget* parent = nullptr);
    void setState(bool includeDeleted, bool busy);

signals:
    void includeDeletedChanged(bool includeDeleted);
    void refreshRequested();
    void addRequested();

private:
    platform::ui::Switch* includeDeleted_;
    platform::ui::Button* refresh_;
    platform::ui::Button* add_;
};

// The highlighted card of a failure, with "重试" (which reloads the list).
class HelpTopicLoadErrorBanner : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit HelpTopicLoadErrorBanner(QWidget* parent = nullptr);
    void setText(const QString& text);
    [[nodiscard]] QString text() const;

signals:
    void retryRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::ui::Label* text_;
};

// One topic: title, key (selectable), description, the status switch and
// text, the counts, one chip per link and the row of actions.
class HelpTopicAdminCard : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    HelpTopicAdminCard(HelpTopicPtr topic, bool busy, QWidget* parent = nullptr);

    [[nodiscard]] const HelpTopicPtr& topic() const { return topic_; }

signals:
    void enabledChanged(bool enabled);
    void restoreRequested();
    void editRequested();
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HelpTopicPtr topic_;
};

}  // namespace admin
