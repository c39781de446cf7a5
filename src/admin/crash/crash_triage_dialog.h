#pragma once

#include "platform/ui/dialog.h"
#include "protocol/models/feedback.h"

#include <QMetaType>

#include <optional>
#include <vector>

namespace platform::ui {
class Select;
class TextArea;
}

namespace admin {

// What "上报代码员" gives back.
struct CrashTriageResult {
    protocol::models::TriageDecision decision = protocol::models::TriageDecision::report;
    // In the order they were chosen; empty is sent as [].
    std::vector<protocol::models::FeedbackTagType> tags;
    std::optional<QString> extraNotes;  // trimmed; none when blank
};

// "上报代码员": the decision (上报 / 二次审议 / 归档, starting at 上报), the tag
// chips (缺陷 chosen at first) and the extra notes; "提交" closes with the
// result, "取消" with none.
class CrashTriageDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    explicit CrashTriageDialog(QWidget* parent = nullptr);

    [[nodiscard]] CrashTriageResult result() const;

private:
    platform::ui::Select* decision_ = nullptr;
    platform::ui::TextArea* notes_ = nullptr;
    std::vector<protocol::models::FeedbackTagType> tags_;
    bool submitted_ = false;
};

// Opens the dialog over `context`; none when it was cancelled or dismissed.
[[nodiscard]] QCoro::Task<std::optional<CrashTriageResult>> askCrashTriage(QWidget* context);

}  // namespace admin

Q_DECLARE_METATYPE(admin::CrashTriageResult)
