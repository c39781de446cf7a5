/*
 * Lays out the form for one content report and runs its submission. The chips set `reason_`, and
 * `submit()` checks it, locks the form and sends the report through the notifier of
 * `ugcReportSubmitProvider`. A failure unlocks the form, while a success leaves it locked as the
 * page closes. Since the page can be destroyed at either await, each continuation checks a guarded
 * pointer before touching members.
 */
#include "community/feedback/report_submit_page.h"

#include "app/router/pop_route.h"
#include "app/shared_views/help_topic_body.h"
#include "app/shared_views/small_shared_views.h"
#include "community/feedback/busy_button.h"
#include "community/feedback/choice_chip.h"
#include "community/feedback/ugc_reports.h"
#include "platform/async/unawaited.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/state/container.h"
#include "platform/ui/label.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/text_area.h"
#include "platform/ui/toaster.h"

#include <QPointer>
#include <QVBoxLayout>

namespace community::feedback {

namespace {

platform::ui::Label* strongLabel(const QString& text) {
    auto* label = new platform::ui::Label(text, platform::ui::TextRole::bodyMedium);
    label->setWeight(600);
    return label;
}

}  // namespace

ReportSubmitPage::ReportSubmitPage(platform::state::Container& container, app::router::UgcReportTarget target,
                                   QWidget* parent)
    : Themed(parent), container_(container), target_(std::move(target)) {
    setObjectName(QStringLiteral("report-submit-page"));
    setAttribute(Qt::WA_StyledBackground);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto* header = new platform::ui::PageHeader(QStringLiteral("举报不良信息"));
    header->addLeading(new app::shared_views::AppBackButton);
    page->addWidget(header);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    // Trimming affects only what is shown: a blank title gets no line and leaves `targetTitle_`
    // null, while `target_` keeps the title as it was given.
    const QString title = target_.title.value_or(QString()).trimmed();
    if (!title.isEmpty()) {
        auto* line = new QWidget;
        auto* row = new QVBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        row->addWidget(new platform::ui::Label(QStringLiteral("举报对象"), platform::ui::TextRole::small,
                                               platform::ui::ColorRole::mutedForeground));
        targetTitle_ = new platform::ui::Label(title, platform::ui::TextRole::bodyMedium);
        targetTitle_->setObjectName(QStringLiteral("report-target-title"));
        targetTitle_->setWordWrap(true);
        row->addWidget(targetTitle_);
        column->addWidget(line);
    }
    column->addWidget(strongLabel(QStringLiteral("举报原因")));
    auto* chips = new app::shared_views::WrapRow(8);
    // The chips are appended in the order of `kUgcReportReasons`, and `choose()` pairs the two by
    // index. A chip added out of order or left out would highlight the wrong reason.
    for (const auto reason : kUgcReportReasons) {
        auto* chip = new ReportReasonChip(ugcReportReasonLabel(reason));
        connect(chip, &QAbstractButton::clicked, this, [this, reason] { choose(reason); });
        chips->addWidget(chip);
        chips_.push_back(chip);
    }
    column->addWidget(chips);
    column->addWidget(new platform::ui::Label(QStringLiteral("补充说明（可选）"), platform::ui::TextRole::label));
    detail_ = new platform::ui::TextArea(2, 4);
    detail_->setObjectName(QStringLiteral("report-detail-field"));
    detail_->setPlaceholderText(QStringLiteral("请简要描述问题，便于我们核实"));
    column->addWidget(detail_);
    error_ = new platform::ui::Label(QString(), platform::ui::TextRole::bodySmall, platform::ui::ColorRole::destructive);
    error_->setObjectName(QStringLiteral("report-error-text"));
    error_->setWordWrap(true);
    error_->hide();
    column->addWidget(error_);
    auto* button = new BusyButton(QStringLiteral("提交"));
    button->setObjectName(QStringLiteral("report-submit-button"));
    submit_ = button;
    connect(submit_, &QAbstractButton::clicked, this,
            [this] { platform::async::startDetached(this->submit(), QStringLiteral("ReportSubmitPage.submit")); });
    column->addWidget(submit_);
    column->addStretch(1);
    auto* area = new platform::ui::ScrollArea;
    area->setWidget(body);
    page->addWidget(area, 1);
}

// `isHidden()` reports whether the label itself was hidden, not whether it is on screen, so the
// result is right even before the page is shown.
platform::ui::Label* ReportSubmitPage::errorLabel() const { return error_->isHidden() ? nullptr : error_; }

// Selects exactly one reason and clears any error, such as the one asking for a reason. Choosing
// the reason at index 2 selects chip 2 and deselects the rest; choosing it again changes nothing,
// so a choice can be replaced but not withdrawn.
void ReportSubmitPage::choose(protocol::models::UgcReportReason reason) {
    if (submitting_) return;
    reason_ = reason;
    for (std::size_t i = 0; i < chips_.size(); ++i) chips_[i]->setSelected(kUgcReportReasons[i] == reason);
    setErrorText(std::nullopt);
}

// `nullopt` hides the label, so it takes no space in the column. An empty string that is present
// would still show it, since visibility follows the optional and not the text.
void ReportSubmitPage::setErrorText(std::optional<QString> text) {
    error_->setText(text.value_or(QString()));
    error_->setVisible(text.has_value());
}

void ReportSubmitPage::setSubmitting(bool submitting) {
    submitting_ = submitting;
    // The cast holds because the constructor stores a `BusyButton` in `submit_`; putting another
    // button type there would make it undefined behaviour.
    static_cast<BusyButton*>(submit_)->setBusy(submitting);
    for (auto* chip : chips_) chip->setEnabled(!submitting);
}

// Everything up to the notifier call runs without suspending, so `submitting_` is set before
// another click can be handled, and a second click then returns at once. Without a reason nothing
// is sent and the form stays editable.
QCoro::Task<> ReportSubmitPage::submit() {
    if (submitting_) co_return;
    if (!reason_) {
        setErrorText(QStringLiteral("请选择举报原因后再提交。"));
        co_return;
    }
    setErrorText(std::nullopt);
    setSubmitting(true);
    const QPointer<ReportSubmitPage> self(this);
    // Held for the call: the notifier lives while something uses it.
    auto keep = container_.listen(ugcReportSubmitProvider, [](const auto&) {});
    const auto notifier = container_.read(ugcReportSubmitProvider.notifier());
    try {
        // The notifier takes the target, text and reason by value, so typing in the detail field
        // during the call does not alter the report being sent.
        co_await notifier->submit(target_, detail_->text(), *reason_, self.data());
    } catch (...) {
        // reportError has toasted the message; the form stays for another try.
        if (self) self->setSubmitting(false);
        co_return;
    }
    // The report has been accepted by now; if the page was closed meanwhile, only the toast and
    // the navigation are skipped.
    if (!self) co_return;
    if (auto* toaster = platform::ui::Toaster::of(this))
        toaster->show({.title = QStringLiteral("举报已提交"), .anchor = toaster->child()});
    // The submitting state is kept on here, so the same report cannot be sent again while the page
    // is closing.
    const bool popped = co_await app::router::popRouteOrNavigator(this);
    if (popped || !self) co_return;
    // Reached when there was nothing to pop, for example if the page was opened directly by its
    // route; going to the root gets the user off the finished form.
    if (auto* router = platform::router::PageHost::routerOf(this)) router->go(QStringLiteral("/"));
}

}  // namespace community::feedback
