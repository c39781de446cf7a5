/*
 * Checks registration from the age rule up to the stored declaration, with the clock fixed at 1
 * June 2026 so that ages don't drift. The page tests put a scripted field in place of the birth
 * date field: its signals carry date and consent to the page, the page enables its button, and
 * confirming sends addUser and then stores the declaration, which the tests wait for. The
 * manifesto tests follow a separate flow, in which scheduling marks an author as pending, a
 * post-frame callback opens the dialog, and a stored flag keeps it from opening again.
 */
#include "account/minor_declaration.h"
#include "account/pages/birth_date_field.h"
#include "account/pages/first_use_manifesto_schedule.h"
#include "account/pages/pick_user_type_page.h"
#include "account/pages/user_type_card.h"
#include "account/pages/user_type_providers.h"
#include "account/pages/user_type_rules.h"
#include "app/shared_views/first_use_manifesto.h"
#include "platform/async/frame_scheduler.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/text_field.h"

#include "pages_fixture.h"
#include "../transitions.h"

#include <QTest>

#include <gtest/gtest.h>

namespace account::pages {
namespace {

using account_pages_testing::render;

const QDateTime kNow(QDate(2026, 6, 1), QTime(12, 0));

// Midnight of the same calendar day in an earlier year: yearsBefore(14) is 1 June 2012, 00:00.
QDateTime yearsBefore(int years) {
    return QDateTime(kNow.date().addYears(-years), QTime(0, 0));
}

TEST(CanConfirmUserType, NeedsATypeADateAndForAChildTheConsent) {
    struct Case {
        std::optional<QDateTime> birthDate;
        bool consent;
        // False is a choice too, that of the reader; only an empty value means that nothing was
        // chosen.
        std::optional<bool> choice;
        bool expected;
    };
    // The last two rows mark the limit. Born on 1 June 2012, the user turns 14 on the fixed day
    // and needs no consent; born on 2 June 2012, the user turns 14 a day later and still does.
    const Case cases[] = {
        {std::nullopt, false, true, false},
        {yearsBefore(20), false, std::nullopt, false},
        {yearsBefore(20), false, true, true},
        {yearsBefore(16), false, false, true},
        {yearsBefore(10), false, true, false},
        {yearsBefore(10), true, false, true},
        // The fourteenth birthday itself is no longer under 14.
        {yearsBefore(14), false, true, true},
        {yearsBefore(14).addDays(1), false, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(canConfirmUserType(c.birthDate, c.consent, c.choice, kNow), c.expected)
            << (c.birthDate ? c.birthDate->toString(Qt::ISODate).toStdString() : "no date");
    }
}

// The field as the community part registers it, reduced to its reports.
class ScriptedBirthDateField final : public BirthDateField {
public:
    // Keeps what the page last sent to the field and emits nothing, so a value set by the page
    // does not come back to it as a change.
    void setValues(std::optional<QDateTime> birthDate, bool guardianConsented) override {
        shownDate = birthDate;
        shownConsent = guardianConsented;
    }
    // Picking only sends the signal; `shownDate` changes when the page answers with setValues, so
    // the shown values tell what the page decided.
    void pick(const QDateTime& date) { emit birthDateChanged(date); }
    void consent(bool value) { emit guardianConsentChanged(value); }

    std::optional<QDateTime> shownDate;
    bool shownConsent = false;
};

class RegistrationTest : public account_pages_testing::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        // The factory must be registered before openPage(), as the page gets its field from it. It
        // also keeps the pointer through which the tests play the user.
        registerBirthDateField([this] { return field = new ScriptedBirthDateField; });
    }
    void TearDown() override {
        // The factory captures this fixture and must not stay registered after it.
        registerBirthDateField(nullptr);
        PagesTest::TearDown();
    }

    PickUserTypePage* openPage() {
        auto* page = show(new PickUserTypePage(*container));
        // Set before a date is picked; otherwise ages would be counted from the real day and the
        // results would change over time.
        page->setNow([] { return kNow; });
        return page;
    }
    void choose(PickUserTypePage& page, bool author) {
        QTest::mouseClick(author ? page.authorCard() : page.readerCard(), Qt::LeftButton);
    }

    // Belongs to the page's widgets and is replaced whenever the factory runs; null until a page
    // has been opened.
    ScriptedBirthDateField* field = nullptr;
};

TEST_F(RegistrationTest, ConfirmFollowsTheChoiceTheDateAndTheConsent) {
    signInUser(QStringLiteral("tok-a"), account_testing::kUserA);
    auto* page = openPage();
    EXPECT_FALSE(page->confirmButton()->isEnabled());
    EXPECT_FALSE(page->authorCard()->isChosen());
    EXPECT_FALSE(page->readerCard()->isChosen());

    choose(*page, true);
    EXPECT_TRUE(page->authorCard()->isChosen());
    // The choice lives in a provider and not just in the cards; true stands for the author.
    EXPECT_EQ(container->read(registerAuthorSelectionProvider), std::optional<bool>(true));
    EXPECT_FALSE(page->confirmButton()->isEnabled());

    field->pick(yearsBefore(10));
    EXPECT_FALSE(page->confirmButton()->isEnabled());
    field->consent(true);
    EXPECT_TRUE(field->shownConsent);
    EXPECT_TRUE(page->confirmButton()->isEnabled());
    // A new date takes the consent back.
    field->pick(yearsBefore(11));
    // Eleven is still under 14, so a consent that was kept would leave the button enabled. Thirty
    // needs no consent, and the button comes back without one.
    EXPECT_FALSE(field->shownConsent);
    EXPECT_FALSE(page->confirmButton()->isEnabled());
    field->pick(yearsBefore(30));
    EXPECT_TRUE(page->confirmButton()->isEnabled());

    choose(*page, false);
    EXPECT_TRUE(page->readerCard()->isChosen());
    EXPECT_FALSE(page->authorCard()->isChosen());
    // The scales are animated. Values on the way differ from the end values, so the exact
    // comparison holds only once both cards have arrived.
    EXPECT_TRUE(waitUntil([&] { return page->readerCard()->scale() == 1.2 && page->authorCard()->scale() == 1.0; }));
    EXPECT_DOUBLE_EQ(page->readerCard()->scale(), 1.2);
    EXPECT_DOUBLE_EQ(page->authorCard()->scale(), 1.0);
    render(*scope, QStringLiteral("account_pick_user_type"));
}

// On a wide window the fields keep a readable width, centred under the
// cards; Enter in the invite field confirms once the page may.
TEST_F(RegistrationTest, TheFieldsStayReadableCentredWithTheCardsAndEnterConfirms) {
    signInUser(QStringLiteral("tok-a"), account_testing::kUserA);
    auto* page = openPage();
    scope->resize(1200, 800);
    // Lets the layout react to the new size before anything is measured.
    QCoreApplication::processEvents();
    // Takes the centre in the page's coordinates, since the widgets may have different parents. A
    // field at x 360 with width 480 has its centre at 600.
    const auto centreX = [page](QWidget* widget) {
        return widget->mapTo(page, QPoint(0, 0)).x() + widget->width() / 2;
    };
    EXPECT_LE(page->inviteField()->width(), 480);
    EXPECT_GT(page->inviteField()->width(), 300);
    const int cardsCentre = (centreX(page->authorCard()) + centreX(page->readerCard())) / 2;
    // Halving whole pixels rounds down in several places, so the centres may differ by up to 2
    // pixels.
    EXPECT_LE(std::abs(centreX(page->inviteField()) - cardsCentre), 2);
    EXPECT_LE(std::abs(centreX(page->confirmButton()) - cardsCentre), 2);
    render(*scope, QStringLiteral("account_pick_user_type_wide"));

    // By keyboard: the reader card from Tab, Space chooses it.
    page->authorCard()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page->authorCard(), Qt::Key_Tab);
    // focusWidget() names the child that last took the focus within the page, so the check doesn't
    // depend on the window being the active one.
    ASSERT_EQ(page->focusWidget(), page->readerCard());
    QTest::keyClick(page->readerCard(), Qt::Key_Space);
    EXPECT_TRUE(page->readerCard()->isChosen());
    field->pick(yearsBefore(30));
    page->inviteField()->lineEdit()->setFocus();
    QTest::keyClicks(page->inviteField()->lineEdit(), QStringLiteral("LINXUE2025"));
    // Return confirms only because a card and an adult's date have been chosen by now.
    QTest::keyClick(page->inviteField()->lineEdit(), Qt::Key_Return);
    // The declaration is stored after the registration has succeeded, so its entry shows that
    // addUser has been answered.
    ASSERT_TRUE(waitUntil([&] { return preferences().getString(QString::fromLatin1(kMinorDeclaredAtKey)).has_value(); }));
    settleUserState();
    ASSERT_EQ(callsOf("user", "addUser"), 1u);
    EXPECT_EQ(model.addUserCalls().at(0)["inviteCode"], "LINXUE2025");
}

TEST_F(RegistrationTest, ADoubleClickRegistersOnceWithTheFormAndThenTheDeclaration) {
    signInUser(QStringLiteral("tok-a"), account_testing::kUserA);
    auto* page = openPage();
    choose(*page, true);
    // The code is sent without the surrounding blanks, as "INV42".
    page->inviteField()->setText(QStringLiteral("  INV42 "));
    field->pick(yearsBefore(10));
    // The consent has to follow the date, because a new date withdraws it.
    field->consent(true);
    ASSERT_TRUE(page->confirmButton()->isEnabled());

    QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
    // The button must be disabled before the server has answered; that is what makes the second
    // click do nothing.
    EXPECT_FALSE(page->confirmButton()->isEnabled());
    QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return preferences().getString(QString::fromLatin1(kMinorDeclaredAtKey)).has_value(); }));
    settleUserState();
    EXPECT_EQ(callsOf("user", "addUser"), 1u);

    const auto& sent = model.addUserCalls().at(0);
    std::vector<std::string> keys;
    for (const auto& [key, value] : sent.items()) keys.push_back(key);
    // The order counts as well, and it isn't alphabetical, so a missing, added or moved key fails
    // the test. Fields without a value stay in the call as null, as `initialAuthorId` shows.
    EXPECT_EQ(keys, (std::vector<std::string>{"isAuthor", "initialAuthorId", "inviteCode", "utmSource", "utmCampaign",
                                              "utmContent", "schoolTag", "teacherTag", "selfReportedBirthDate",
                                              "isGuardianConsented", "agreementVersion"}));
    EXPECT_EQ(sent["isAuthor"], true);
    EXPECT_EQ(sent["inviteCode"], "INV42");
    EXPECT_TRUE(sent["initialAuthorId"].is_null());
    EXPECT_EQ(sent["isGuardianConsented"], true);
    EXPECT_EQ(sent["agreementVersion"], "2026-09-04");
    EXPECT_EQ(preferences().getString(QString::fromLatin1(kMinorConsentTypeKey)), QStringLiteral("guardianConfirmed"));
    EXPECT_EQ(preferences().getBool(QString::fromLatin1(kMinorGuardianConsentedKey)), true);
    // The reload after the registration has to bring the new author id into the state, without
    // another sign-in.
    const auto state = container->read(userStateProvider);
    ASSERT_TRUE(state.valueOrNull() && *state.valueOrNull());
    EXPECT_TRUE((*state.valueOrNull())->authorId().has_value());
}

TEST_F(RegistrationTest, AnAdultReaderWithABlankCodeSendsNullsAndNoConsent) {
    signInUser(QStringLiteral("tok-a"), account_testing::kUserA);
    auto* page = openPage();
    choose(*page, false);
    // A code of blanks counts as no code and is sent as null, not as an empty string.
    page->inviteField()->setText(QStringLiteral("   "));
    field->pick(yearsBefore(10));
    // This consent belongs to the ten-year-old's date. The change to twenty years below must drop
    // it, so the call carries false and the declaration is stored as "selfDeclared".
    field->consent(true);
    field->pick(yearsBefore(20));
    QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return preferences().getString(QString::fromLatin1(kMinorDeclaredAtKey)).has_value(); }));
    settleUserState();
    const auto& sent = model.addUserCalls().at(0);
    EXPECT_EQ(sent["isAuthor"], false);
    EXPECT_TRUE(sent["inviteCode"].is_null());
    EXPECT_EQ(sent["isGuardianConsented"], false);
    EXPECT_EQ(preferences().getString(QString::fromLatin1(kMinorConsentTypeKey)), QStringLiteral("selfDeclared"));
    EXPECT_EQ(preferences().getBool(QString::fromLatin1(kMinorGuardianConsentedKey)), false);
}

TEST_F(RegistrationTest, ARefusalShowsRegistrationFailedAndStoresNothing) {
    signInUser(QStringLiteral("tok-a"), account_testing::kUserA);
    // The refusal is scripted after the sign-in and only for addUser, so the page opens normally
    // and fails on confirming.
    server.on(QStringLiteral("user"), QStringLiteral("addUser"),
              testing_support::Response::error(500, QStringLiteral("ServerException"),
                                               {{"message", "邀请码无效"}, {"errorType", "InvalidOperationError"}}));
    auto* page = openPage();
    choose(*page, true);
    page->inviteField()->setText(QStringLiteral("BAD"));
    field->pick(yearsBefore(30));
    QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("注册失败")); }));
    EXPECT_TRUE(toastDescriptions().contains(QStringLiteral("邀请码无效")));
    EXPECT_FALSE(preferences().getString(QString::fromLatin1(kMinorDeclaredAtKey)).has_value());
    // After a refusal the form stays usable: the button is enabled again and the code is still
    // there to be corrected.
    EXPECT_TRUE(page->confirmButton()->isEnabled());
    EXPECT_EQ(page->inviteField()->text(), QStringLiteral("BAD"));
    const auto state = container->read(userStateProvider);
    // The state has loaded, so there is a value, but the value holds no user: the refused
    // registration left no record behind.
    ASSERT_TRUE(state.valueOrNull());
    EXPECT_FALSE(*state.valueOrNull());
}

class ManifestoTest : public account_pages_testing::PagesTest {
protected:
    void TearDown() override {
        // The dialog factories of these tests capture the fixture, so none may stay registered
        // after it. This also gives each test a start without a dialog.
        registerFirstUseManifestoDialog(nullptr);
        PagesTest::TearDown();
    }
    protocol::models::User author(const QString& id) {
        // The author id is new on each call while the user id is the given one. Two calls with the
        // same id therefore describe one user, and the dialog is shown once per user id.
        return *protocol::models::User::create({.id = protocol::Uuid::parse(id),
                                                .authUserId = protocol::Uuid::parse(account_testing::kUserA),
                                                .online = false,
                                                .authorId = protocol::Uuid::v4(),
                                                .contactLastChange = protocol::Timestamp()});
    }
    int opened = 0;
};

TEST_F(ManifestoTest, ShowsOncePerAuthorWhileTheFlagTellsTheGuides) {
    auto* page = show(new QWidget);
    registerFirstUseManifestoDialog([this] {
        ++opened;
        auto* dialog = new platform::ui::Dialog(QStringLiteral("manifesto"));
        dialog->addCloseAction(QStringLiteral("close"), platform::ui::ButtonVariant::primary);
        return dialog;
    });
    const QString id = QStringLiteral("11111111-1111-4111-8111-111111111111");
    // Scheduling twice before the frame must lead to one dialog. Nothing opens yet: the call only
    // marks the id as pending.
    scheduleFirstUseManifesto(page, author(id));
    scheduleFirstUseManifesto(page, author(id));
    EXPECT_TRUE(firstUseManifestoPending(id));
    EXPECT_EQ(opened, 0);
    // The frame is run by hand, so the test can look at the state before it and decides itself
    // when the dialog may open.
    platform::async::runPostFrameCallbacks();
    ASSERT_TRUE(waitUntil([&] { return host->modalCount() == 1; }));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(app::shared_views::firstUseManifestoVisible());
    host->topModal()->close();
    // The id stays pending for as long as the dialog is open, not just until it appears; guides
    // that wait for it start after the close.
    ASSERT_TRUE(waitUntil([&] { return !firstUseManifestoPending(id); }));
    EXPECT_FALSE(app::shared_views::firstUseManifestoVisible());
    EXPECT_EQ(preferences().getBool(QStringLiteral("first_use_manifesto_shown_") + id), true);

    scheduleFirstUseManifesto(page, author(id));
    platform::async::runPostFrameCallbacks();
    // With the flag stored, the id may be pending for a moment but has to be released without a
    // dialog, or whatever waits for it would wait for ever.
    ASSERT_TRUE(waitUntil([&] { return !firstUseManifestoPending(id); }));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(host->modalCount(), 0);
}

TEST_F(ManifestoTest, NothingWithoutADialogOrForAReader) {
    auto* page = show(new QWidget);
    const QString id = QStringLiteral("22222222-2222-4222-8222-222222222222");
    scheduleFirstUseManifesto(page, author(id));
    platform::async::runPostFrameCallbacks();
    // Without a registered dialog the wait must end too, and the flag must stay unset, so that the
    // manifesto can still be shown once a dialog is there.
    ASSERT_TRUE(waitUntil([&] { return !firstUseManifestoPending(id); }));
    EXPECT_FALSE(preferences().getBool(QStringLiteral("first_use_manifesto_shown_") + id).has_value());

    registerFirstUseManifestoDialog([this] {
        ++opened;
        return new platform::ui::Dialog;
    });
    const auto readerOnly = protocol::models::User::create({.id = protocol::Uuid::parse(id),
                                                            .authUserId = protocol::Uuid::parse(account_testing::kUserA),
                                                            .online = false,
                                                            .contactLastChange = protocol::Timestamp()});
    // The dialog is registered now and no flag was stored for this id, so only the missing author
    // id keeps it from opening. A reader isn't even marked as pending, so no frame has to run.
    scheduleFirstUseManifesto(page, *readerOnly);
    EXPECT_FALSE(firstUseManifestoPending(id));
    EXPECT_EQ(opened, 0);
}

}  // namespace
}  // namespace account::pages
