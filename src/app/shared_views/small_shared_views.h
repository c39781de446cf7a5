#pragma once

#include "platform/core/failure.h"
#include "platform/ui/badge.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/themed.h"

#include <QPainterPath>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

namespace protocol::models {
enum class FeedbackCaseStatus : int;
}

namespace platform::ui {
class Avatar;
class Button;
class Tooltip;
}  // namespace platform::ui

namespace app::shared_views {

// What an entry or a page says whose function a later version brings.
inline constexpr char kComesLaterText[] = "该功能即将上线";

// The notice of an empty list or page. Compact: muted texts in a column,
// never an icon. Full: the kit's alert panel, a default icon when none is
// given, and the action centred 12 below it.
class EmptyStateView : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    struct Options {
        QWidget* icon = nullptr;
        QString title;
        std::optional<QString> description;
        QWidget* action = nullptr;
        bool compact = false;
    };
    explicit EmptyStateView(Options options, QWidget* parent = nullptr);
};

// A badge of the kit around a label at 11 px; nothing at all for an empty
// label. A feedback case under active support gets a pill of its own.
class StatusBadge : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    StatusBadge(const QString& label, platform::ui::BadgeVariant variant,
                std::optional<protocol::models::FeedbackCaseStatus> status = std::nullopt, int labelWeight = 500,
                QWidget* parent = nullptr);
    [[nodiscard]] platform::ui::Badge* badge() const { return badge_; }

protected:
    void themeChanged() override;

private:
    platform::ui::Badge* badge_ = nullptr;
    bool supportActive_ = false;
    int labelWeight_;
};

// An 8 x 8 destructive badge without spacing, laid over a tab or icon.
class UnreadDot : public platform::ui::Badge {
    Q_OBJECT

public:
    explicit UnreadDot(QWidget* parent = nullptr);
};

// A bare page: a header with only the back button, and the child.
class CenteredMessageFrame : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit CenteredMessageFrame(QWidget* child, QWidget* parent = nullptr);
};

// A failed asynchronous value: every time it is built or given a new error it
// logs the mapped error's line under "[AsyncErrorView]" (its stack
// only for an unexpected failure, see logAppError) and shows the user's
// message of the mapped error ("网络连接出现问题，请检查网络后重试" for a call
// that got no answer), never the exception's own English text.
class AsyncErrorView : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    AsyncErrorView(std::exception_ptr error, std::optional<platform::StackTrace> stack = std::nullopt,
                   QWidget* parent = nullptr);
    void setError(std::exception_ptr error, std::optional<platform::StackTrace> stack = std::nullopt);
    // The message shown to the user.
    [[nodiscard]] QString errorText() const;

private:
    void build();
    std::exception_ptr error_;
    std::optional<platform::StackTrace> stack_;
    QString message_;
    QWidget* box_ = nullptr;
};

// The corners a sheet from `side` rounds: those facing away from its edge.
struct RoundedCorners {
    bool topLeft = false;
    bool topRight = false;
    bool bottomLeft = false;
    bool bottomRight = false;

    friend bool operator==(const RoundedCorners&, const RoundedCorners&) = default;
};
[[nodiscard]] RoundedCorners roundedCornersOf(platform::ui::SheetSide side);

// The panel of a sheet in the background colour, clipped with radius 16 on
// the corners that face away from the sheet's edge.
class SheetFrame : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    SheetFrame(platform::ui::SheetSide side, QWidget* child, QWidget* parent = nullptr);
    [[nodiscard]] QPainterPath panelPath() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::ui::SheetSide side_;
};

// http or https in any letter case, with a host, after trimming.
[[nodiscard]] bool isUsableAvatarUrl(const std::optional<QString>& url);

// The kit's avatar; the image comes from a usable address, the placeholder
// stands while it loads, when it fails and for any other address.
class UserAvatar : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    UserAvatar(std::optional<QString> url, qreal size, QWidget* parent = nullptr);
    [[nodiscard]] platform::ui::Avatar* avatar() const { return avatar_; }
    // The load started for a usable address; finishes when it has ended.
    [[nodiscard]] bool loading() const { return loading_; }
    [[nodiscard]] const std::optional<QUrl>& requestedUrl() const { return requested_; }

private:
    QCoro::Task<> load(QUrl url);
    platform::ui::Avatar* avatar_;
    std::optional<QUrl> requested_;
    bool loading_ = false;
};

// The back arrow of page headers, with "返回" 4 px below it. Without an
// on-back it pops the route or the top dialog.
class AppBackButton : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    using OnBack = std::function<QCoro::Task<>()>;
    explicit AppBackButton(OnBack onBack = {}, QWidget* parent = nullptr);
    [[nodiscard]] platform::ui::Button* button() const { return button_; }
    [[nodiscard]] platform::ui::Tooltip* tooltip() const { return tooltip_; }

private:
    QCoro::Task<> back();
    OnBack onBack_;
    platform::ui::Button* button_;
    platform::ui::Tooltip* tooltip_;
};

// "关闭" in the outline style: closes the dialog it sits in.
class DialogCloseButton : public platform::ui::Button {
    Q_OBJECT

public:
    explicit DialogCloseButton(QWidget* parent = nullptr);
};

}  // namespace app::shared_views
