/*
 * Drives the settings page, the rename and deletion tasks behind its dialogs, the palettes and the
 * update tile against a scripted server. The fixture's name and email stand for the stored
 * profile: findSelf answers from them and changeMyName writes name, so a rename shows up when the
 * user state is read again. The tasks take two page contexts, one for the page and one for the
 * dialog, and the tests tell from their separate records where a toast, a pop or a navigation
 * went. Subscriptions hold the account state, and its end after their release is tested too.
 */
#include "account/pages/accent_palette.h"
#include "account/pages/account_deletion.h"
#include "account/pages/account_settings_section.h"
#include "account/pages/appearance_section.h"
#include "account/pages/delete_account_dialog.h"
#include "account/pages/long_press_button.h"
#include "account/pages/rename_dialog.h"
#include "account/pages/settings_account.h"
#include "account/pages/settings_page.h"
#include "account/pages/update_check_tile.h"
#include "app/root/accent_palette.h"
#include "app/root/app_key_provider.h"
#include "app/state/app_config_provider.h"
#include "app/version/app_version_provider.h"
#include "app/version/version_gate_provider.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/theme_presets.h"
#include "protocol/models/auth_core_module.h"

#include "fake_page_context.h"
#include "../allowing_version_gate.h"
#include "pages_fixture.h"
#include "../transitions.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace account::pages {
namespace {

using account_pages_testing::FakePageContext;
using account_testing::awaitTask;
using account_pages_testing::render;
using app::root::AppThemePalette;
using testing_support::Response;

TEST(AccentPalette, SwatchesAreTheLightPresetsPrimaryAndThemesCarryTheSeriesColours) {
    for (const auto palette : kPaletteDisplayOrder) {
        // The cast goes through the number, so both enums must give a colour the same one;
        // reordering either would compare, say, rose with another preset's primary.
        const auto light = platform::ui::themePreset(
            static_cast<platform::ui::AccentPreset>(static_cast<int>(palette)), platform::ui::Brightness::light);
        EXPECT_EQ(paletteSwatchColor(palette), light.colors.primary);
    }
    const auto dark = applyAccentPalette(
        platform::ui::themePreset(platform::ui::AccentPreset::violet, platform::ui::Brightness::dark));
    EXPECT_TRUE(dark.isDark());
    ASSERT_TRUE(dark.extension<app::root::SeriesColors>());
    EXPECT_EQ(dark.extension<app::root::SeriesColors>()->colors[0], QColor(0x4C, 0x6F, 0xFF));
    EXPECT_TRUE(dark.fontFamilies.contains(QStringLiteral("PingFang SC")));
    // The order matters beyond looks: PressingAPaletteStoresIt takes tile 1 to be rose, the second
    // entry here.
    EXPECT_EQ(std::vector(std::begin(kPaletteDisplayOrder), std::end(kPaletteDisplayOrder)),
              (std::vector{AppThemePalette::blue, AppThemePalette::rose, AppThemePalette::orange,
                           AppThemePalette::yellow, AppThemePalette::green, AppThemePalette::violet}));
}

class SettingsTest : public account_pages_testing::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        // The model's record with a profile, as the server framework sends it.
        server.on(QStringLiteral("user"), QStringLiteral("findSelf"), [this](const testing_support::RecordedRequest& request) {
            // Drops the first seven characters of the authorization value, the length of "Bearer
            // ", and looks the user up by the token that remains. An unknown token gets a 401; a
            // null record is passed on as it is, with no profile added.
            auto* user = model.userOfToken(QString::fromLatin1(request.authorization().mid(7)));
            if (!user) return Response::error(401, QStringLiteral("ServerException"), {{"message", "no"}});
            auto record = testing_support::AccountModel::userRecordJson(*user);
            if (record.is_null()) return Response::json(record);
            record["userProfile"] = {{"__className__", "auth_core.UserProfileModel"}, {"userName", name.toStdString()}};
            // With an empty email the key is left out of the profile altogether, and the settings
            // page is then expected to show its unbound text.
            if (!email.isEmpty()) record["userProfile"]["email"] = email.toStdString();
            return Response::json(record);
        });
        // Writes the name that findSelf reads, so the next reading of the user returns it. A
        // missing newName counts as an empty string.
        server.on(QStringLiteral("profile"), QStringLiteral("changeMyName"), [this](const testing_support::RecordedRequest& request) {
            name = QString::fromStdString(request.args.value("newName", std::string()));
            return Response::json(true);
        });
        auto& user = signInUser(QStringLiteral("tok-a"), account_testing::kUserA);
        user.userId = QStringLiteral("44444444-4444-4444-8444-444444444444");
        user.viewerId = QStringLiteral("55555555-5555-4555-8555-555555555555");
        // The ids are filled in after the sign-in, so a user state built in between would lack
        // them; invalidating has it built anew.
        container->invalidate(userStateProvider);
        keepSettings = container->listen(settingsAccountProvider, [](const auto&) {});
        waitUntil([&] { return container->read(settingsAccountProvider).hasValue(); });
    }
    void TearDown() override {
        // Released first, while the container it came from is still in place.
        keepSettings.reset();
        PagesTest::TearDown();
    }

    QString name = QStringLiteral("小明");
    QString email;
    std::optional<platform::state::Subscription> keepSettings;
};

TEST_F(SettingsTest, TheAccountStateNamesTheUserAndTheAuthUser) {
    const auto state = container->read(settingsAccountProvider);
    ASSERT_TRUE(state.valueOrNull());
    EXPECT_EQ(state.valueOrNull()->username, QStringLiteral("小明"));
    EXPECT_EQ(state.valueOrNull()->userIdentifier, account_testing::kUserA);
}

TEST_F(SettingsTest, RenameTrimsRefusesBlankAndClosesWithSuccess) {
    auto page = std::make_shared<FakePageContext>();
    auto dialog = std::make_shared<FakePageContext>();
    // Three spaces trim to an empty name: the dialog gets the toast and stays open, and nothing
    // reaches the server.
    awaitTask(submitRename(*container, page, dialog, QStringLiteral("   ")));
    EXPECT_EQ(dialog->toasts, QStringList{QStringLiteral("用户名不能为空")});
    EXPECT_EQ(callsOf("profile", "changeMyName"), 0u);
    EXPECT_EQ(dialog->pops, 0);

    awaitTask(submitRename(*container, page, dialog, QStringLiteral("  小红 ")));
    ASSERT_EQ(callsOf("profile", "changeMyName"), 1u);
    EXPECT_EQ(server.requestsTo("profile", "changeMyName").at(0).args["newName"], "小红");
    EXPECT_EQ(dialog->pops, 1);
    EXPECT_EQ(page->toasts, QStringList{QStringLiteral("用户名修改成功")});
    EXPECT_TRUE(waitUntil([&] {
        const auto state = container->read(settingsAccountProvider);
        return state.valueOrNull() && state.valueOrNull()->username == QStringLiteral("小红");
    }));
    settleUserState();
}

// The account state is given up when nothing shows it: the settings page
// holds it, and a rename holds it until the user state has reloaded.
TEST_F(SettingsTest, TheAccountStateLivesWhileThePageShowsAndARenameOutlivesThePage) {
    keepSettings.reset();
    // The provider ends some turns after its last subscription goes, so its absence is waited for.
    // Without this the page below could find the old state still alive, and the check after it
    // would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return !container->exists(settingsAccountProvider); }));
    QPointer<SettingsPage> page = show(new SettingsPage(*container));
    EXPECT_TRUE(container->exists(settingsAccountProvider));
    ASSERT_TRUE(waitUntil([&] { return container->read(settingsAccountProvider).hasValue(); }));

    // The task is started but not yet awaited, so that the page can be deleted in the middle of
    // it; from then on the rename is what holds the account state.
    auto rename = submitRename(*container, std::make_shared<FakePageContext>(), std::make_shared<FakePageContext>(),
                               QStringLiteral("小红"));
    delete page.data();
    awaitTask(std::move(rename));
    EXPECT_TRUE(waitUntil([&] {
        const auto user = container->read(userStateProvider);
        // valueOrNull gives a pointer to a record pointer that may itself be null, so both levels
        // are checked before the profile is.
        const auto* record = user.valueOrNull();
        return !user.isLoading() && record && *record && (*record)->userProfile() &&
               (*record)->userProfile()->userName() == QStringLiteral("小红");
    }));
    EXPECT_TRUE(waitUntil([&] { return !container->exists(settingsAccountProvider); }));
    settleUserState();
}

TEST_F(SettingsTest, ARefusedNameShowsTheServersWordsAndANetworkFailureItsOwn) {
    auto page = std::make_shared<FakePageContext>();
    auto dialog = std::make_shared<FakePageContext>();
    server.on(QStringLiteral("profile"), QStringLiteral("changeMyName"),
              Response::error(400, QStringLiteral("ServerException"),
                              {{"message", "用户名含有敏感词"}, {"errorType", "InvalidOperationError"}}));
    awaitTask(submitRename(*container, page, dialog, QStringLiteral("坏名字")));
    // The second handler replaces the first for the same call. A dropped connection brings no
    // message, so the dialog falls back on its own text; both toasts gather in one list, in the
    // order of the calls.
    server.on(QStringLiteral("profile"), QStringLiteral("changeMyName"), Response::drop());
    awaitTask(submitRename(*container, page, dialog, QStringLiteral("坏名字")));
    EXPECT_EQ(dialog->toasts, (QStringList{QStringLiteral("用户名含有敏感词"), QStringLiteral("修改失败，请检查网络后重试")}));
    EXPECT_EQ(dialog->pops, 0);
    EXPECT_TRUE(page->toasts.isEmpty());
}

TEST_F(SettingsTest, DeletionEndsTheLocalSessionAndOpensTheSmsStep) {
    server.on(QStringLiteral("user"), QStringLiteral("deleteAccount"), Response::json(true));
    auto page = std::make_shared<FakePageContext>();
    auto dialog = std::make_shared<FakePageContext>();
    // Taken before the deletion, since what is checked below is that the key has changed, not
    // which value it has.
    const auto keyBefore = container->read(app::root::appKeyProvider);
    awaitTask(deleteAccountConfirmed(*container, page, dialog));
    EXPECT_EQ(callsOf("user", "deleteAccount"), 1u);
    EXPECT_FALSE(session().isSignedIn());
    // The session is ended on the device alone: deleteAccount is the one call expected, with no
    // signOutDevice beside it.
    EXPECT_EQ(callsOf("auth_core.status", "signOutDevice"), 0u);
    EXPECT_EQ(dialog->pops, 1);
    EXPECT_EQ(page->toasts, QStringList{QStringLiteral("账户已销毁")});
    EXPECT_EQ(page->wentTo, QStringList{QStringLiteral("/phone-auth?step=sms")});
    EXPECT_NE(container->read(app::root::appKeyProvider), keyBefore);
    settleUserState();
}

TEST_F(SettingsTest, AFailedDeletionKeepsTheSession) {
    server.on(QStringLiteral("user"), QStringLiteral("deleteAccount"),
              Response::error(400, QStringLiteral("ServerException"),
                              {{"message", "请先处理未完成的订单"}, {"errorType", "InvalidOperationError"}}));
    auto page = std::make_shared<FakePageContext>();
    auto dialog = std::make_shared<FakePageContext>();
    awaitTask(deleteAccountConfirmed(*container, page, dialog));
    // The first failure carries a message, shown as it is; this 500 carries none, and the general
    // text is expected in its place. Unlike a refused rename, both toasts go to the page's
    // context.
    server.on(QStringLiteral("user"), QStringLiteral("deleteAccount"), Response::error(500, QString()));
    awaitTask(deleteAccountConfirmed(*container, page, dialog));
    EXPECT_EQ(page->toasts, (QStringList{QStringLiteral("请先处理未完成的订单"), QStringLiteral("操作失败，请稍后重试")}));
    EXPECT_TRUE(session().isSignedIn());
    EXPECT_TRUE(page->wentTo.isEmpty());
}

TEST_F(SettingsTest, ThePageShowsTheAccountAndOnlyALongPressDeletes) {
    email.clear();
    auto* page = show(new SettingsPage(*container));
    // nameTile() is null until the account has loaded, so the section is not read or clicked
    // straight after show().
    ASSERT_TRUE(waitUntil([&] { return page->accountSection()->nameTile() != nullptr; }));
    EXPECT_EQ(page->accountSection()->emailTile()->findChildren<platform::ui::Label*>().size() >= 1, true);
    bool unbound = false;
    for (auto* label : page->accountSection()->emailTile()->findChildren<platform::ui::Label*>())
        unbound = unbound || label->text() == QStringLiteral("未绑定邮箱");
    EXPECT_TRUE(unbound);
    EXPECT_TRUE(AppearanceSection::isMarked(page->appearanceSection()->paletteTiles().at(0)));
    EXPECT_TRUE(AppearanceSection::isMarked(page->appearanceSection()->modeTiles().at(0)));
    render(*scope, QStringLiteral("account_settings_page"));

    QTest::mouseClick(page->accountSection()->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return host->findChild<LongPressButton*>() != nullptr; }));
    ASSERT_TRUE(account_testing::waitForTransitions(*host));
    render(*scope, QStringLiteral("account_delete_dialog"));
    auto* confirm = host->findChild<LongPressButton*>();
    // A click presses and releases at once, too short for the hold, so it brings the hint and must
    // leave deleteAccount uncalled.
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QString::fromUtf8(kLongPressHintTitle)); }));
    EXPECT_TRUE(toastDescriptions().contains(
        QStringLiteral("为防止误操作，需长按\"确定\"按钮才能执行销毁。此操作不可撤销。")));
    EXPECT_EQ(callsOf("user", "deleteAccount"), 0u);

    server.on(QStringLiteral("user"), QStringLiteral("deleteAccount"), Response::json(true));
    // The button is held down by leaving out the release; the event loop run by waitUntil lets the
    // hold time pass until the call is made.
    QTest::mousePress(confirm, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return callsOf("user", "deleteAccount") == 1u; }));
    // Success closes the dialog, and the button may be deleted while it is still pressed. The host
    // is asked again and the addresses are compared, so confirm is not dereferenced unless the
    // host still has it.
    if (confirm && host->findChild<LongPressButton*>() == confirm) QTest::mouseRelease(confirm, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("账户已销毁")); }));
    EXPECT_FALSE(session().isSignedIn());
    EXPECT_TRUE(waitUntil([&] { return host->modalCount() == 0; }));
    settleUserState();
}

TEST_F(SettingsTest, PressingAPaletteStoresIt) {
    auto* page = show(new SettingsPage(*container));
    // Index 1 is rose in kPaletteDisplayOrder. Index 0 is the palette marked at the start, which
    // has to lose its mark.
    auto* rose = page->appearanceSection()->paletteTiles().at(1);
    QTest::mouseClick(rose, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return container->read(app::root::appThemeSettingsProvider).palette == AppThemePalette::rose; }));
    EXPECT_TRUE(AppearanceSection::isMarked(rose));
    EXPECT_FALSE(AppearanceSection::isMarked(page->appearanceSection()->paletteTiles().at(0)));
    QTest::mouseClick(page->appearanceSection()->modeTiles().at(1), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return container->read(app::root::appThemeSettingsProvider).mode == app::root::AppThemeModeOption::light;
    }));
}

}  // namespace
}  // namespace account::pages

namespace account::pages {
namespace {

using account_testing::AllowingVersionGate;

TEST(UpdateCheckTile, ShowsTheVersionAndSaysWhenNothingIsNewer) {
    // Declared before the scope and so destroyed after it: the scope and the tile both refer to
    // this container.
    platform::state::Container container(std::vector<platform::state::Override>{
        app::config::appConfigProvider.overrideWithValue(app::config::AppConfig{}),
        app::version::appVersionProvider.overrideWith(
            [](platform::state::Ref&) -> QCoro::Task<QString> { co_return QStringLiteral("1.4.2"); }),
        app::version::versionGateProvider.overrideWith(
            [] { return std::make_shared<AllowingVersionGate>(QStringLiteral("1.4.2")); }),
    });
    app::dialogs::ProviderScope scope(container);
    auto* theme = new platform::ui::ThemeScope(account_testing::renderTheme());
    scope.setChild(theme);
    auto* toaster = new platform::ui::Toaster;
    theme->setChild(toaster);
    auto* tile = new UpdateCheckTile(container);
    toaster->setChild(tile);
    scope.resize(420, 120);
    scope.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile->tile()->titleLabel()->text() == QStringLiteral("当前版本 1.4.2"); }));
    // The running version and the one given to the gate are both 1.4.2, so the check finds nothing
    // newer.
    QTest::mouseClick(tile->tile(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto toasts = toaster->toasts();
        return !toasts.empty() && toasts.front()->toast().title == QStringLiteral("当前已是最新版本");
    }));
    render(scope, QStringLiteral("account_update_check_tile"));
}

}  // namespace
}  // namespace account::pages
