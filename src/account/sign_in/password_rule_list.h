#pragma once

#include "platform/ui/animation.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <memory>

namespace platform::state {
class Container;
class ProviderWatcher;
}
namespace platform::ui {
class Label;
class IconView;
}

namespace account::sign_in {

// The curve every rule animation follows: cubic (0.42, 0.0, 0.58, 1.0).
[[nodiscard]] double ruleCurve(double t);
inline constexpr std::chrono::milliseconds kRuleAnimation{300};

// A read-only check box with a rule's text; a change of the flag animates.
class PasswordRuleLine : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    PasswordRuleLine(const QString& rule, bool satisfied, QWidget* parent = nullptr);

    void setSatisfied(bool satisfied);
    [[nodiscard]] bool isSatisfied() const { return satisfied_; }
    [[nodiscard]] QString rule() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool satisfied_;
    double progress_;
    platform::ui::Label* label_;
    platform::ui::Animation animation_;
};

// The six rules of the page's password, in their fixed order.
class PasswordRuleList : public QWidget {
    Q_OBJECT

public:
    explicit PasswordRuleList(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] const std::vector<PasswordRuleLine*>& lines() const { return lines_; }

private:
    std::vector<PasswordRuleLine*> lines_;
    platform::state::ProviderWatcher* watcher_;
};

// "查看密码规则": collapsed at first; a tap opens or closes the rule list.
class PasswordRulesHint : public QWidget {
    Q_OBJECT

public:
    explicit PasswordRulesHint(platform::state::Container& container, QWidget* parent = nullptr);

    void toggle();
    [[nodiscard]] bool isExpanded() const { return expanded_; }
    [[nodiscard]] PasswordRuleList* list() const { return list_; }

private:
    void apply(double value);

    bool expanded_ = false;
    QWidget* toggleRow_;
    QWidget* icon_;
    QWidget* clip_;
    PasswordRuleList* list_;
    platform::ui::Animation animation_;
};

}  // namespace account::sign_in
