#pragma once

#include "platform/ui/themed.h"
#include "protocol/models/admin_demo_credit.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

namespace platform::state {
class Container;
}
namespace platform::ui {
class Label;
class Select;
class TextField;
}  // namespace platform::ui
namespace community::feedback {
class BusyButton;
}

namespace admin {

class MonoTextPanel;

// "用户余额加款": a preview that the server audits and answers with a grant
// request id, then the apply of exactly that preview behind the typed
// phrase. Changing the phone, the amount or the note drops the preview, so
// only what was previewed can be applied; pressing "确认入账" again sends
// the same grant id, which the server answers as a replay.
class AdminUserBalanceCreditPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit AdminUserBalanceCreditPage(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] bool canApply() const;
    [[nodiscard]] bool isBusy() const { return previewing_ || applying_; }

    QCoro::Task<> runPreview();
    QCoro::Task<> runApply();

private:
    void invalidate();
    void setPreview(protocol::models::Ptr<protocol::models::AdminUserBalanceCreditPreviewResult> preview);
    void setResult(protocol::models::Ptr<protocol::models::AdminUserBalanceCreditApplyResult> result);
    void setPreviewError(const QString& text);
    void setApplyError(const QString& text);
    void refresh();
    [[nodiscard]] protocol::models::AdminUserBalanceCreditNote note() const;

    platform::state::Container& container_;
    platform::ui::TextField* phone_;
    platform::ui::TextField* amount_;
    platform::ui::Select* noteSelect_;
    community::feedback::BusyButton* previewButton_;
    platform::ui::Label* previewError_;
    MonoTextPanel* previewPanel_;
    QWidget* applySection_;
    platform::ui::TextField* reason_;
    community::feedback::BusyButton* applyButton_;
    platform::ui::Label* applyError_;
    MonoTextPanel* resultPanel_;

    bool previewing_ = false;
    bool applying_ = false;
    // From the first press of "确认入账" until its dialog and write end.
    bool applyPending_ = false;
    protocol::models::Ptr<protocol::models::AdminUserBalanceCreditPreviewResult> preview_;
    protocol::models::Ptr<protocol::models::AdminUserBalanceCreditApplyResult> result_;
};

}  // namespace admin
