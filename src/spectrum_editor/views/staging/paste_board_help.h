#pragma once

#include "platform/ui/dialog.h"

#include <qcoro/qcorotask.h>

#include <functional>

// "什么是暂存库？": the staging library's help, shown on its first open.
namespace workspace {

inline constexpr char kPasteBoardHelpTitle[] = "什么是暂存库？";
[[nodiscard]] QString pasteBoardHelpText();

class PasteBoardHelpDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    explicit PasteBoardHelpDialog(std::function<QCoro::Task<>()> acknowledge, QWidget* parent = nullptr);
    [[nodiscard]] platform::ui::Button* acknowledgeButton() const { return acknowledge_; }

private:
    platform::ui::Button* acknowledge_;
};

// At most 520 x 420; neither back (Escape) nor a tap beside it closes it,
// only "我知道了", which awaits `acknowledge` first.
QCoro::Task<> showPasteBoardHelp(QWidget* context, std::function<QCoro::Task<>()> acknowledge);

}  // namespace workspace
