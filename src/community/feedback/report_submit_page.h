#pragma once

#include "app/router/route_extras.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace platform::state {
class Container;
}
namespace platform::ui {
class Button;
class Label;
class ProgressSpinner;
class TextArea;
}  // namespace platform::ui
namespace protocol::models {
enum class UgcReportReason : int;
}

namespace community::feedback {

class ReportReasonChip;

// "举报不良信息": the form of one content report, a page of the route
// "/report/submit" or pushed over a dialog. A success toasts "举报已提交"
// and closes the page; a failure keeps the form as it was.
class ReportSubmitPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    ReportSubmitPage(platform::state::Container& container, app::router::UgcReportTarget target,
                     QWidget* parent = nullptr);

    QCoro::Task<> submit();

    [[nodiscard]] const std::vector<ReportReasonChip*>& reasonChips() const { return chips_; }
    [[nodiscard]] platform::ui::TextArea* detailField() const { return detail_; }
    [[nodiscard]] platform::ui::Button* submitButton() const { return submit_; }
    // Null while no error shows.
    [[nodiscard]] platform::ui::Label* errorLabel() const;
    // Null without a target title.
    [[nodiscard]] platform::ui::Label* targetLabel() const { return targetTitle_; }
    [[nodiscard]] bool isSubmitting() const { return submitting_; }

private:
    void choose(protocol::models::UgcReportReason reason);
    void setErrorText(std::optional<QString> text);
    void setSubmitting(bool submitting);

    platform::state::Container& container_;
    app::router::UgcReportTarget target_;
    std::optional<protocol::models::UgcReportReason> reason_;
    bool submitting_ = false;
    std::vector<ReportReasonChip*> chips_;
    platform::ui::Label* targetTitle_ = nullptr;
    platform::ui::TextArea* detail_;
    platform::ui::Label* error_;
    platform::ui::Button* submit_;
    platform::ui::ProgressSpinner* spinner_;
};

}  // namespace community::feedback
