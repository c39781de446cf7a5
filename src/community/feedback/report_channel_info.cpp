/*
 * Builds a static notice card with the report address, the reportable reasons and a note on
 * handling, and paints its tinted, rounded background. The address is fixed at construction, and
 * the label and the copy action both use that one stored string. Copying runs as a detached
 * coroutine that confirms with a toast.
 */
#include "community/feedback/report_channel_info.h"

#include "community/feedback/ugc_reports.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/clipboard_bridge.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/toaster.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>

namespace community::feedback {

namespace {

platform::ui::Label* heading(const QString& text) {
    auto* label = new platform::ui::Label(text, platform::ui::TextRole::bodyMedium);
    label->setWeight(600);
    return label;
}

platform::ui::Label* paragraph(const QString& text) {
    auto* label = new platform::ui::Label(text, platform::ui::TextRole::bodySmall, platform::ui::ColorRole::mutedForeground);
    label->setWordWrap(true);
    return label;
}

// Joins the labels in the order of `kUgcReportReasons`, the array from which the report form
// builds its chips, so a reason added there appears in both places. Labels A, B and C give
// "A、B、C".
QString reportableContent() {
    QStringList labels;
    for (const auto reason : kUgcReportReasons) labels << ugcReportReasonLabel(reason);
    return labels.join(QStringLiteral("、"));
}

}  // namespace

ReportChannelInfo::ReportChannelInfo(QString email, QWidget* parent) : Themed(parent), email_(std::move(email)) {
    setObjectName(QStringLiteral("report-channel-info"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->addWidget(heading(QStringLiteral("举报邮箱")));
    row->addStretch(1);
    copy_ = new platform::ui::Button(QStringLiteral("复制"), platform::ui::ButtonVariant::ghost);
    copy_->setObjectName(QStringLiteral("report-email-copy"));
    copy_->setSize(platform::ui::ButtonSize::small);
    connect(copy_, &QAbstractButton::clicked, this,
            [this] { platform::async::startDetached(copyEmail(), QStringLiteral("copyReportEmail")); });
    row->addWidget(copy_);
    column->addLayout(row);
    auto* address = new platform::ui::Label(email_, platform::ui::TextRole::bodyMedium);
    address->setObjectName(QStringLiteral("report-email"));
    address->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(address);
    column->addSpacing(6);
    column->addWidget(heading(QStringLiteral("可举报内容")));
    auto* content = paragraph(reportableContent());
    content->setObjectName(QStringLiteral("report-reportable-content"));
    column->addWidget(content);
    column->addSpacing(6);
    column->addWidget(heading(QStringLiteral("处理说明")));
    column->addWidget(paragraph(QStringLiteral(
        "我们会对收到的举报进行结构化受理与核实，并按处理状态更新结果；账户注销后举报记录将匿名化保留。")));
}

// The widget can be destroyed while the clipboard write is pending, so `this` may be used after
// the await only once `self` has been checked. The toast comes after the write, so a write that
// throws shows no confirmation.
QCoro::Task<> ReportChannelInfo::copyEmail() {
    const QPointer<ReportChannelInfo> self(this);
    co_await platform::richtext::clipboardBridge().writeText(email_);
    if (!self) co_return;
    // Without a toaster for this widget the address is still copied, just without a message.
    if (auto* toaster = platform::ui::Toaster::of(this))
        toaster->show({.title = QStringLiteral("已复制举报邮箱"), .anchor = toaster->child()});
}

void ReportChannelInfo::paintEvent(QPaintEvent*) {
    const auto& colors = theme().colors;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(platform::ui::withOpacity(colors.primary, theme().isDark() ? 0.08 : 0.04));
    const qreal radius = theme().metrics.radius + 4;
    // A pen one unit wide is centred on its path, so the half-unit inset keeps the whole border
    // inside the widget. At 200 by 100 the path runs from 0.5 to 199.5 across, and the right edge
    // covers 199 to 200.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace community::feedback
