#pragma once

#include "protocol/models/errors_invites.h"
#include "protocol/models/people.h"
#include "platform/ui/themed.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QBoxLayout;

namespace platform::ui {
class Animation;
class IconView;
}  // namespace platform::ui

// The views of the invite code page. They hold no server calls: every
// action is a function the page passes in.
namespace community {

namespace models = protocol::models;

// "2025-03-07 09:05" in local time.
[[nodiscard]] QString formatInviteDateTime(const QDateTime& time);

// The current code, large and selectable, with "复制码" and "复制邀请话术";
// without one, "生成邀请码" (disabled while busy).
class MyInviteCodeCard : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    MyInviteCodeCard(std::optional<QString> code, std::function<void()> copyCode, std::function<void()> copyPitch,
                     std::function<void()> create, bool busy, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The benefit cards side by side from 480 px of width, stacked below it.
class InviteRulesCard : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit InviteRulesCard(QWidget* parent = nullptr);
    [[nodiscard]] bool isRow() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QBoxLayout* cards_;
};

class InviteStatsCard : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit InviteStatsCard(const models::InviteStatsResult& stats, QWidget* parent = nullptr);
};

class InviteRecordList : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit InviteRecordList(const std::vector<models::Ptr<models::InviteRecordItem>>& records,
                              QWidget* parent = nullptr);
};

// Every code under a header that opens and closes the list in 280 ms, its
// arrow turning a quarter turn.
class MoreInviteCodesPanel : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> create;
        std::function<void(std::int64_t id)> remove;
        std::function<void(const QString& code)> copy;
        std::function<QString(const QDateTime&)> formatDate;
        std::function<bool(const models::AuthorInviteCode&)> isExpired;
    };
    MoreInviteCodesPanel(const std::vector<models::Ptr<models::AuthorInviteCode>>& codes, bool busy, Actions actions,
                         QWidget* parent = nullptr);
    ~MoreInviteCodesPanel() override;

    [[nodiscard]] bool isExpanded() const { return expanded_; }
    void toggle();
    // Open at once, without the animation: a panel built anew in place of
    // an open one (the page's rebuild after a create) stays open.
    void showExpanded();
    // 0 closed, 1 open.
    [[nodiscard]] double openShare() const { return share_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply(double share);

    QWidget* body_;
    QWidget* clip_;
    QWidget* arrow_;
    std::unique_ptr<platform::ui::Animation> animation_;
    bool expanded_ = false;
    double share_ = 0;
};

// A card with a warning, the message and "重试" (disabled without a retry).
class LoadErrorPlaceholder : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    LoadErrorPlaceholder(const QString& key, const QString& message, std::function<void()> retry,
                         QWidget* parent = nullptr);
};

class InviteCodeHeroSkeleton : public QWidget {
    Q_OBJECT

public:
    explicit InviteCodeHeroSkeleton(QWidget* parent = nullptr);
};

class InviteStatsSkeleton : public QWidget {
    Q_OBJECT

public:
    explicit InviteStatsSkeleton(QWidget* parent = nullptr);
};

}  // namespace community
