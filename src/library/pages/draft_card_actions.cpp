/*
 * Holds one program-wide table of draft actions and builds a card's buttons and menu from it.
 * makeDraftCardActionRow() reads the table once and binds copies of the actions, so a later
 * registration does not reach a row that already exists. An action nobody set travels through
 * bound() as an empty function, which is what disables its button or gives its menu entry the
 * "comes later" tooltip.
 */
#include "library/pages/draft_card_actions.h"

#include "app/shared_views/small_shared_views.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/popover.h"

#include <QHBoxLayout>

namespace library::pages {

namespace ui = platform::ui;

namespace {

// Built on the first call, so the table exists whenever a part of the program registers.
DraftCardActions& registered() {
    static DraftCardActions actions;
    return actions;
}

QString comesLater() { return QString::fromUtf8(app::shared_views::kComesLaterText); }

// A ghost icon button: enabled with its action, else disabled with the
// "comes later" tooltip.
ui::Button* iconAction(const QString& icon, const QString& label, const QString& key, std::function<void()> action) {
    auto* button = ui::Button::iconButton(icon, ui::ButtonVariant::ghost);
    button->setObjectName(key);
    button->setAccessibleName(label);
    button->setToolTip(action ? label : comesLater());
    button->setEnabled(static_cast<bool>(action));
    if (action) QObject::connect(button, &QAbstractButton::clicked, button, std::move(action));
    return button;
}

// The target is copied: the card may go while a menu entry runs.
std::function<void()> bound(const DraftCardActions::Action& action, const DraftCardTarget& target) {
    // A lambda around an empty action would itself count as set and enable the button, so
    // emptiness is passed on as it is.
    if (!action) return {};
    // The copied target still refers to the container and holds the page as a plain pointer; it
    // keeps neither alive.
    return [action, target] { action(target); };
}

}  // namespace

// Replaces the whole table. A part that sets only some fields starts from a copy of
// draftCardActions(), or it would clear the others.
void registerDraftCardActions(DraftCardActions actions) { registered() = std::move(actions); }

const DraftCardActions& draftCardActions() { return registered(); }

QWidget* makeDraftCardActionRow(const DraftCardTarget& target, bool isDemoDraft) {
    const auto& actions = draftCardActions();
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("draft_card_actions"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    // 1. Publish, with its block reason as the tooltip.
    std::optional<QString> blocked;
    // A missing id comes before any registered reason, so publishBlockReason is called only with
    // an id present.
    if (!target.entryId) {
        blocked = QStringLiteral("题谱标识缺失，暂不可发布");
    } else if (actions.publishBlockReason) {
        blocked = actions.publishBlockReason(target.container, target.entryId);
    }
    // A block reason withholds the action, which makes iconAction() disable the button; its "comes
    // later" tooltip is then replaced by the reason.
    auto* publish = iconAction(QStringLiteral("publish"), QStringLiteral("发布题谱"), QStringLiteral("spectrum.publish"),
                               blocked ? std::function<void()>() : bound(actions.publish, target));
    if (blocked) {
        publish->setToolTip(*blocked);
        publish->setAccessibleName(*blocked);
    }
    layout->addWidget(publish);

    // 2. Restore the standard demo, for a demo draft only.
    if (target.entryId && isDemoDraft)
        layout->addWidget(iconAction(QStringLiteral("restart_alt"), QStringLiteral("恢复标准示例"),
                                     QStringLiteral("spectrum.restoreStandardDemo"),
                                     bound(actions.restoreStandardDemo, target)));

    // 3. The menu, in its groups' order.
    const auto spectrumId = target.spectrum ? target.spectrum->id() : std::nullopt;
    auto* more = ui::Button::iconButton(ui::icons::moreHorizontal, ui::ButtonVariant::ghost);
    // The suffix is the spectrum's own id, not entryId: 42 ends the name in "_42", and a target
    // without a spectrum or id in "_null".
    more->setObjectName(QStringLiteral("spectrum_card_more_popover_") +
                        (spectrumId ? QString::number(*spectrumId) : QStringLiteral("null")));
    more->setToolTip(QStringLiteral("更多操作"));
    more->setAccessibleName(QStringLiteral("更多操作"));
    std::vector<ui::PopoverMenuItem> items = {
        {QStringLiteral("编辑基本信息"), QStringLiteral("edit"), bound(actions.editBasicInfo, target)},
        {QStringLiteral("制作分身"), QStringLiteral("content_copy"), bound(actions.makeCopy, target)},
        {QStringLiteral("导出题谱 (JSON 数据备份)"), QStringLiteral("download"), bound(actions.exportBackup, target)},
        {QStringLiteral("合并题谱"), QStringLiteral("merge"), bound(actions.merge, target)},
    };
    // Without the spectrum's id there is nothing to copy, so the menu has five entries instead of
    // six.
    if (spectrumId)
        items.push_back({QStringLiteral("复制题谱 ID  ") + QString::number(*spectrumId), QStringLiteral("tag"),
                         bound(actions.copyId, target)});
    // Deletion stays last: the code below gives the last entry the destructive look.
    items.push_back({QStringLiteral("删除题谱"), QStringLiteral("delete"), bound(actions.deleteSpectrum, target)});
    auto* menu = new ui::PopoverMenu(more, items);
    const auto entries = menu->entries();
    // Entries and items are matched by index, and the double bound keeps the loop inside the
    // shorter of the two.
    for (std::size_t i = 0; i < items.size() && int(i) < entries.size(); ++i) {
        if (!items[i].action) entries[int(i)]->setToolTip(comesLater());
        // Only the entry added under the id check has this prefix, so the id is present when it is
        // read here.
        if (items[i].label.startsWith(QStringLiteral("复制题谱 ID")))
            entries[int(i)]->setAccessibleName(QStringLiteral("复制题谱 ID ") + QString::number(*spectrumId));
    }
    if (auto* remove = qobject_cast<ui::Button*>(entries.back())) remove->setVariant(ui::ButtonVariant::destructive);
    QObject::connect(more, &QAbstractButton::clicked, menu, [menu] { menu->controller()->toggle(); });
    layout->addWidget(more);
    return row;
}

}  // namespace library::pages
