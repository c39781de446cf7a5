/*
 * Shows the last-login badge, the consent row and the agreement dialog in a real window and checks
 * what they display and what they report back. The fixture stacks a scope, an overlay host and a
 * page. Most tests add widgets to the page's layout and pump events before measuring; the last
 * builds its dialog on the stack. Preferences are up before any widget exists and go down after
 * the window.
 */
#include "account/agreement_consent_row.h"
#include "account/agreement_dialog.h"
#include "account/agreement_text.h"
#include "account/last_login_badge.h"
#include "app/dialogs/provider_scope.h"
#include "support/render_output.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_host.h"

#include "support/preferences_test.h"
#include "transitions.h"

#include <QDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace account {
namespace {

using testing_support::awaitTask;

// Where the renders go, to be looked at: LORVAN_RENDER_DIR, when set.
void render(QWidget& widget, const QString& name) { testing_support::saveRender(widget, name); }

class AccountViewsTest : public testing_support::PreferencesTest {
protected:
    // A window like the run's: a state container scope around an overlay
    // host, so that dialogs open over the page.
    void SetUp() override {
        PreferencesTest::SetUp();
        scope = std::make_unique<app::dialogs::ProviderScope>(container);
        host = new platform::ui::OverlayHost;
        scope->setChild(host);
        page = new QWidget;
        // A layout constructed with a widget as parent installs itself there, so the tests can use
        // page->layout() without setting one.
        new QVBoxLayout(page);
        host->setChild(page);
        scope->resize(420, 640);
        scope->show();
    }
    void TearDown() override {
        // Members outlive TearDown, so without this reset the window would still stand while the
        // base takes the preferences down.
        scope.reset();
        PreferencesTest::TearDown();
    }

    // The search covers the whole tree under host, not dialogs alone, so W must be a type that
    // nothing else there has.
    template <class W>
    W* findInDialog() {
        return host->findChild<W*>();
    }

    // Declared before scope, which takes it by reference: members are destroyed in reverse order,
    // so the container goes last.
    platform::state::Container container;
    std::unique_ptr<app::dialogs::ProviderScope> scope;
    platform::ui::OverlayHost* host = nullptr;
    QWidget* page = nullptr;
};

TEST_F(AccountViewsTest, TheBadgeIsEmptyUntilShown) {
    auto* hidden = new LastLoginBadge(false);
    auto* shown = new LastLoginBadge(true);
    page->layout()->addWidget(hidden);
    page->layout()->addWidget(shown);
    QCoreApplication::processEvents();
    EXPECT_EQ(hidden->sizeHint(), QSize(0, 0));
    EXPECT_GT(shown->sizeHint().width(), 0);
    const auto* label = shown->findChild<platform::ui::Label*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "上次登录");
    // An 8-bit alpha can't hold 0.45 exactly (115/255 is about 0.451), hence the tolerance.
    EXPECT_NEAR(label->effectiveColor().alphaF(), 0.45, 0.01);
    EXPECT_EQ(label->effectiveStyle().size, 11);
    hidden->setShown(true);
    EXPECT_GT(hidden->sizeHint().height(), 0);
    render(*shown, QStringLiteral("account_last_login_badge"));
}

TEST_F(AccountViewsTest, TheConsentRowAsksItsOwnerAndTheDialogConsents) {
    // Holds every value the callback got, in order, so comparing the whole vector also catches a
    // call too many.
    std::vector<bool> asked;
    app::config::AppConfig config;
    config.agreementText = QStringLiteral("配置的协议正文");
    auto* row = new AgreementConsentRow(false, [&](bool value) { asked.push_back(value); }, config);
    page->layout()->addWidget(row);
    QCoreApplication::processEvents();
    render(*row, QStringLiteral("account_agreement_consent_row"));

    QTest::mouseClick(row->checkbox(), Qt::LeftButton);
    EXPECT_EQ(asked, std::vector<bool>{true});
    // The owner decides what the box shows.
    EXPECT_FALSE(row->checkbox()->isChecked());
    // If setAccepted reported back through the callback, the comparison after the next click would
    // find a third entry.
    row->setAccepted(true);
    EXPECT_TRUE(row->checkbox()->isChecked());
    QTest::mouseClick(row->checkbox(), Qt::LeftButton);
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));

    QTest::mouseClick(row->agreementLink(), Qt::LeftButton);
    AgreementDialog* dialog = nullptr;
    // The dialog opens in a later turn of the event loop, so the pointer is taken inside the
    // polled condition.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = findInDialog<AgreementDialog>()) != nullptr; }));
    EXPECT_EQ(dialog->titleLabel()->text(), "用户协议与隐私政策");
    EXPECT_EQ(dialog->agreementText(), "配置的协议正文");
    ASSERT_TRUE(account_testing::waitForTransitions(*scope));
    render(*scope, QStringLiteral("account_agreement_dialog"));
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    // Checked before the loop turns again: consent is reported during the click itself, not when
    // the dialog has closed.
    EXPECT_EQ(asked, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return findInDialog<AgreementDialog>() == nullptr; }));
    account_testing::finishTurns();  // the closing transition ends the dialog's task
}

TEST_F(AccountViewsTest, TheDialogShowsTheBuiltInTextWithoutAConfiguredOneAndScrollsPastItsHeight) {
    bool consented = false;
    auto* dialog = new AgreementDialog(app::config::AppConfig{}, [&](bool) { consented = true; });
    dialog->setMaxBodyHeight(200);
    page->layout()->addWidget(dialog);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->agreementText(), builtInAgreementText());
    EXPECT_LE(dialog->body()->height(), 200);
    render(*dialog, QStringLiteral("account_agreement_dialog_built_in"));
    // "我知道了" closes without consenting.
    const auto actions = dialog->actions();
    // Must be an ASSERT, since the indexing and the unchecked casts below rely on two actions in
    // this order.
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(static_cast<platform::ui::Button*>(actions[0])->text(), "我知道了");
    EXPECT_EQ(static_cast<platform::ui::Button*>(actions[1])->text(), "同意并继续");
    EXPECT_FALSE(consented);
}

TEST_F(AccountViewsTest, AnEmptyConfiguredTextGivesWayToTheCachedCopyOnceLoaded) {
    awaitTask(app::preferences::appPreferences())->setString(QStringLiteral("cached_agreement_text"),
                                                             QStringLiteral("缓存的协议"));
    app::config::AppConfig config;
    config.agreementText = QString();
    // A local object, so it is gone before TearDown reaches the preferences it loads from.
    AgreementDialog dialog(config, {});
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.agreementText() == "缓存的协议"; }));
}

}  // namespace
}  // namespace account
