/*
 * Lets an operator pick a demo fixture and a deploy mode, then asks the server to seed it and
 * shows the outcome. The first show starts the fixture load; choices, loading and seeding change
 * the member fields, and `refresh()` then copies those fields into the widgets. Code that changes
 * them must therefore call `refresh()` afterwards. The two coroutines run detached and may resume
 * after the page is destroyed, so each checks a QPointer after its awaits, on the failure paths as
 * well.
 */
#include "admin/demo_seed/admin_demo_spectrum_seed_page.h"

#include "admin/demo_seed/demo_seed_lines.h"
#include "admin/page_failure_text.h"
#include "admin/panels/console_confirm.h"
#include "admin/panels/console_form.h"
#include "admin/panels/mono_text_panel.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "community/feedback/busy_button.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_spinner.h"
#include "platform/ui/select.h"
#include "platform/ui/text_field.h"

#include <QPointer>
#include <QVBoxLayout>

namespace admin {

namespace {

using protocol::models::DemoDeployMode;

// Prefills the typed field, replaces a blank default from the server, and returns to the field
// when the load fails.
const QString kDefaultKey = QStringLiteral("linear-relation-demo");

}  // namespace

AdminDemoSpectrumSeedPage::AdminDemoSpectrumSeedPage(platform::state::Container& container, QWidget* parent)
    : Themed(parent), container_(container) {
    setObjectName(QStringLiteral("admin-demo-spectrum-seed-page"));
    auto* column = consolePageColumn(this, 0);
    column->addWidget(consoleTitle(QStringLiteral("示例题谱 Seed")));
    column->addSpacing(8);
    auto* description = new platform::ui::Label(
        QStringLiteral("向当前管理员账号写入 named demo fixture。默认仅创建草稿；发布模式会创建免费已发布产品，学习入口需教师自授权。"),
        platform::ui::TextRole::bodyMedium, platform::ui::ColorRole::mutedForeground);
    description->setWordWrap(true);
    column->addWidget(description);
    column->addSpacing(16);

    spinner_ = new platform::ui::ProgressSpinner;
    column->addWidget(spinner_, 0, Qt::AlignLeft);

    dropdownBox_ = new QWidget;
    auto* dropdown = new QVBoxLayout(dropdownBox_);
    dropdown->setContentsMargins(0, 0, 0, 0);
    dropdown->setSpacing(8);
    fixtureSelect_ = new platform::ui::Select;
    fixtureSelect_->setObjectName(QStringLiteral("admin.demoSpectrumSeed.fixtureDropdown"));
    dropdown->addWidget(labelled(QStringLiteral("Fixture"), fixtureSelect_));
    fixtureDescription_ = new platform::ui::Label(QString(), platform::ui::TextRole::bodySmall,
                                                  platform::ui::ColorRole::mutedForeground);
    fixtureDescription_->setObjectName(QStringLiteral("admin-demo-fixture-description"));
    fixtureDescription_->setWordWrap(true);
    dropdown->addWidget(fixtureDescription_);
    column->addWidget(dropdownBox_);

    manualBox_ = new QWidget;
    auto* manual = new QVBoxLayout(manualBox_);
    manual->setContentsMargins(0, 0, 0, 0);
    manual->setSpacing(8);
    loadErrorLine_ = errorLine(QStringLiteral("admin-demo-fixture-load-error"));
    manual->addWidget(loadErrorLine_);
    keyField_ = new platform::ui::TextField;
    keyField_->setObjectName(QStringLiteral("admin.demoSpectrumSeed.fixtureKeyField"));
    keyField_->setPlaceholderText(kDefaultKey);
    keyField_->setText(kDefaultKey);
    manual->addWidget(labelled(QStringLiteral("Fixture key（手输回退）"), keyField_));
    column->addWidget(manualBox_);
    column->addSpacing(12);

    modeSelect_ = new platform::ui::Select;
    modeSelect_->setObjectName(QStringLiteral("admin.demoSpectrumSeed.deployModeField"));
    column->addWidget(labelled(QStringLiteral("部署模式"), modeSelect_));
    column->addSpacing(16);
    seedButton_ = new community::feedback::BusyButton(QStringLiteral("执行 Seed"));
    seedButton_->setObjectName(QStringLiteral("admin.demoSpectrumSeed.executeButton"));
    column->addWidget(seedButton_, 0, Qt::AlignLeft);
    column->addSpacing(16);
    resultPanel_ = new MonoTextPanel;
    resultPanel_->setObjectName(QStringLiteral("admin.demoSpectrumSeed.resultPanel"));
    column->addWidget(resultPanel_);
    column->addStretch(1);

    connect(fixtureSelect_, &platform::ui::Select::chosen, this,
            [this](const QVariant& value) { chooseFixture(value.toString()); });
    connect(modeSelect_, &platform::ui::Select::chosen, this, [this](const QVariant& value) {
        deployMode_ = static_cast<DemoDeployMode>(value.toInt());
        refresh();
    });
    connect(seedButton_, &QAbstractButton::clicked, this, [this] {
        platform::async::startDetached(runSeed(), QStringLiteral("AdminDemoSpectrumSeedPage.seed"));
    });
    // `refresh()` dereferences the widget pointers set above, which have no initial value in the
    // class, so it must come after all of them are built. With `loading_` true from the start,
    // this first pass shows the spinner.
    refresh();
}

void AdminDemoSpectrumSeedPage::showEvent(QShowEvent* event) {
    Themed::showEvent(event);
    // A page can be hidden and shown many times; the flag limits the automatic load to the first
    // show, so a later one does not overwrite the operator's choice.
    if (started_) return;
    started_ = true;
    platform::async::startDetached(loadFixtures(), QStringLiteral("AdminDemoSpectrumSeedPage.load"));
}

bool AdminDemoSpectrumSeedPage::listUsable() const {
    // An empty list counts as unusable, just like a failed load, so both lead to the manual box.
    return !loading_ && !loadError_ && fixtures_ && !fixtures_->empty();
}

QString AdminDemoSpectrumSeedPage::keyToSend() const {
    // The selected key wins over the field unless it is blank: with "  " selected and " abc "
    // typed, "abc" is sent. If both are blank the result is an empty string.
    if (selectedKey_ && !selectedKey_->trimmed().isEmpty()) return selectedKey_->trimmed();
    return keyField_->text().trimmed();
}

void AdminDemoSpectrumSeedPage::chooseFixture(const QString& key) {
    selectedKey_ = key;
    // Keeps the hidden field in step with the selection, so both hold the same key.
    keyField_->setText(key);
    const DemoFixtures* list = fixtures_ ? &*fixtures_ : nullptr;
    // The mode in use, the new fixture's preferred mode and the modes it offers are settled
    // together here, before `refresh()` rebuilds the mode list for that key.
    deployMode_ = reconcileDeployMode(deployMode_, preferredDeployMode(list, key, true),
                                      offeredDeployModes(list, key, true));
    refresh();
}

void AdminDemoSpectrumSeedPage::refresh() {
    const bool usable = listUsable();
    const DemoFixtures* list = fixtures_ ? &*fixtures_ : nullptr;
    // One of three areas shows at a time: the spinner while loading, the dropdown for a usable
    // list, otherwise the manual box. `usable` already implies that loading has ended.
    spinner_->setVisible(loading_);
    dropdownBox_->setVisible(usable);
    manualBox_->setVisible(!loading_ && !usable);
    if (usable) {
        std::vector<platform::ui::Select::Option> entries;
        for (const auto& fixture : *fixtures_) entries.push_back({fixture->key(), fixtureEntryText(*fixture)});
        if (fixtureSelect_->options().size() != entries.size()) fixtureSelect_->setOptions(std::move(entries));
        // A key that names no fixture leaves the dropdown without a value
        // and the description hidden; the seed still sends it.
        const auto* fixture = fixtureWithKey(list, selectedKey_);
        fixtureSelect_->setValue(fixture ? QVariant(fixture->key()) : QVariant());
        fixtureDescription_->setText(fixture ? fixture->description() : QString());
        fixtureDescription_->setVisible(fixture != nullptr);
    }
    loadErrorLine_->setText(loadError_ ? QStringLiteral("Fixture 列表加载失败：") + *loadError_ : QString());
    loadErrorLine_->setVisible(loadError_.has_value());
    std::vector<platform::ui::Select::Option> modes;
    // The offered modes depend on the selected key and on whether the list is usable, so they are
    // rebuilt on each pass, and the current mode is set again after them.
    for (const auto mode : offeredDeployModes(list, selectedKey_, usable))
        modes.push_back({static_cast<int>(mode), namedDeployModeLabel(mode)});
    modeSelect_->setOptions(std::move(modes));
    modeSelect_->setValue(static_cast<int>(deployMode_));
    fixtureSelect_->setEnabled(!seeding_);
    keyField_->setEnabled(!seeding_);
    modeSelect_->setEnabled(!seeding_);
    seedButton_->setBusy(seeding_);
    // `pending_` covers the time the confirmation is open, when `seeding_` is still false; the
    // inputs above are locked only by `seeding_`.
    seedButton_->setEnabled(!seeding_ && !pending_);
    resultPanel_->setText(namedSeedResultText(result_.get(), error_));
}

QCoro::Task<> AdminDemoSpectrumSeedPage::loadFixtures() {
    loading_ = true;
    loadError_.reset();
    refresh();
    const QPointer<AdminDemoSpectrumSeedPage> self(this);
    try {
        auto answer = co_await container_.read(app::state::clientProvider)->adminAiDebug().listNamedDemoSpectrumFixtures();
        if (!self) co_return;
        fixtures_ = answer->fixtures();
        // A default made only of spaces counts as missing. Otherwise the server's key is kept
        // untrimmed here, and `keyToSend()` trims it.
        const QString key =
            answer->defaultFixtureKey().trimmed().isEmpty() ? kDefaultKey : answer->defaultFixtureKey();
        selectedKey_ = key;
        keyField_->setText(key);
        // Loading replaces the current mode with the preferred one, without the reconciling that a
        // manual choice gets.
        deployMode_ = preferredDeployMode(&*fixtures_, key, !fixtures_->empty());
    } catch (...) {
        // This must come before `container_` is read, because that member is gone with the page.
        if (!self) co_return;
        loadError_ = pageFailureText(container_, std::current_exception());
        keyField_->setText(kDefaultKey);
    }
    // Reached after success and failure alike, so the spinner always gives way to one of the two
    // boxes while the page lives.
    loading_ = false;
    refresh();
}

QCoro::Task<> AdminDemoSpectrumSeedPage::runSeed() {
    // Guards direct calls too, as the disabled button only stops clicks.
    if (seeding_ || pending_) co_return;
    const QPointer<AdminDemoSpectrumSeedPage> self(this);
    // Inert from this press until the chain ends: a second press while the
    // dialog opens sends nothing.
    pending_ = true;
    refresh();
    // Only this mode asks first; any other goes straight to the seed.
    if (deployMode_ == DemoDeployMode::publishedProductOnly) {
        const bool yes = co_await askConsoleConfirm(
            this, {.title = QStringLiteral("确认发布示例产品？"),
                   .body = QStringLiteral("publishedProductOnly 会通过 Demo 旁路创建免费已发布产品，不会自动创建学习入口；需要预览学习态时，"
                                          "请在作者端已发布题谱菜单中给自己开通。日常加草稿请使用 draftOnly。"),
                   .confirmLabel = QStringLiteral("确认执行"),
                   .confirmKey = QStringLiteral("admin.demoSpectrumSeed.confirmButton")});
        if (!self) co_return;
        if (!yes) {
            // Declining must release the button, or it would stay disabled. The result of an
            // earlier seed stays on screen, since it is cleared only below.
            pending_ = false;
            refresh();
            co_return;
        }
    }
    seeding_ = true;
    // Cleared before the request, so an old outcome is not shown beside a running seed.
    error_.reset();
    result_.reset();
    refresh();
    try {
        auto answer = co_await container_.read(app::state::clientProvider)
                          ->adminAiDebug()
                          .seedNamedDemoSpectrum(keyToSend(), deployMode_);
        if (!self) co_return;
        // A refusal can arrive as a normal answer rather than an exception. Its message, if there
        // is one, goes into `error_`, and the answer is kept as well, so the panel text is made
        // from both.
        if (!answer->success() && answer->errorMessage()) error_ = answer->errorMessage();
        result_ = std::move(answer);
    } catch (...) {
        if (!self) co_return;
        error_ = pageFailureText(container_, std::current_exception());
    }
    seeding_ = false;
    pending_ = false;
    refresh();
}

}  // namespace admin
