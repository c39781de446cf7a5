/*
 * Loads the moderation status of one product and shows it in a modal dialog that can refresh
 * itself. The constructor and reload() both draw the loading view and start a request; its outcome
 * is stored, drawn by present() and, while the status is pending, may arm a timer that calls
 * reload() again. finished_ and detail_ together choose the view: unfinished is loading, finished
 * without a detail is failure, and finished with one is the status. reloadCount_ ties each reply
 * to the request that is current, so it must change before a new request starts.
 */
#include "library/publish/moderation_status_dialog.h"

#include "app/dialogs/show_app_dialog.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "library/publish/moderation_texts.h"
#include "library/publish/publish_toasts.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/progress_spinner.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/theme_scope.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>

namespace library::publish {
namespace {

namespace ui = platform::ui;
namespace models = protocol::models;

// The text points at a string literal, so it stays valid for the whole run; it is decoded as UTF-8
// when shown. The icon is empty for pending, where present() draws a spinner instead.
struct StatusLook {
    const char* text;
    QColor color;
    QString icon;
};

// The widget serves only to look up the theme's destructive colour; the other colours are fixed.
StatusLook lookOf(models::ModerationStatus status, const QWidget* widget) {
    switch (status) {
    case models::ModerationStatus::passed:
        return {"审核通过", QColor(0x16, 0xA3, 0x4A), ui::icons::check};
    case models::ModerationStatus::pending:
        return {"审核中", QColor(0xF5, 0x9E, 0x0B), {}};
    case models::ModerationStatus::rejected:
        return {"审核未通过", ui::themeOf(widget).colors.destructive, ui::icons::errorOutline};
    // Leaves the switch for the return below it, which also covers a value outside the listed
    // cases.
    case models::ModerationStatus::suspiciousPass:
        break;
    }
    return {"疑似通过", QColor(0x60, 0x7D, 0x8B), ui::icons::info};
}

// Builds one row without a parent; the layout it is added to takes it over. The field is always
// named, while a blank sub-label, decision or media type is left out, so a finding with only a
// decision reads "字段: … · 判定: …".
QWidget* findingTile(const models::PublishModerationViolation& violation) {
    auto* tile = new ui::ListTile(trimmedOrNull(violation.label()).value_or(QStringLiteral("未知违规")));
    tile->setObjectName(QStringLiteral("moderation-finding"));
    QStringList parts{QStringLiteral("字段: ") + violation.field()};
    if (const auto sub = trimmedOrNull(violation.subLabel())) parts << *sub;
    if (const auto decision = trimmedOrNull(violation.decision())) parts << QStringLiteral("判定: ") + *decision;
    tile->setSubtitle(parts.join(QStringLiteral(" · ")));
    tile->setLeading(new ui::IconView(ui::icons::warning, 18));
    if (const auto media = trimmedOrNull(violation.mediaType()))
        tile->setTrailing(new ui::Label(*media, ui::TextRole::small, ui::ColorRole::mutedForeground));
    return tile;
}

}  // namespace

ModerationStatusDialog::ModerationStatusDialog(platform::state::Container& container, std::int64_t spectrumProductId,
                                               bool autoRefreshWhilePending, QWidget* parent)
    : ui::Dialog(QStringLiteral("审核状态"), {}, parent),
      container_(container),
      productId_(spectrumProductId),
      autoRefresh_(autoRefreshWhilePending) {
    setObjectName(QStringLiteral("moderation-status-dialog"));
    setMaxWidth(560);
    // The button row and its layout must exist before present() runs, since that reads the layout
    // back from this widget and casts it.
    buttons_ = new QWidget;
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    addAction(buttons_);
    present();
    platform::async::startDetached(request(reloadCount_), QStringLiteral("ModerationStatusDialog.load"));
}

void ModerationStatusDialog::reload() {
    // Raised before anything else, so a reply still under way no longer matches: with request 0
    // running, a reload makes the count 1 and reply 0 is dropped.
    ++reloadCount_;
    finished_ = false;
    detail_.reset();
    // Stops a waiting automatic refresh, which would otherwise start one more reload soon after
    // this one.
    refresh_.cancel();
    present();
    platform::async::startDetached(request(reloadCount_), QStringLiteral("ModerationStatusDialog.load"));
}

QCoro::Task<> ModerationStatusDialog::request(int generation) {
    // The dialog may be closed and deleted while the reply is awaited. The guarded pointer is
    // tested before any member is read again, and the generation is compared only after that.
    QPointer<ModerationStatusDialog> self(this);
    auto& client = *container_.read(app::state::clientProvider);
    // Stays null when the call throws, and that null is what present() shows as a failed load.
    models::Ptr<models::ModerationStatusDetail> detail;
    try {
        detail = co_await client.moderationQuery().getProductModerationStatus(productId_);
    } catch (...) {
        // An unknown status fails the decode: shown as a failed request.
    }
    // A superseded request is never shown.
    if (!self || generation != reloadCount_) co_return;
    // Both fields are set before present(), which picks its view from them, and before
    // armRefresh(), which reads the status.
    finished_ = true;
    detail_ = std::move(detail);
    present();
    armRefresh();
}

// Keeps a polling cycle going: a pending reply waits 3000 ms, reloads and comes back here. The
// cycle ends at the first reply that is not pending, and a failed load does not retry by itself
// because it has no detail.
void ModerationStatusDialog::armRefresh() {
    refresh_.cancel();
    if (!autoRefresh_ || !detail_ || detail_->moderationStatus() != models::ModerationStatus::pending) return;
    refresh_.start(kRefreshDelay, [self = QPointer<ModerationStatusDialog>(this)] {
        if (self) self->reload();
    });
}

// Rebuilds the buttons and the body from nothing on each call. Each of the three views sets its
// body, adds its buttons and then asks for a new layout, so a new view needs all three steps.
void ModerationStatusDialog::present() {
    auto* buttonRow = static_cast<QHBoxLayout*>(buttons_->layout());
    // Deleting a layout item does not delete the widget it holds, so both are deleted here;
    // otherwise old buttons would stay beside the new ones.
    while (auto* item = buttonRow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto addButton = [this, buttonRow](const QString& label, ui::ButtonVariant variant, std::function<void()> run) {
        auto* button = new ui::Button(label, variant);
        // Queued: a press may rebuild the row that holds the button.
        connect(button, &QAbstractButton::clicked, this, std::move(run), Qt::QueuedConnection);
        buttonRow->addWidget(button);
    };
    if (!finished_) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("moderation-status-loading"));
        box->setFixedHeight(120);
        auto* line = new QHBoxLayout(box);
        line->addStretch();
        line->addWidget(new ui::ProgressSpinner);
        line->addStretch();
        column->addWidget(box);
        setBody(content);
        addButton(QStringLiteral("关闭"), ui::ButtonVariant::primary, [this] { ui::closeModalOf(this); });
        relayoutModalOf(this);
        return;
    }
    if (!detail_) {
        auto* failed = new ui::Label(QStringLiteral("加载审核详情失败，请稍后重试。"));
        failed->setObjectName(QStringLiteral("moderation-status-failed"));
        column->addWidget(failed);
        setBody(content);
        addButton(QStringLiteral("重试"), ui::ButtonVariant::outline, [this] { reload(); });
        addButton(QStringLiteral("关闭"), ui::ButtonVariant::primary, [this] { ui::closeModalOf(this); });
        relayoutModalOf(this);
        return;
    }
    const auto status = detail_->moderationStatus();
    const auto look = lookOf(status, this);
    auto* statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(0, 0, 0, 0);
    if (status == models::ModerationStatus::pending) {
        auto* spinner = new ui::ProgressSpinner(ui::SpinnerSize::small);
        spinner->setFixedSize(16, 16);
        statusRow->addWidget(spinner);
    } else {
        auto* icon = new ui::IconView(look.icon, 18);
        icon->setColor(look.color);
        statusRow->addWidget(icon);
    }
    statusRow->addSpacing(8);
    auto* text = new ui::Label(QString::fromUtf8(look.text));
    text->setObjectName(QStringLiteral("moderation-status-text"));
    text->setWeight(700);
    text->setColor(look.color);
    statusRow->addWidget(text);
    statusRow->addStretch();
    column->addLayout(statusRow);
    column->addSpacing(8);
    // Two of five finished tasks read "已完成 2/5".
    auto* tasks = new ui::Label(QStringLiteral("已完成 ") + QString::number(detail_->completedTasks()) + QStringLiteral("/") +
                                QString::number(detail_->totalTasks()));
    tasks->setObjectName(QStringLiteral("moderation-status-tasks"));
    column->addWidget(tasks);
    if (status == models::ModerationStatus::pending) {
        column->addSpacing(4);
        column->addWidget(new ui::Label(QStringLiteral("审核进行中，可点击刷新查看最新状态。"), ui::TextRole::bodySmall,
                                        ui::ColorRole::mutedForeground));
    }
    // An absent list is treated as an empty one, so the heading below is not shown without rows
    // under it.
    const auto violations = detail_->violations().value_or(std::vector<models::Ptr<models::PublishModerationViolation>>{});
    if ((status == models::ModerationStatus::rejected || status == models::ModerationStatus::suspiciousPass) &&
        !violations.empty()) {
        column->addSpacing(12);
        auto* heading = new ui::Label(QStringLiteral("违规详情"));
        heading->setWeight(700);
        column->addWidget(heading);
        column->addSpacing(8);
        for (const auto& violation : violations) column->addWidget(findingTile(*violation));
    }
    column->addStretch();
    auto* area = new ui::ScrollArea;
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setMaximumSize(560, 460);
    // Measured once the content is filled: a hint of 200 gives a minimum of 204, while a hint of
    // 600 is held at 460 and the rest scrolls.
    area->setMinimumHeight(std::min(460, content->sizeHint().height() + 4));
    setBody(area);
    addButton(QStringLiteral("刷新"), ui::ButtonVariant::outline, [this] { reload(); });
    addButton(QStringLiteral("关闭"), ui::ButtonVariant::primary, [this] { ui::closeModalOf(this); });
    relayoutModalOf(this);
}

// The dialog holds the container by reference, so the container must outlive it.
QCoro::Task<> showModerationStatusDialog(QWidget* context, platform::state::Container& container,
                                         std::int64_t spectrumProductId, bool autoRefreshWhilePending) {
    co_await app::dialogs::showAppDialog(
        [&container, spectrumProductId, autoRefreshWhilePending]() -> QWidget* {
            return new ModerationStatusDialog(container, spectrumProductId, autoRefreshWhilePending);
        },
        context);
}

}  // namespace library::publish
