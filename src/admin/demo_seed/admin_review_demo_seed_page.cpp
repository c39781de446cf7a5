#include "admin/demo_seed/admin_review_demo_seed_page.h"

#include "admin/balance_credit/confirm_phrase_dialog.h"
#include "admin/demo_seed/demo_seed_lines.h"
#include "admin/demo_seed/review_demo_seed_overwrite_section.h"
#include "admin/page_failure_text.h"
#include "admin/panels/console_confirm.h"
#include "admin/panels/console_form.h"
#include "admin/panels/mono_text_panel.h"
#include "app/server/server_client.h"
#include "app/state/app_config_provider.h"
#include "app/state/client_provider.h"
#include "community/feedback/busy_button.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_spinner.h"
#include "platform/ui/select.h"
#include "platform/ui/text_field.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVBoxLayout>

namespace admin {

namespace {

using protocol::models::DemoDeployMode;
using protocol::models::ReviewDemoSeedDedupePolicy;

const QString kDefaultKey = QStringLiteral("linear-relation-demo");

ConfirmPhraseTexts reviewDemoSeedConfirmTexts() {
    return {.title = QStringLiteral("确认写库？"),
            .lead = QStringLiteral("production 写库须手动输入确认短语："),
            .note = QStringLiteral("本操作记录 operator 与 target 审计字段。"),
            .fieldKey = QStringLiteral("admin.reviewDemoSeed.confirmTokenField"),
            .confirmLabel = QStringLiteral("确认写库"),
            .confirmKey = QStringLiteral("admin.reviewDemoSeed.confirmWriteButton")};
}

}  // namespace

AdminReviewDemoSeedPage::AdminReviewDemoSeedPage(platform::state::Container& container, QWidget* parent)
    : Themed(parent), container_(container) {
    setObjectName(QStringLiteral("admin-review-demo-seed-page"));
    auto* column = consolePageColumn(this, 0);
    column->addWidget(consoleTitle(QStringLiteral("审核账号 Demo 代操作")));
    column->addSpacing(8);
    auto* description = new platform::ui::Label(
        QStringLiteral("管理员 admin-on-behalf：查询/预检与写库分段。默认 skipIfExists 跳过已有合格 demo；forceNew 须二次确认。"),
        platform::ui::TextRole::bodyMedium, platform::ui::ColorRole::mutedForeground);
    description->setWordWrap(true);
    column->addWidget(description);
    column->addSpacing(16);
    column->addWidget(consoleHeading(QStringLiteral("查询 / 预检")));
    column->addSpacing(8);
    phone_ = new platform::ui::TextField;
    phone_->setObjectName(QStringLiteral("admin.reviewDemoSeed.phoneField"));
    phone_->setText(container_.read(app::config::appConfigProvider).reviewDemoDefaultPhone.value_or(QString()));
    column->addWidget(labelled(QStringLiteral("目标审核手机号"), phone_));
    column->addSpacing(12);

    spinner_ = new platform::ui::ProgressSpinner;
    column->addWidget(spinner_, 0, Qt::AlignLeft);
    fixtureBox_ = new QWidget;
    auto* fixture = new QVBoxLayout(fixtureBox_);
    fixture->setContentsMargins(0, 0, 0, 12);
    fixtureSelect_ = new platform::ui::Select;
    fixtureSelect_->setObjectName(QStringLiteral("admin.reviewDemoSeed.fixtureDropdown"));
    fixture->addWidget(labelled(QStringLiteral("Fixture"), fixtureSelect_));
    column->addWidget(fixtureBox_);

    modeSelect_ = new platform::ui::Select;
    modeSelect_->setObjectName(QStringLiteral("admin.reviewDemoSeed.deployModeField"));
    std::vector<platform::ui::Select::Option> modes;
    for (const auto mode : {DemoDeployMode::draftOnly, DemoDeployMode::publishedProductOnly})
        modes.push_back({static_cast<int>(mode), reviewDeployModeLabel(mode)});
    modeSelect_->setOptions(std::move(modes));
    column->addWidget(labelled(QStringLiteral("部署模式"), modeSelect_));
    column->addSpacing(12);
    queryButton_ = new community::feedback::BusyButton(QStringLiteral("查询 / 预检"));
    queryButton_->setObjectName(QStringLiteral("admin.reviewDemoSeed.queryButton"));
    column->addWidget(queryButton_, 0, Qt::AlignLeft);
    column->addSpacing(12);
    previewError_ = errorLine(QStringLiteral("admin-review-preview-error"));
    column->addWidget(previewError_);
    previewPanel_ = new MonoTextPanel;
    previewPanel_->setObjectName(QStringLiteral("admin.reviewDemoSeed.previewPanel"));
    column->addWidget(previewPanel_);
    draftSection_ = new ReviewDemoSeedOverwriteSection(DemoDeployMode::draftOnly);
    publishedSection_ = new ReviewDemoSeedOverwriteSection(DemoDeployMode::publishedProductOnly);
    column->addWidget(draftSection_);
    column->addWidget(publishedSection_);
    column->addSpacing(24);

    applySection_ = new QWidget;
    applySection_->setObjectName(QStringLiteral("admin.reviewDemoSeed.applySection"));
    auto* apply = new QVBoxLayout(applySection_);
    apply->setContentsMargins(0, 0, 0, 0);
    apply->setSpacing(8);
    apply->addWidget(consoleHeading(QStringLiteral("执行 / 修改")));
    reason_ = new platform::ui::TextField;
    reason_->setObjectName(QStringLiteral("admin.reviewDemoSeed.reasonField"));
    apply->addWidget(labelled(QStringLiteral("reason（必填，审计）"), reason_));
    ensureAccount_ = new platform::ui::Checkbox(QStringLiteral("账号缺失时自动 ensure 审核账号"));
    ensureAccount_->setObjectName(QStringLiteral("admin.reviewDemoSeed.ensureAccount"));
    ensureAccount_->setChecked(true);
    apply->addWidget(ensureAccount_, 0, Qt::AlignLeft);
    dedupeSelect_ = new platform::ui::Select;
    dedupeSelect_->setObjectName(QStringLiteral("admin.reviewDemoSeed.dedupePolicy"));
    std::vector<platform::ui::Select::Option> policies;
    for (const auto policy : {ReviewDemoSeedDedupePolicy::skipIfExists, ReviewDemoSeedDedupePolicy::forceNew})
        policies.push_back({static_cast<int>(policy), dedupePolicyLabel(policy)});
    dedupeSelect_->setOptions(std::move(policies));
    apply->addWidget(labelled(QStringLiteral("重复执行策略"), dedupeSelect_));
    apply->addSpacing(4);
    applyButton_ = new community::feedback::BusyButton(QStringLiteral("执行写库"));
    applyButton_->setObjectName(QStringLiteral("admin.reviewDemoSeed.applyButton"));
    apply->addWidget(applyButton_, 0, Qt::AlignLeft);
    apply->addSpacing(4);
    applyError_ = errorLine(QStringLiteral("admin-review-apply-error"));
    apply->addWidget(applyError_);
    resultPanel_ = new MonoTextPanel;
    resultPanel_->setObjectName(QStringLiteral("admin.reviewDemoSeed.resultPanel"));
    apply->addWidget(resultPanel_);
    applySection_->setGraphicsEffect(new QGraphicsOpacityEffect(applySection_));
    column->addWidget(applySection_);
    column->addStretch(1);

    connect(phone_, &platform::ui::TextField::textChanged, this, [this] { dropPreview(); });
    connect(fixtureSelect_, &platform::ui::Select::chosen, this, [this](const QVariant& value) {
        selectedKey_ = value.toString();
        dropPreview();
    });
    connect(modeSelect_, &platform::ui::Select::chosen, this, [this](const QVariant& value) {
        deployMode_ = static_cast<DemoDeployMode>(value.toInt());
        dropPreview();
    });
    connect(dedupeSelect_, &platform::ui::Select::chosen, this, [this](const QVariant& value) {
        dedupePolicy_ = static_cast<ReviewDemoSeedDedupePolicy>(value.toInt());
        refresh();
    });
    connect(ensureAccount_, &QAbstractButton::toggled, this, [this] { refresh(); });
    connect(queryButton_, &QAbstractButton::clicked, this, [this] {
        platform::async::startDetached(runQuery(), QStringLiteral("AdminReviewDemoSeedPage.query"));
    });
    connect(applyButton_, &QAbstractButton::clicked, this, [this] {
        platform::async::startDetached(runApply(), QStringLiteral("AdminReviewDemoSeedPage.apply"));
    });
    for (auto* section : {draftSection_, publishedSection_}) {
        connect(section, &ReviewDemoSeedOverwriteSection::targetChosen, this, [this](std::int64_t id) {
            overwriteTarget_ = id;
            refresh();
        });
        connect(section, &ReviewDemoSeedOverwriteSection::overwritePressed, this, [this, section] {
            platform::async::startDetached(runOverwrite(section->mode()), QStringLiteral("AdminReviewDemoSeedPage.overwrite"));
        });
    }
    refresh();
}

void AdminReviewDemoSeedPage::showEvent(QShowEvent* event) {
    Themed::showEvent(event);
    if (started_) return;
    started_ = true;
    platform::async::startDetached(loadFixtures(), QStringLiteral("AdminReviewDemoSeedPage.load"));
}

bool AdminReviewDemoSeedPage::gateOpen() const { return reviewApplyGateOpen(preview_.get(), ensureAccount_->isChecked()); }

QString AdminReviewDemoSeedPage::fixtureKey() const {
    return selectedKey_ && !selectedKey_->trimmed().isEmpty() ? selectedKey_->trimmed() : kDefaultKey;
}

void AdminReviewDemoSeedPage::dropPreview() {
    preview_.reset();
    overwriteTarget_.reset();
    applyResult_.reset();
    draftResult_.reset();
    publishedResult_.reset();
    applyErrorText_.reset();
    overwriteErrorText_.reset();
    refresh();
}

void AdminReviewDemoSeedPage::refresh() {
    const bool writing = writeRunning();
    const bool formLocked = previewing_ || writing;
    phone_->setEnabled(!formLocked);
    spinner_->setVisible(loading_);
    const bool listed = !loading_ && fixtures_ && !fixtures_->empty();
    fixtureBox_->setVisible(listed);
    if (listed && fixtureSelect_->options().size() != fixtures_->size()) {
        std::vector<platform::ui::Select::Option> entries;
        for (const auto& each : *fixtures_) entries.push_back({each->key(), fixtureEntryText(*each)});
        fixtureSelect_->setOptions(std::move(entries));
    }
    const DemoFixtures* list = fixtures_ ? &*fixtures_ : nullptr;
    fixtureSelect_->setValue(fixtureWithKey(list, selectedKey_) ? QVariant(*selectedKey_) : QVariant());
    fixtureSelect_->setEnabled(!formLocked);
    modeSelect_->setValue(static_cast<int>(deployMode_));
    modeSelect_->setEnabled(!formLocked);
    queryButton_->setBusy(previewing_);
    queryButton_->setEnabled(!previewing_ && !writing);
    previewError_->setText(previewErrorText_.value_or(QString()));
    previewError_->setVisible(previewErrorText_.has_value());
    previewPanel_->setText(preview_ ? reviewPreviewText(*preview_) : QString());

    const ReviewDemoSeedOverwriteSection::State shared{.preview = preview_.get(),
                                                       .target = overwriteTarget_,
                                                       .overwriting = overwriting_,
                                                       .applying = applying_,
                                                       .previewing = previewing_,
                                                       .pending = writing,
                                                       .error = overwriteErrorText_};
    auto draft = shared;
    draft.resultText = draftResult_ ? draftOverwriteResultText(*draftResult_) : QString();
    draftSection_->update(draft);
    auto published = shared;
    published.resultText = publishedResult_ ? publishedOverwriteResultText(*publishedResult_) : QString();
    publishedSection_->update(published);

    const bool open = gateOpen();
    static_cast<QGraphicsOpacityEffect*>(applySection_->graphicsEffect())->setOpacity(open ? 1.0 : 0.5);
    // The reason and the box stay usable while the gate is closed: the
    // overwrites read the reason, and the box is what opens the gate for a
    // missing account.
    reason_->setEnabled(!applying_);
    ensureAccount_->setEnabled(!applying_);
    dedupeSelect_->setValue(static_cast<int>(dedupePolicy_));
    dedupeSelect_->setEnabled(open && !applying_);
    applyButton_->setBusy(applying_);
    applyButton_->setEnabled(open && !writing);
    applyError_->setText(applyErrorText_.value_or(QString()));
    applyError_->setVisible(applyErrorText_.has_value());
    resultPanel_->setText(applyResult_ ? reviewApplyResultText(*applyResult_) : QString());
}

QCoro::Task<> AdminReviewDemoSeedPage::loadFixtures() {
    loading_ = true;
    refresh();
    const QPointer<AdminReviewDemoSeedPage> self(this);
    try {
        auto answer = co_await container_.read(app::state::clientProvider)->adminAiDebug().listNamedDemoSpectrumFixtures();
        if (!self) co_return;
        fixtures_ = answer->fixtures();
        selectedKey_ = answer->defaultFixtureKey().isEmpty() ? kDefaultKey : answer->defaultFixtureKey();
    } catch (...) {
        if (!self) co_return;
        previewErrorText_ = pageFailureText(container_, std::current_exception());
        selectedKey_ = kDefaultKey;
    }
    loading_ = false;
    refresh();
}

QCoro::Task<> AdminReviewDemoSeedPage::runQuery() {
    if (previewing_ || writeRunning()) co_return;
    previewing_ = true;
    previewErrorText_.reset();
    dropPreview();
    const QPointer<AdminReviewDemoSeedPage> self(this);
    try {
        auto answer = co_await container_.read(app::state::clientProvider)
                          ->adminReviewDemoSeed()
                          .previewReviewDemoSeedForAccount(phone_->text().trimmed(), fixtureKey(), deployMode_);
        if (!self) co_return;
        if (answer->existingMatches().size() == 1) overwriteTarget_ = answer->existingMatches().front()->spectrumId();
        preview_ = std::move(answer);
    } catch (...) {
        if (!self) co_return;
        previewErrorText_ = pageFailureText(container_, std::current_exception());
    }
    previewing_ = false;
    refresh();
}

QCoro::Task<> AdminReviewDemoSeedPage::runApply() {
    if (applying_ || applyPending_ || !gateOpen()) co_return;
    const QString reason = reason_->text().trimmed();
    if (reason.isEmpty()) {
        applyErrorText_ = QStringLiteral("请填写 reason");
        refresh();
        co_return;
    }
    const QPointer<AdminReviewDemoSeedPage> self(this);
    applyPending_ = true;
    refresh();
    const auto stop = [&] {
        applyPending_ = false;
        refresh();
    };
    if (dedupePolicy_ == ReviewDemoSeedDedupePolicy::forceNew) {
        const bool yes = co_await askConsoleConfirm(
            this, {.title = QStringLiteral("确认强制新建？"),
                   .body = QStringLiteral("forceNew：将新增一份草稿或产品，即使目标账号已有合格 demo 也不会跳过。"),
                   .confirmLabel = QStringLiteral("确认强制新建"),
                   .confirmKey = QStringLiteral("admin.reviewDemoSeed.forceNewConfirmButton")});
        if (!self) co_return;
        if (!yes) co_return stop();
    }
    if (deployMode_ == DemoDeployMode::publishedProductOnly) {
        const bool yes = co_await askConsoleConfirm(
            this, {.title = QStringLiteral("确认代目标账号发布？"),
                   .body = QStringLiteral("管理员代目标审核账号发布示例产品。资产归属目标账号，不会签发目标用户 session。"
                                          "学习入口需教师在作者端已发布题谱菜单中给自己开通。"),
                   .confirmLabel = QStringLiteral("确认执行"),
                   .confirmKey = QStringLiteral("admin.reviewDemoSeed.confirmButton")});
        if (!self) co_return;
        if (!yes) co_return stop();
    }
    const QString phrase = container_.read(app::config::appConfigProvider).reviewDemoConfirmPhrase.value_or(QString());
    const auto typed = co_await askConfirmPhrase(this, reviewDemoSeedConfirmTexts(), phrase);
    if (!self) co_return;
    if (!typed) co_return stop();
    applying_ = true;
    applyErrorText_.reset();
    applyResult_.reset();
    refresh();
    try {
        auto answer = co_await container_.read(app::state::clientProvider)
                          ->adminReviewDemoSeed()
                          .applyReviewDemoSeedForAccount(phone_->text().trimmed(), fixtureKey(), deployMode_, reason,
                                                         *typed, ensureAccount_->isChecked(), false, dedupePolicy_);
        if (!self) co_return;
        applyResult_ = std::move(answer);
    } catch (...) {
        if (!self) co_return;
        applyErrorText_ = pageFailureText(container_, std::current_exception());
    }
    applying_ = false;
    applyPending_ = false;
    refresh();
}

QCoro::Task<> AdminReviewDemoSeedPage::runOverwrite(DemoDeployMode sectionMode) {
    if (!preview_ || overwriting_ || overwritePending_ || preview_->deployMode() != sectionMode) co_return;
    const QString reason = reason_->text().trimmed();
    if (reason.isEmpty()) {
        overwriteErrorText_ = QStringLiteral("请先填写 reason");
        refresh();
        co_return;
    }
    if (!overwriteTarget_) {
        overwriteErrorText_ = QStringLiteral("请先选择要覆写的 spectrumId");
        refresh();
        co_return;
    }
    const std::int64_t target = *overwriteTarget_;
    const QPointer<AdminReviewDemoSeedPage> self(this);
    overwritePending_ = true;
    refresh();
    const QString phrase = container_.read(app::config::appConfigProvider).reviewDemoConfirmPhrase.value_or(QString());
    const auto typed = co_await askConfirmPhrase(this, reviewDemoSeedConfirmTexts(), phrase);
    if (!self) co_return;
    if (!typed) {
        overwritePending_ = false;
        refresh();
        co_return;
    }
    overwriting_ = true;
    overwriteErrorText_.reset();
    const bool published = sectionMode == DemoDeployMode::publishedProductOnly;
    if (published)
        publishedResult_.reset();
    else
        draftResult_.reset();
    refresh();
    const QString phone = phone_->text().trimmed();
    try {
        auto& calls = container_.read(app::state::clientProvider)->adminReviewDemoSeed();
        if (published) {
            auto answer =
                co_await calls.overwriteReviewDemoSeedPublishedForAccount(phone, target, fixtureKey(), reason, *typed);
            if (!self) co_return;
            publishedResult_ = std::move(answer);
        } else {
            auto answer = co_await calls.overwriteReviewDemoSeedDraftForAccount(phone, target, fixtureKey(), reason, *typed);
            if (!self) co_return;
            draftResult_ = std::move(answer);
        }
    } catch (...) {
        if (!self) co_return;
        overwriteErrorText_ = pageFailureText(container_, std::current_exception());
    }
    overwriting_ = false;
    overwritePending_ = false;
    refresh();
}

}  // namespace admin
