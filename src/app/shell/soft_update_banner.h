#pragma once

#include "app/version/version_gate.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace platform::ui {
class Button;
}
namespace app::version {
class ResumeWatcher;
}

namespace app::shell {

inline constexpr char kSoftUpdateText[] = "发现新版本，建议更新以获得最新功能与修复";
inline constexpr char kUpdateNow[] = "立即更新";
inline constexpr char kUpdateLater[] = "稍后";

// The strip on the theme's primary container colour that offers an update
// while the gate says softPrompt, above the page. "稍后" hides it until the
// next return to the foreground or the next new value of the gate, whichever
// comes first, and shows it again then while the prompt stands; nothing is
// stored.
class SoftUpdateBanner : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    SoftUpdateBanner(platform::state::Container& container, QWidget* child, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* child() const { return child_; }
    [[nodiscard]] QWidget* strip() const { return strip_; }
    [[nodiscard]] bool isStripShown() const;
    [[nodiscard]] platform::ui::Button* updateButton() const { return update_; }
    [[nodiscard]] platform::ui::Button* laterButton() const { return later_; }
    [[nodiscard]] app::version::ResumeWatcher* resumeWatcher() const { return resume_; }

    // What "立即更新" runs; its outcome is not shown.
    QCoro::Task<> startUpdate();

private:
    void refresh();
    void showState();

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_;
    QWidget* strip_;
    platform::ui::Button* update_;
    platform::ui::Button* later_;
    app::version::ResumeWatcher* resume_;
    QWidget* child_;
    std::optional<app::version::VersionGateResult> prompt_;
    bool dismissed_ = false;
};

}  // namespace app::shell
