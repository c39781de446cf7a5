/*
 * Drives the birth date field with a set clock, first alone in a small window, then on the user
 * type page, and last with its real calendar dialog. Values go in through setValues() and come
 * back as signals, so the tests count signals and read their arguments. Most tests replace the
 * date chooser with a coroutine that answers at once; the keyboard test leaves the dialog in place
 * and has to wait for focus, closing and queued tasks. The page test registers the field for the
 * whole process and takes the registration back at its end.
 */
#include "account/pages/pick_user_type_page.h"
#include "account/pages/user_type_card.h"
#include "app/dialogs/provider_scope.h"
#include "community/birth_date_picker_field.h"
#include "community/install_community.h"
#include "platform/async/microtask.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_host.h"
#include "support/render_output.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace community {
namespace {

// Ages depend on today's date, so the widgets are given this moment instead of the system clock.
const QDateTime kNow(QDate(2026, 6, 1), QTime(12, 0));

// Gives a birthday that falls exactly on the set day, at midnight: 10 years back is 2016-06-01.
QDateTime yearsBefore(int years) {
    return QDateTime(kNow.date().addYears(-years), QTime(0, 0));
}

void render(QWidget& widget, const QString& name) {
    EXPECT_TRUE(testing_support::saveRender(widget, name));
}

class BirthDatePickerFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(420, 260);
        new QVBoxLayout(&window);
        // Created without a parent; adding it to the window's layout below hands it to the window,
        // which deletes it.
        field = new BirthDatePickerField;
        field->setNow([] { return kNow; });
        window.layout()->addWidget(field);
        static_cast<QVBoxLayout*>(window.layout())->addStretch();
        window.show();
    }

    QWidget window;
    BirthDatePickerField* field = nullptr;
};

TEST_F(BirthDatePickerFieldTest, TheRulesBelowTheBoxFollowTheAge) {
    EXPECT_EQ(field->shownDateText(), QStringLiteral("请选择出生日期"));
    // isVisibleTo() asks whether the widget would show if the field did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(field->consentBox()->isVisibleTo(field));
    EXPECT_FALSE(field->minorReminder()->isVisibleTo(field));

    // Three ages stand for three rules: at 10 a guardian's consent is asked for, with a warning
    // until it is given; at 16 there is just the reminder; at 20 neither appears.
    field->setValues(yearsBefore(10), false);
    EXPECT_EQ(field->shownDateText(), QStringLiteral("2016-06-01"));
    EXPECT_TRUE(field->consentBox()->isVisibleTo(field));
    EXPECT_TRUE(field->consentWarning()->isVisibleTo(field));
    EXPECT_FALSE(field->minorReminder()->isVisibleTo(field));
    render(window, QStringLiteral("community_birth_date_child"));

    field->setValues(yearsBefore(10), true);
    EXPECT_TRUE(field->consentBox()->isChecked());
    EXPECT_FALSE(field->consentWarning()->isVisibleTo(field));

    field->setValues(yearsBefore(16), false);
    EXPECT_FALSE(field->consentBox()->isVisibleTo(field));
    EXPECT_TRUE(field->minorReminder()->isVisibleTo(field));
    render(window, QStringLiteral("community_birth_date_teen"));

    field->setValues(yearsBefore(20), false);
    EXPECT_FALSE(field->consentBox()->isVisibleTo(field));
    EXPECT_FALSE(field->minorReminder()->isVisibleTo(field));
}

TEST_F(BirthDatePickerFieldTest, TheBoxAndTheTextReportTheOppositeConsent) {
    QSignalSpy consent(field, &account::pages::BirthDateField::guardianConsentChanged);
    // A click reports the opposite of the consent last set: false here gives true, and true below
    // gives false. Both the text and the box have to do so.
    field->setValues(yearsBefore(10), false);
    QTest::mouseClick(field->consentText(), Qt::LeftButton);
    ASSERT_EQ(consent.size(), 1);
    EXPECT_EQ(consent.at(0).at(0).toBool(), true);
    field->setValues(yearsBefore(10), true);
    // mouseClick() aims at the widget's centre by default; the point near the corner puts the
    // press at the upper left instead.
    QTest::mouseClick(field->consentBox(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_EQ(consent.size(), 2);
    EXPECT_EQ(consent.at(1).at(0).toBool(), false);
}

TEST_F(BirthDatePickerFieldTest, ThePickerOffers1900ToTodayFrom18YearsBack) {
    QSignalSpy picked(field, &account::pages::BirthDateField::birthDateChanged);
    QDate first, last, start;
    std::optional<QDate> answer = QDate(2012, 5, 9);
    // This chooser records the range it is offered and returns without suspending, so the results
    // can be checked right after the click.
    field->setDateChooser([&](QDate f, QDate l, QDate s) -> QCoro::Task<std::optional<QDate>> {
        first = f;
        last = l;
        start = s;
        co_return answer;
    });
    field->setValues(yearsBefore(30), false);
    QTest::mouseClick(field->dateBox(), Qt::LeftButton);
    EXPECT_EQ(first, QDate(1900, 1, 1));
    EXPECT_EQ(last, kNow.date());
    // 18 years before the set day of 2026-06-01, although the field holds a date 30 years back.
    EXPECT_EQ(start, QDate(2008, 6, 1));
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.at(0).at(0).toDateTime(), QDateTime(QDate(2012, 5, 9), QTime(0, 0)));

    // An empty answer means that no date was chosen, so the signal count has to stay at 1.
    answer.reset();
    QTest::mouseClick(field->dateBox(), Qt::LeftButton);
    EXPECT_EQ(picked.size(), 1);
}

TEST(BirthDateFieldOnTheUserTypePage, TheInstalledFieldDrivesConfirm) {
    installCommunityViews();
    platform::state::Container container;
    app::dialogs::ProviderScope scope(container);
    auto* host = new platform::ui::OverlayHost;
    scope.setChild(host);
    auto* page = new account::pages::PickUserTypePage(container);
    page->setNow([] { return kNow; });
    host->setChild(page);
    scope.resize(480, 900);
    scope.show();
    // The cast succeeds only if the page was built with the registered field, which is why
    // registration comes before the page.
    auto* field = dynamic_cast<BirthDatePickerField*>(page->birthDateField());
    ASSERT_TRUE(field);
    // The page and the field each have their own clock, and both need the same day to agree on the
    // age.
    field->setNow([] { return kNow; });
    field->setDateChooser([](QDate, QDate, QDate) -> QCoro::Task<std::optional<QDate>> { co_return QDate(2016, 6, 1); });
    QTest::mouseClick(page->authorCard(), Qt::LeftButton);
    QTest::mouseClick(field->dateBox(), Qt::LeftButton);
    EXPECT_EQ(field->shownDateText(), QStringLiteral("2016-06-01"));
    // The chosen date makes the user 10, so the confirm button waits for the guardian's consent.
    EXPECT_FALSE(page->confirmButton()->isEnabled());
    QTest::mouseClick(field->consentText(), Qt::LeftButton);
    EXPECT_TRUE(page->form().guardianConsented);
    EXPECT_TRUE(page->confirmButton()->isEnabled());
    QCoreApplication::processEvents();
    render(scope, QStringLiteral("community_pick_user_type_with_field"));
    // The registration outlives this test's widgets, so it is cleared for tests that run later in
    // the same process.
    account::pages::registerBirthDateField(nullptr);
}

// The picker as on any desktop: the day under the keyboard at once, arrows
// move it, Enter takes it, Esc closes without a change.
TEST(BirthDatePickerByKeyboard, ArrowsMoveTheDayEnterPicksEscCloses) {
    platform::state::Container container;
    app::dialogs::ProviderScope scope(container);
    auto* host = new platform::ui::OverlayHost;
    scope.setChild(host);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* field = new BirthDatePickerField;
    field->setNow([] { return kNow; });
    column->addWidget(field);
    column->addStretch();
    host->setChild(page);
    scope.resize(480, 720);
    scope.show();
    scope.activateWindow();
    // Keyboard focus needs an active window; without it focusWidget() could be null and the key
    // presses would have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scope));
    QSignalSpy picked(field, &account::pages::BirthDateField::birthDateChanged);

    // Opens the picker by keyboard alone and waits until the focus is on the calendar or a widget
    // inside it, since the calendar's inner view may be the one that takes the keys.
    const auto openedCalendar = [&]() -> QCalendarWidget* {
        field->dateBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field->dateBox(), Qt::Key_Return);
        QCalendarWidget* calendar = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            calendar = host->findChild<QCalendarWidget*>();
            return calendar && calendar->isVisible() && QApplication::focusWidget() &&
                   (QApplication::focusWidget() == calendar || calendar->isAncestorOf(QApplication::focusWidget()));
        });
        EXPECT_TRUE(shown) << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
        return shown ? calendar : nullptr;
    };
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };

    auto* calendar = openedCalendar();
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->selectedDate(), QDate(2008, 6, 1));
    press(Qt::Key_Left);
    press(Qt::Key_Up);
    // Left moves one day, from 1 June to 31 May, and Up one week, to 24 May.
    EXPECT_EQ(calendar->selectedDate(), QDate(2008, 5, 24));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picked.size() == 1; }));
    EXPECT_EQ(picked.at(0).at(0).toDateTime(), QDateTime(QDate(2008, 5, 24), QTime(0, 0)));
    // The first calendar must be gone before the next opening, or findChild() could return the old
    // one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->findChild<QCalendarWidget*>() == nullptr; }));

    calendar = openedCalendar();
    ASSERT_TRUE(calendar);
    press(Qt::Key_Right);
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->findChild<QCalendarWidget*>() == nullptr; }));
    // The dialog's task ends in the turns after its view went.
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
        platform::async::drainMicrotasks();
    }
    // Right had already moved the day, so an unchanged count shows that Esc drops the move.
    EXPECT_EQ(picked.size(), 1);
}

}  // namespace
}  // namespace community
