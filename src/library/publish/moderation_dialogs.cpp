/*
 * Shows what content moderation found and leads from a finding to its place in the editor. The
 * publish and errata rejections share one dialog builder and pass in their own rule for which rows
 * get a locate button and what it does; the issue list builds its rows itself. Locating means
 * setting issueLocateTargetProvider. The publish path then also opens the editor through the lock
 * checker, while the other two stay where they are. Callbacks run long after the dialogs are
 * built, so widgets are held by QPointer, and the container, held by reference, must outlive them.
 */
#include "library/publish/moderation_dialogs.h"

#include "app/dialogs/show_app_dialog.h"
#include "library/publish/mindmap_open_lock_checker.h"
#include "library/publish/moderation_texts.h"
#include "library/publish/open_spectrum_for_edit.h"
#include "library/publish/publish_toasts.h"
#include "platform/async/unawaited.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/state/container.h"
#include "platform/ui/badge.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/scroll_area.h"
#include "spectrum_editor/session/issues/issue_locate_target_provider.h"
#include "spectrum_editor/session/node_actions/workspace_rules.h"
#include "spectrum_editor/session/preferences/workspace_layout_notifier.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace library::publish {
namespace {

namespace ui = platform::ui;
using platform::state::Container;

// Measures the whole window, not the widget, so a narrow dialog in a wide window counts as wide. A
// null context counts as narrow.
bool windowIsWide(const QWidget* context) { return context && editor::isWideLayout(context->window()->width()); }

// Sets the target, and the dual layout for a wide window.
void locateTarget(QWidget* context, Container& container, const editor::IssueLocateTarget& target) {
    // The target is set before the layout changes, and the layout change is not awaited.
    container.read(editor::issueLocateTargetProvider.notifier())->set(target);
    if (windowIsWide(context))
        platform::async::startDetached(container.read(editor::workspaceLayoutProvider.notifier())->setDual(),
                                       QStringLiteral("moderation locate: dual layout"));
}

// A body that scrolls inside the dialog's limits.
QWidget* scrolled(QWidget* content, int maxWidth, int maxHeight) {
    auto* area = new ui::ScrollArea;
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setMaximumSize(maxWidth, maxHeight);
    // The size hint is read here, so the content must be filled before the call. Content with a
    // hint of 200 and a limit of 520 gets a minimum of 204; with a hint of 900 it gets 520 and
    // scrolls.
    area->setMinimumHeight(std::min(maxHeight, content->sizeHint().height() + 4));
    return area;
}

// globalOnly and any value not listed share the last text. The literals are UTF-8, so callers
// convert them with fromUtf8.
const char* confidenceText(ModerationIssueLocateConfidence confidence) {
    switch (confidence) {
    case ModerationIssueLocateConfidence::field:
        return "已定位到相关字段";
    case ModerationIssueLocateConfidence::nodeOnly:
        return "仅定位到节点";
    case ModerationIssueLocateConfidence::globalOnly:
        break;
    }
    return "未返回具体位置";
}

// `number` is what the user sees and counts from 1. A row that can't be located is not clickable,
// drops `onTap` and shows its confidence line in the destructive colour.
QWidget* issueRow(int number, const ModerationIssueLocation& row, std::function<void()> onTap) {
    auto* tile = new ui::ListTile(row.title);
    tile->setObjectName(QStringLiteral("moderation-issue-row"));
    tile->setLeading(new ui::Badge(QString::number(number),
                                   row.canLocate() ? ui::BadgeVariant::secondary : ui::BadgeVariant::outline));
    auto* lines = new QWidget;
    auto* column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // Location and detail are shown as plain text, so that characters such as angle brackets in a
    // finding stay visible.
    for (const auto& text : {row.location, row.detail}) {
        auto* label = new ui::Label(text, ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        column->addWidget(label);
    }
    auto* confidence = new ui::Label(QString::fromUtf8(confidenceText(row.confidence)), ui::TextRole::small,
                                     row.canLocate() ? ui::ColorRole::mutedForeground : ui::ColorRole::destructive);
    column->addWidget(confidence);
    tile->setSubtitleWidget(lines);
    tile->setClickable(row.canLocate());
    if (row.canLocate()) {
        tile->setTrailing(new ui::IconView(ui::icons::chevronRight, 18));
        // With the tile as context, the connection and the callback it holds go when the tile is
        // destroyed.
        QObject::connect(tile, &ui::ListTile::clicked, tile, std::move(onTap));
    }
    return tile;
}

}  // namespace

// Fills the hooks through which the node editor reaches this code. The assignment replaces the
// whole struct, so a hook not named here falls back to its default. The items are passed straight
// on, which requires node_editor's item and ModerationIssueLocation to be the same type.
void installModerationViews() {
    // "定位" sets the target and the dual layout; the workspace then goes there.
    node_editor::moderationViewSeams() = {
        .violationItem = moderationViolationLocation,
        .showViolationsDialog = [](QWidget* context, std::vector<node_editor::ModerationViolationItem> items,
                                   Container& container) {
            return showModerationViolationsDialog(context, std::move(items), container);
        }};
}

// `count` is the total, not the remainder: with a limit of six, nine findings give 3. It must be
// above the limit, or the number would be zero or negative; the caller checks that.
QString moreViolationsText(int count) {
    return QStringLiteral("... 还有 ") + QString::number(count - kListedViolations) + QStringLiteral(" 项违规内容");
}

QCoro::Task<> showModerationViolationsDialog(QWidget* context, std::vector<ModerationIssueLocation> rows,
                                             Container& container, std::function<void()> afterLocate) {
    // Without findings no dialog opens, and `afterLocate` is not called.
    if (rows.empty()) co_return;
    QPointer<QWidget> from(context);
    co_await app::dialogs::showAppDialog(
        [rows = std::move(rows), from, &container, afterLocate]() -> QWidget* {
            auto* dialog = new ui::Dialog(QStringLiteral("审核问题清单"));
            dialog->setObjectName(QStringLiteral("moderation-issue-list"));
            dialog->setMaxWidth(560);
            auto* content = new QWidget;
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            auto* intro = new ui::Label(QStringLiteral("请按下面的问题逐项修改。能定位的位置会自动打开对应节点或题目。"),
                                        ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
            intro->setWordWrap(true);
            column->addWidget(intro);
            column->addSpacing(12);
            QPointer<ui::Dialog> self(dialog);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                // Copied for each row, so the click handler doesn't refer to `rows`, which belongs
                // to the builder.
                const auto target = rows[i].target;
                column->addWidget(issueRow(static_cast<int>(i) + 1, rows[i], [self, from, &container, target, afterLocate] {
                    // The list closes first, and the rest works with `from`, the widget the list
                    // was opened over. If that is gone too, the target is still set but the layout
                    // stays as it is.
                    if (self) ui::closeModalOf(self);
                    if (!target) return;
                    locateTarget(from, container, *target);
                    if (afterLocate) afterLocate();
                }));
            }
            column->addStretch();
            dialog->setBody(scrolled(content, 560, 520));
            dialog->addCloseAction(QStringLiteral("关闭"), ui::ButtonVariant::outline);
            return dialog;
        },
        context);
}

// Leaves closing the publish dialog to the granted callback, so that it goes just before the route
// changes and not when the check starts. The dialog may vanish while the check is awaited, hence
// the guarded pointer.
QCoro::Task<> openEditorFromPublishDialog(QWidget* publishDialog, std::shared_ptr<MindmapOpenLockChecker> checker,
                                          platform::router::Router* router, std::int64_t spectrumId) {
    QPointer<QWidget> dialog(publishDialog);
    co_await navigateToMindmapEditGuarded(publishDialog, std::move(checker), spectrumId,
                                          {.goInsteadOfPush = false,
                                           .onGrantedBeforeRoute =
                                               [dialog] {
                                                   if (dialog) ui::closeModalOf(dialog);
                                               },
                                           .router = router});
}

namespace {

using Violation = protocol::models::Ptr<protocol::models::PublishModerationViolation>;

// The rejection dialog both members share: the message, the first six
// findings with "定位" where `canLocate` allows, the count of the rest.
QWidget* moderationRejectedDialog(const QString& title, const protocol::models::PublishResult& result,
                                  ViolationSummaryKind kind, const std::function<bool(const Violation&)>& canLocate,
                                  std::function<void(const Violation&, QPointer<ui::Dialog> self)> locate) {
    auto* dialog = new ui::Dialog(title);
    dialog->setObjectName(QStringLiteral("publish-moderation-rejected"));
    dialog->setMaxWidth(560);
    QPointer<ui::Dialog> self(dialog);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The server's message is used if trimmedOrNull() leaves anything of it, otherwise a fixed
    // sentence.
    auto* message = new ui::Label(
        trimmedOrNull(result.errorMessage()).value_or(QStringLiteral("内容审核未通过，请根据提示修改后重试。")));
    message->setWordWrap(true);
    column->addWidget(message);
    column->addSpacing(8);
    // A missing list is treated as an empty one: both show the line that no details came back.
    const auto violations = result.violations().value_or(std::vector<Violation>{});
    if (violations.empty()) column->addWidget(new ui::Label(QStringLiteral("未返回具体违规项，请检查后重试。")));
    // Nine findings with a limit of six give six rows and a closing line for the other 3; four
    // give four rows and no such line.
    const auto listed = std::min<std::size_t>(violations.size(), kListedViolations);
    for (std::size_t i = 0; i < listed; ++i) {
        // A shared pointer of its own for each row keeps the finding alive for the click handler.
        const auto violation = violations[i];
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("publish-violation-row"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* text = new ui::Label(QStringLiteral("• ") + violationSummary(*violation, kind));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        line->addWidget(text, 1);
        if (canLocate(violation)) {
            auto* button = new ui::Button(QStringLiteral("定位"), ui::ButtonVariant::ghost);
            button->setSize(ui::ButtonSize::small);
            // Each button carries its own copy of `locate`. `self` lets the callback close this
            // dialog, or find it gone already.
            QObject::connect(button, &QAbstractButton::clicked, button, [locate, violation, self] { locate(violation, self); });
            line->addWidget(button, 0, Qt::AlignTop);
        }
        column->addWidget(row);
        column->addSpacing(4);
    }
    // Keeps moreViolationsText() to counts above the limit.
    if (violations.size() > kListedViolations) {
        auto* more = new ui::Label(moreViolationsText(static_cast<int>(violations.size())), ui::TextRole::bodySmall,
                                   ui::ColorRole::mutedForeground);
        more->setObjectName(QStringLiteral("publish-violations-more"));
        column->addWidget(more);
    }
    column->addStretch();
    // Wrapped only now that all rows are in, because scrolled() measures the content.
    dialog->setBody(scrolled(content, 560, 520));
    dialog->addCloseAction(QStringLiteral("我知道了"), ui::ButtonVariant::outline);
    return dialog;
}

// A finding that carries just a field name is no place to go to, so its row gets no locate button.
bool namesAPlace(const Violation& violation) { return violation->nodeId() || violation->problemContentId(); }

// The trimmed path only decides which value is used: if trimming leaves something, the path goes
// on exactly as received, surrounding spaces included; otherwise `field` takes its place.
editor::IssueLocateTarget targetOf(const Violation& violation, std::int64_t spectrumId) {
    const auto path = trimmedOrNull(violation->fieldPath());
    return {.spectrumId = spectrumId,
            .nodeId = violation->nodeId(),
            .problemContentId = violation->problemContentId(),
            .fieldPath = path ? *violation->fieldPath() : violation->field(),
            .locator = fieldLocatorFromViolation(*violation)};
}

}  // namespace

// `router` may be null; the locate step then looks for the router of the publish dialog's page.
// Without a spectrum id the findings are listed but none can be located.
QCoro::Task<> showPublishModerationRejectedDialog(QWidget* publishDialog, Container& container,
                                                  platform::router::Router* router,
                                                  protocol::models::Ptr<protocol::models::PublishResult> result,
                                                  std::optional<std::int64_t> spectrumId) {
    QPointer<QWidget> from(publishDialog);
    // Guarded because the router might be destroyed while the dialog is open; the click then falls
    // back to the lookup.
    QPointer<platform::router::Router> explicitRouter(router);
    co_await app::dialogs::showAppDialog(
        [result, spectrumId, from, explicitRouter, &container]() -> QWidget* {
            return moderationRejectedDialog(
                QStringLiteral("发布未通过审核"), *result, ViolationSummaryKind::publish,
                [spectrumId](const Violation& violation) { return spectrumId && namesAPlace(violation); },
                [spectrumId, from, explicitRouter, &container](const Violation& violation, QPointer<ui::Dialog> self) {
                    // Dereferenced without a check: the button exists only where the rule above
                    // has seen a spectrum id.
                    const auto id = *spectrumId;
                    // Set before the editor is opened, so that the target is already waiting when
                    // the editor comes up.
                    container.read(editor::issueLocateTargetProvider.notifier())->set(targetOf(violation, id));
                    platform::router::Router* router =
                        explicitRouter ? explicitRouter.data()
                                       : (from ? platform::router::PageHost::routerOf(from) : nullptr);
                    if (!router) {
                        // Shown over the rejection dialog, which stays open here so that the
                        // findings can still be read.
                        showWarningToast(self, QString::fromUtf8(kCannotOpenTitle), QString::fromUtf8(kCannotOpenText));
                        return;
                    }
                    if (windowIsWide(from))
                        platform::async::startDetached(container.read(editor::workspaceLayoutProvider.notifier())->setDual(),
                                                       QStringLiteral("moderation locate: dual layout"));
                    // Only the rejection dialog closes here. The publish dialog has to stay, since
                    // opening the editor starts from it; if it is gone, nothing more happens.
                    if (self) ui::closeModalOf(self);
                    if (!from) return;
                    // The checker comes from the container, so an open of the same spectrum that
                    // is already being checked shares its lock touch.
                    platform::async::startDetached(
                        openEditorFromPublishDialog(from, container.read(mindmapOpenLockCheckerProvider), router, id),
                        QStringLiteral("PublishModerationRejectedDialog.locate"));
                });
        },
        publishDialog);
}

// `locate` set to false hides the button on every row, as does an errata spectrum that is missing
// or has no id.
QCoro::Task<> showErrataModerationRejectedDialog(QWidget* context, Container& container,
                                                 protocol::models::Ptr<protocol::models::PublishResult> result,
                                                 protocol::models::Ptr<protocol::models::Spectrum> errataSpectrum,
                                                 bool locate) {
    QPointer<QWidget> from(context);
    // Only the id is kept, so the dialog's callbacks don't hold the spectrum itself.
    const auto spectrumId = errataSpectrum ? errataSpectrum->id() : std::nullopt;
    co_await app::dialogs::showAppDialog(
        [result, spectrumId, locate, from, &container]() -> QWidget* {
            return moderationRejectedDialog(
                QStringLiteral("勘误未通过审核"), *result, ViolationSummaryKind::errata,
                [spectrumId, locate](const Violation& violation) { return locate && spectrumId && namesAPlace(violation); },
                // The errata editor is shown already: the target is all it needs.
                [spectrumId, from, &container](const Violation& violation, QPointer<ui::Dialog> self) {
                    // The id is known to be set, as the rule above gives no button without one.
                    // Nothing is opened here, so neither a router nor a lock check is needed
                    // before the dialog closes.
                    locateTarget(from, container, targetOf(violation, *spectrumId));
                    if (self) ui::closeModalOf(self);
                });
        },
        context);
}

}  // namespace library::publish
