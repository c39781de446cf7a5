/*
 * Shows which password rules are met and animates each change. PasswordRuleList turns the checks
 * of passwordValidationProvider into flags and hands each one to the PasswordRuleLine at the same
 * index, which fades between its two icons. PasswordRulesHint puts such a list under a button row
 * and opens it by height. Both animations move a plain value between 0 and 1 and pass it through
 * ruleCurve(), so painting and layout work with the eased value.
 */
#include "account/sign_in/password_rule_list.h"

#include "account/sign_in/password_validation.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"
#include "platform/ui/themed.h"

#include <QHBoxLayout>
#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace account::sign_in {

namespace {

// Side of the status icon in pixels. The line's left margin, size hint and painting all build on
// it, so the text starts at 16 + 8 = 24.
constexpr int kBox = 16;

// The order must match flagsOf(): the list pairs text i with flag i, so a swap in one place only
// would put a tick beside the wrong rule.
const std::array<const char*, 6> kRuleTexts = {
    "至少 8 个字符",     "包含大写字母 (A-Z)", "包含小写字母 (a-z)", "包含数字 (0-9)",
    "包含半角特殊符号 (例如 !@#$)", "仅使用英文半角字符",
};

std::array<bool, 6> flagsOf(const PasswordRuleChecks& checks) {
    return {checks.minimumLength, checks.upperCase, checks.lowerCase,
            checks.digit,         checks.symbol,    checks.halfWidthOnly};
}

// A cubic Bézier easing from (0, 0) to (1, 1) with control points
// (x1, y1) and (x2, y2): x(s) is solved for s, then y(s) is the value.
double bezier(double t, double x1, double y1, double x2, double y2) {
    // One coordinate of the curve; the end points are built into the formula, so only the two
    // control values are passed. At s = 0.5 with 0.42 and 0.58 it gives 0.1575 + 0.2175 + 0.125 =
    // 0.5.
    const auto at = [](double s, double p1, double p2) {
        const double u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    double low = 0, high = 1, s = t;
    // Halving works because x(s) never falls while x1 and x2 lie between 0 and 1. Thirty rounds
    // narrow s to about 1e-9.
    for (int i = 0; i < 30; ++i) {
        s = (low + high) / 2;
        if (at(s, x1, x2) < t) low = s; else high = s;
    }
    return at(s, y1, y2);
}

// The row that opens and closes the list: a button, so that Tab reaches it
// and Space presses it, with the kit's focus ring while it has the focus.
class Toggle : public platform::ui::Themed<QAbstractButton> {
public:
    std::function<void()> onTap;

    Toggle() {
        setFocusPolicy(Qt::StrongFocus);
        // The button has no text of its own, since the visible label is a child widget, so the
        // accessible name has to be set here.
        setAccessibleName(QStringLiteral("查看密码规则"));
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (onTap) onTap();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!hasFocus()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        platform::ui::paintFocusRing(painter, QRectF(rect()).adjusted(2, 2, -2, -2), 4, theme());
    }
};

// The expand icon, turned by the hint's animation.
class TurningChevron final : public platform::ui::Themed<QWidget> {
public:
    TurningChevron() { setFixedSize(20, 20); }
    void setTurn(double quarterTurns) {
        turn_ = quarterTurns;
        update();
    }
    [[nodiscard]] double turn() const { return turn_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The origin moves to the centre for the rotation and back again; otherwise the icon would
        // swing around its top left corner. A turn of 0.5 gives 45 degrees, and 1 makes the right
        // chevron point down.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(90.0 * turn_);
        painter.translate(-width() / 2.0, -height() / 2.0);
        platform::ui::paintIcon(painter, QRectF(rect()), platform::ui::icons::chevronRight,
                                theme().colors.mutedForeground, 20);
    }

private:
    double turn_ = 0;
};

}  // namespace

double ruleCurve(double t) {
    // Both ends are returned exactly, because the halving only comes close to them. paintEvent()
    // and apply() compare with 0 and 1 to leave out an icon or hide the list.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return bezier(t, 0.42, 0.0, 0.58, 1.0);
}

// The progress starts at the end that fits the flag, so a rule that is already met appears ticked
// without a fade.
PasswordRuleLine::PasswordRuleLine(const QString& rule, bool satisfied, QWidget* parent)
    : Themed<QWidget>(parent),
      satisfied_(satisfied),
      progress_(satisfied ? 1.0 : 0.0),
      label_(new platform::ui::Label(rule, platform::ui::TextRole::small)),
      animation_([this](double value) {
          progress_ = ruleCurve(value);
          update();
      }) {
    animation_.reset(progress_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kBox + 8, 6, 0, 6);
    layout->addWidget(label_, 1);
}

QString PasswordRuleLine::rule() const { return label_->text(); }

// Mirrors the margins set in the constructor: 24 on the left, 6 above and 6 below. A text 12 high
// still gives 16 + 12 = 28, so the icon always has room.
QSize PasswordRuleLine::sizeHint() const {
    const QSize text = label_->sizeHint();
    return {text.width() + kBox + 8, std::max(text.height(), kBox) + 12};
}

void PasswordRuleLine::setSatisfied(bool satisfied) {
    // An unchanged flag must not restart the fade, as the list passes on all six flags at every
    // update.
    if (satisfied == satisfied_) return;
    satisfied_ = satisfied;
    animation_.animateTo(satisfied ? 1.0 : 0.0, kRuleAnimation);
}

void PasswordRuleLine::paintEvent(QPaintEvent*) {
    // A status, not a control: an empty ring while the rule is unmet, a
    // filled tick once it is met, cross-faded by the rule's animation.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& colors = theme().colors;
    const QRectF box(0, (height() - kBox) / 2.0, kBox, kBox);
    if (progress_ < 1) {
        // The two opacities add up to 1: at a progress of 0.25 the ring is drawn at 0.75 and the
        // tick at 0.25.
        painter.setOpacity(1 - progress_);
        platform::ui::paintIcon(painter, box, QStringLiteral("radio_button_unchecked"), colors.mutedForeground, kBox);
    }
    if (progress_ > 0) {
        painter.setOpacity(progress_);
        platform::ui::paintIcon(painter, box, QStringLiteral("check_circle"), colors.primary, kBox);
    }
}

PasswordRuleList::PasswordRuleList(platform::state::Container& container, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Read once up front so that the lines are built with the current flags; the refresh below
    // then finds nothing to animate.
    const auto flags = flagsOf(container.read(passwordValidationProvider));
    for (std::size_t i = 0; i < kRuleTexts.size(); ++i) {
        auto* line = new PasswordRuleLine(QString::fromUtf8(kRuleTexts[i]), flags[i]);
        lines_.push_back(line);
        layout->addWidget(line);
    }
    // The callback uses both watcher_ and lines_, so the lines are created first and refresh() is
    // called only after the assignment.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] {
        const auto now = flagsOf(watcher_->watch(passwordValidationProvider));
        for (std::size_t i = 0; i < lines_.size(); ++i) lines_[i]->setSatisfied(now[i]);
    });
    watcher_->refresh();
}

PasswordRulesHint::PasswordRulesHint(platform::state::Container& container, QWidget* parent)
    : QWidget(parent),
      toggleRow_(new Toggle),
      icon_(new TurningChevron),
      clip_(new QWidget),
      list_(new PasswordRuleList(container)),
      animation_([this](double value) { apply(ruleCurve(value)); }) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* row = new QHBoxLayout(toggleRow_);
    row->setContentsMargins(0, 4, 0, 4);
    row->addWidget(new platform::ui::Label(QStringLiteral("查看密码规则"), platform::ui::TextRole::small,
                                           platform::ui::ColorRole::mutedForeground));
    row->addWidget(icon_);
    row->addStretch(1);
    toggleRow_->setCursor(Qt::PointingHandCursor);
    // The member is a plain QWidget pointer because Toggle exists only in this source file; the
    // cast is valid as the constructor creates that very type.
    static_cast<Toggle*>(toggleRow_)->onTap = [this] { toggle(); };
    layout->addWidget(toggleRow_);
    auto* clipLayout = new QVBoxLayout(clip_);
    clipLayout->setContentsMargins(0, 0, 0, 0);
    clipLayout->addWidget(list_);
    layout->addWidget(clip_);
    layout->addStretch(1);  // spare height stays below the list
    animation_.reset(0);
    apply(0);
}

// The flag flips at once while the height follows, so isExpanded() tells the target state and a
// second tap during the animation turns it back.
void PasswordRulesHint::toggle() {
    expanded_ = !expanded_;
    animation_.animateTo(expanded_ ? 1.0 : 0.0, kRuleAnimation);
}

void PasswordRulesHint::apply(double value) {
    // The list opens by its height; the icon turns a quarter turn with it.
    clip_->setFixedHeight(static_cast<int>(std::round(list_->sizeHint().height() * value)));
    // At 0 the clip is hidden as well as flat, which takes it out of the layout.
    clip_->setVisible(value > 0);
    static_cast<TurningChevron*>(icon_)->setTurn(value);
}

}  // namespace account::sign_in
