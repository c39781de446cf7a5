#include "admin/export_lock/admin_export_lock_page.h"

#include "admin/export_lock/edit_lock_status_card.h"
#include "admin/export_lock/export_lock_controller.h"
#include "admin/export_lock/export_lock_functions.h"
#include "admin/export_lock/spectrum_node_mapping_dialog.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/state/app_config_provider.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/divider.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/text_area.h"
#include "platform/ui/text_field.h"
#include "protocol/models/admin_console.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace admin {

namespace {

using platform::ui::Button;
using platform::ui::ButtonVariant;
using platform::ui::Label;

Label* header(const QString& text) {
    auto* label = new Label(text, platform::ui::TextRole::titleMedium);
    label->setWeight(600);
    return label;
}

// A field under its label.
QWidget* labelled(const QString& label, QWidget* field) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new Label(label, platform::ui::TextRole::label));
    column->addWidget(field);
    return box;
}

platform::ui::TextField* textField(const QString& key, const QString& hint) {
    auto* field = new platform::ui::TextField;
    field->setObjectName(key);
    field->setPlaceholderText(hint);
    return field;
}

QHBoxLayout* pair(QWidget* left, QWidget* right) {
    for (auto* button : {left, right}) button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(left, 1);
    row->addWidget(right, 1);
    return row;
}

}  // namespace

QCoro::Task<bool> confirmForceUnlock(QWidget* context, std::int64_t spectrumId) {
    const QVariant answer = co_await app::dialogs::showAppDialog(
        [spectrumId]() -> QWidget* {
            auto* dialog = new platform::ui::Dialog(
                QStringLiteral("确认强制解锁"),
                QStringLiteral("将强制释放题谱 %1 的编辑锁，可能影响正在编辑的会话。是否继续？").arg(spectrumId));
            dialog->setObjectName(QStringLiteral("admin-force-unlock-confirm"));
            dialog->addCloseAction(QStringLiteral("取消"), ButtonVariant::outline, false);
            auto* go = dialog->addCloseAction(QStringLiteral("继续"), ButtonVariant::primary, true);
            go->setObjectName(QStringLiteral("admin.forceUnlockConfirmButton"));
            return dialog;
        },
        context);
    co_return answer.isValid() && answer.toBool();
}

AdminExportLockPage::AdminExportLockPage(platform::state::Container& container, QWidget* parent)
    : Themed(parent), container_(container) {
    setObjectName(QStringLiteral("admin-export-lock-page"));
    controller_ = new AdminExportLockController(container, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget;
    body->setMaximumWidth(880);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);

    const auto config = container.read(app::config::appConfigProvider);
    const QString address = config.apiUrl.value_or(QString()).trimmed();
    auto* server = new Label(QStringLiteral("当前服务端: ") + (address.isEmpty() ? QStringLiteral("主应用 Client") : address),
                             platform::ui::TextRole::bodySmall, platform::ui::ColorRole::mutedForeground);
    server->setObjectName(QStringLiteral("admin-export-lock-server"));
    column->addWidget(server);

    column->addWidget(header(QStringLiteral("导出范围选项")));
    const QString optionLabels[4] = {QStringLiteral("包含题目完整内容"), QStringLiteral("包含产品信息"),
                                     QStringLiteral("包含作者信息"), QStringLiteral("包含审核信息")};
    auto* optionRow = new QHBoxLayout;
    optionRow->setSpacing(20);
    for (int i = 0; i < 4; ++i) {
        options_[i] = new platform::ui::Checkbox(optionLabels[i]);
        options_[i]->setObjectName(QStringLiteral("admin-export-option-%1").arg(i));
        options_[i]->setChecked(true);
        optionRow->addWidget(options_[i]);
        connect(options_[i], &QAbstractButton::toggled, this, [this, i](bool on) {
            switch (i) {
            case 0: controller_->setIncludeProblemContents(on); break;
            case 1: controller_->setIncludeProductInfo(on); break;
            case 2: controller_->setIncludeAuthorInfo(on); break;
            default: controller_->setIncludeModeration(on); break;
            }
        });
    }
    optionRow->addStretch(1);
    column->addLayout(optionRow);
    rootField_ = textField(QStringLiteral("admin.rootNodeIdField"), QStringLiteral("留空=导出整棵题谱，填写 UUID=从该节点下钻导出"));
    column->addWidget(labelled(QStringLiteral("子树起始节点ID（可选）"), rootField_));

    column->addWidget(new platform::ui::Divider);
    column->addWidget(header(QStringLiteral("单个题谱导出（Spectrum.id）")));
    singleField_ = textField(QStringLiteral("admin.singleSpectrumIdField"), QStringLiteral("例如: 123"));
    singleField_->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(labelled(QStringLiteral("输入单个 Spectrum.id"), singleField_));
    buttons_[0] = new Button(QStringLiteral("导出单个题谱"), ButtonVariant::primary);
    buttons_[0]->setObjectName(QStringLiteral("admin.exportSingleButton"));
    buttons_[1] = new Button(QStringLiteral("查看节点对照表"), ButtonVariant::outline);
    buttons_[1]->setObjectName(QStringLiteral("admin-node-table-button"));
    column->addLayout(pair(buttons_[0], buttons_[1]));

    column->addWidget(new platform::ui::Divider);
    column->addWidget(header(QStringLiteral("编辑锁管理（按单个 Spectrum.id）")));
    reasonField_ = textField(QStringLiteral("admin.unlockReasonField"), QStringLiteral("例如：值班排障，用户异常退出后释放锁"));
    column->addWidget(labelled(QStringLiteral("强制解锁原因（可选）"), reasonField_));
    buttons_[2] = new Button(QStringLiteral("查询锁状态"), ButtonVariant::outline);
    buttons_[2]->setObjectName(QStringLiteral("admin.queryLockButton"));
    buttons_[3] = new Button(QStringLiteral("强制解锁"), ButtonVariant::secondary);
    buttons_[3]->setObjectName(QStringLiteral("admin.forceUnlockButton"));
    column->addLayout(pair(buttons_[2], buttons_[3]));
    lockCardSlot_ = new QVBoxLayout;
    lockCardSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(lockCardSlot_);

    column->addWidget(new platform::ui::Divider);
    column->addWidget(header(QStringLiteral("批量导出（指定 Spectrum.id）")));
    batchField_ = new platform::ui::TextArea(5, 8);
    batchField_->setObjectName(QStringLiteral("admin.batchSpectrumIdsField"));
    batchField_->setPlaceholderText(QStringLiteral("101,102,103"));
    column->addWidget(labelled(QStringLiteral("输入多个 ID（逗号、空格、换行都可）"), batchField_));
    buttons_[4] = new Button(QStringLiteral("导出指定题谱列表"), ButtonVariant::primary);
    buttons_[4]->setObjectName(QStringLiteral("admin.exportBatchButton"));
    column->addWidget(buttons_[4]);

    messageCard_ = new platform::ui::Card;
    messageCard_->setObjectName(QStringLiteral("admin-export-lock-message"));
    messageCard_->setPadding(QMargins(16, 12, 16, 12));
    messageLabel_ = new Label(QString(), platform::ui::TextRole::bodyMedium);
    messageLabel_->setWordWrap(true);
    messageLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    messageCard_->setContent(messageLabel_);
    column->addWidget(messageCard_);
    column->addStretch(1);

    auto* holder = new QWidget;
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(body, 1, Qt::AlignHCenter);
    auto* area = new platform::ui::ScrollArea;
    area->setWidget(holder);
    outer->addWidget(area, 1);

    connect(buttons_[0], &QAbstractButton::clicked, this, [this] {
        start(controller_->exportSingle(rootField_->text(), singleField_->text()), QStringLiteral("exportSingle"));
    });
    connect(buttons_[1], &QAbstractButton::clicked, this, [this] { start(onNodeTable(), QStringLiteral("nodeTable")); });
    connect(buttons_[2], &QAbstractButton::clicked, this,
            [this] { start(controller_->queryLockStatus(singleField_->text()), QStringLiteral("queryLockStatus")); });
    connect(buttons_[3], &QAbstractButton::clicked, this, [this] { start(onForceUnlock(), QStringLiteral("forceUnlock")); });
    connect(buttons_[4], &QAbstractButton::clicked, this, [this] {
        start(controller_->exportBatch(rootField_->text(), batchField_->text()), QStringLiteral("exportBatch"));
    });
    connect(controller_, &AdminExportLockController::stateChanged, this, [this] { render(); });
    render();
}

AdminExportLockPage::~AdminExportLockPage() = default;

void AdminExportLockPage::start(QCoro::Task<> task, const QString& what) {
    platform::async::startDetached(std::move(task), QStringLiteral("AdminExportLockPage.") + what);
}

QCoro::Task<> AdminExportLockPage::onForceUnlock() {
    if (dialogOpen_ || controller_->state().busy) co_return;
    QPointer<AdminExportLockPage> self(this);
    const QString idText = singleField_->text();
    if (const auto id = parseSpectrumId(idText)) {
        dialogOpen_ = true;
        const bool go = co_await confirmForceUnlock(this, *id);
        if (!self) co_return;
        dialogOpen_ = false;
        if (!go) co_return;
    }
    co_await controller_->forceUnlock(reasonField_->text(), idText);
}

QCoro::Task<> AdminExportLockPage::onNodeTable() {
    if (dialogOpen_ || controller_->state().busy) co_return;
    QPointer<AdminExportLockPage> self(this);
    const QString idText = singleField_->text();
    auto nodes = co_await controller_->loadNodeSummaries(idText);
    if (!self || !nodes) co_return;
    const auto id = parseSpectrumId(idText);
    if (!id) co_return;
    dialogOpen_ = true;
    co_await app::dialogs::showAppDialog(
        [id = *id, nodes = std::move(*nodes)]() mutable -> QWidget* { return new SpectrumNodeMappingDialog(id, std::move(nodes)); },
        this);
    if (self) dialogOpen_ = false;
}

void AdminExportLockPage::render() {
    const auto& state = controller_->state();
    const bool options[4] = {state.includeProblemContents, state.includeProductInfo, state.includeAuthorInfo,
                             state.includeModeration};
    for (int i = 0; i < 4; ++i) {
        options_[i]->setEnabled(!state.busy);
        if (options_[i]->isChecked() != options[i]) {
            const QSignalBlocker quiet(options_[i]);
            options_[i]->setChecked(options[i]);
        }
    }
    for (auto* button : buttons_) button->setEnabled(!state.busy);
    if (state.lockStatus.get() != shownStatus_) {
        shownStatus_ = state.lockStatus.get();
        if (lockCard_) lockCard_->deleteLater();
        lockCard_ = nullptr;
        if (state.lockStatus) {
            lockCard_ = new EditLockStatusCard(*state.lockStatus);
            lockCardSlot_->addWidget(lockCard_);
        }
    }
    messageLabel_->setText(state.message);
    messageCard_->setVisible(!state.message.isEmpty());
}

}  // namespace admin
