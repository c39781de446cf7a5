/*
 * Shows how many moderation violations the workspace has and opens a list of them on request. A
 * watcher on the workspace view model drives the count, which in turn decides the title, whether
 * the card shows and the size the banner asks for. The button takes its own fresh reading of the
 * model and hands the rows to a dialog function supplied from elsewhere.
 */
#include "node_editor/shell/moderation_failure_banner.h"

#include "node_editor/shell/moderation_violation_items.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "spectrum_editor/views/workspace/logic/mindmap_workspace_view_model.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace node_editor {

namespace ui = platform::ui;

ModerationFailureBanner::ModerationFailureBanner(platform::state::Container& container, QWidget* parent)
    : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("moderation-failure-banner"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    card_ = new ui::Card;
    card_->setPadding(QMargins(12, 12, 12, 12));
    card_->setShadow(true);
    card_->setMaximumWidth(kMaxWidth);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    icon_ = new ui::IconView(ui::icons::warning, 18);
    head->addWidget(icon_, 0, Qt::AlignVCenter);
    title_ = new ui::Label({}, ui::TextRole::bodyMedium);
    title_->setObjectName(QStringLiteral("moderation-failure-banner-title"));
    title_->setWeight(700);
    head->addWidget(title_, 1);
    layout->addLayout(head);
    auto* hint = new ui::Label(QStringLiteral("请逐项处理后重新发布"), ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    locate_ = new ui::Button(QStringLiteral("查看问题并定位"), ui::ButtonVariant::outline);
    locate_->setObjectName(QStringLiteral("moderation-failure-banner-locate"));
    locate_->setSize(ui::ButtonSize::small);
    layout->addWidget(locate_, 0, Qt::AlignLeft);
    card_->setContent(column);
    outer->addWidget(card_);
    connect(locate_, &QAbstractButton::clicked, this, &ModerationFailureBanner::openList);
    // Comes after the widgets are built, since update() writes to the title and the card.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
    // Called by hand to give the icon its first colour; icon_ has to exist by now.
    themeChanged();
}

QString ModerationFailureBanner::titleText() const { return title_->text(); }

QSize ModerationFailureBanner::sizeHint() const {
    // With no violations the banner asks for no space, so a parent that sizes it by this hint
    // leaves no gap.
    return count_ > 0 ? Themed<QWidget>::sizeHint() : QSize(0, 0);
}

void ModerationFailureBanner::themeChanged() {
    icon_->setColor(theme().colors.destructive);
    Themed<QWidget>::themeChanged();
}

void ModerationFailureBanner::update() {
    const auto model = watcher_->watch(workspace::workspaceViewModelSelection());
    const auto* viewModel = model.valueOrNull();
    // A model without a value counts as zero violations, which hides the card.
    const int count = viewModel ? static_cast<int>(moderationViolationsOf(*viewModel).size()) : 0;
    // Skips needless relayouts when the model changes but the count does not. The count alone
    // would not do: at 0 with the card not yet hidden, the second test fails and the run goes on
    // to hide it.
    if (count == count_ && card_->isHidden() == (count == 0)) return;
    // Stored before the visibility and geometry calls, because sizeHint() reads count_ when the
    // layout asks again.
    count_ = count;
    title_->setText(QStringLiteral("审核未通过 ") + QString::number(count) + QStringLiteral(" 处"));
    card_->setVisible(count > 0);
    // The panel places the banner by its size.
    updateGeometry();
}

void ModerationFailureBanner::openList() {
    auto& container = watcher_->container();
    // The dialog function may be unset, in which case a press does nothing.
    const auto& show = moderationViewSeams().showViolationsDialog;
    if (container.isDisposed() || !show) return;
    // The rows of this moment, not of the last build.
    const auto model = container.read(workspace::workspaceViewModelSelection());
    // The value can be gone by the time of the press, even though the button was shown for an
    // earlier one; no dialog opens then.
    const auto* viewModel = model.valueOrNull();
    if (!viewModel) return;
    platform::async::startDetached(show(this, moderationViolationsOf(*viewModel), container),
                                   QStringLiteral("ModerationFailureBanner.openList"));
}

}  // namespace node_editor
