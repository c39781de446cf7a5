/*
 * Shows the birth-date part of a form and reports what the user does without storing it. A left
 * click or a key on the date box starts pickDate(), which awaits a chooser or the calendar dialog
 * and emits birthDateChanged; a click on the consent box or its text emits guardianConsentChanged.
 * Neither path writes the fields: the owner answers with setValues(), which stores both values and
 * lets relayout() refresh the text and the age-dependent rows. The age rules and the picker's
 * range read the same clock, now_.
 */
#include "community/birth_date_picker_field.h"

#include "account/minor_declaration.h"
#include "app/dialogs/pop_captured_route.h"
#include "app/dialogs/show_app_dialog.h"
#include "platform/ui/button.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/async/unawaited.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace community {

namespace {

using platform::ui::ColorRole;
using platform::ui::Label;
using platform::ui::TextRole;

// The box the date shows in, drawn and sized as the page's text fields are;
// the whole box is the tap target.
class DateBox final : public platform::ui::Themed<QWidget> {
public:
    explicit DateBox(QWidget* parent = nullptr) : Themed<QWidget>(parent) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(qRound(theme().metrics.controlHeight));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        platform::ui::paintFieldBox(painter, QRectF(rect()), theme(), hasFocus());
    }
    // paintFieldBox() is given hasFocus(), so gaining or losing focus needs a repaint to show.
    void focusInEvent(QFocusEvent* event) override {
        update();
        Themed<QWidget>::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        update();
        Themed<QWidget>::focusOutEvent(event);
    }
    // The constructor fixed the height from the theme of that moment, so a new theme has to set it
    // again.
    void themeChanged() override {
        setFixedHeight(qRound(theme().metrics.controlHeight));
        Themed<QWidget>::themeChanged();
    }
};

}  // namespace

BirthDatePickerField::BirthDatePickerField(QWidget* parent) : BirthDateField(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* label = new Label(QStringLiteral("出生日期（用于未成年人保护，自述即可，不上传证件）"), TextRole::small,
                            ColorRole::mutedForeground);
    label->setPixelSize(12);
    label->setWordWrap(true);
    column->addWidget(label);
    column->addSpacing(8);

    box_ = new DateBox;
    auto* inBox = new QHBoxLayout(box_);
    inBox->setContentsMargins(12, 0, 12, 0);
    value_ = new Label(QString(), TextRole::bodyMedium);
    value_->setTextFormat(Qt::PlainText);
    inBox->addWidget(value_);
    // The box has no click signal of its own; its mouse and key events are turned into a pick in
    // eventFilter().
    box_->installEventFilter(this);
    column->addWidget(box_);

    consentRow_ = new QWidget;
    auto* row = new QHBoxLayout(consentRow_);
    row->setContentsMargins(0, 16, 0, 0);
    row->setSpacing(8);
    consent_ = new platform::ui::Checkbox;
    row->addWidget(consent_, 0, Qt::AlignTop);
    consentText_ = new Label(
        QStringLiteral("本人为该儿童的监护人，已阅读并同意《用户协议与隐私政策》及其儿童个人信息保护专章，并同意为该儿童处理相关个人信息。"),
        TextRole::small);
    consentText_->setWordWrap(true);
    consentText_->setCursor(Qt::PointingHandCursor);
    consentText_->installEventFilter(this);
    row->addWidget(consentText_, 1);
    column->addWidget(consentRow_);
    // Sends the opposite of the stored consent, not the box's own state, so the box and its text
    // report the same thing. It listens to clicked because relayout() calls setChecked(), which
    // does not emit clicked and so cannot loop back here.
    connect(consent_, &QAbstractButton::clicked, this, [this] { emit guardianConsentChanged(!consented_); });

    warning_ = new Label(QStringLiteral("未满 14 周岁需监护人确认同意后方可注册。"), TextRole::small,
                         ColorRole::destructive);
    warning_->setPixelSize(12);
    warning_->setContentsMargins(0, 8, 0, 0);
    column->addWidget(warning_);
    reminder_ = new Label(QStringLiteral("未满 18 周岁的未成年人，请在监护人知情、指导下使用本服务。"), TextRole::small,
                          ColorRole::mutedForeground);
    reminder_->setPixelSize(12);
    reminder_->setWordWrap(true);
    reminder_->setContentsMargins(0, 12, 0, 0);
    column->addWidget(reminder_);
    // No date is set yet, so this first pass shows the placeholder and hides the consent row, the
    // warning and the reminder.
    relayout();
}

// Emits neither change signal, so the owner can call it straight from its handlers for them.
void BirthDatePickerField::setValues(std::optional<QDateTime> birthDate, bool guardianConsented) {
    birthDate_ = std::move(birthDate);
    consented_ = guardianConsented;
    relayout();
}

QString BirthDatePickerField::shownDateText() const {
    return value_->text();
}

void BirthDatePickerField::relayout() {
    value_->setText(birthDate_ ? birthDate_->date().toString(QStringLiteral("yyyy-MM-dd"))
                               : QStringLiteral("请选择出生日期"));
    value_->setColorRole(birthDate_ ? ColorRole::foreground : ColorRole::mutedForeground);
    // The clock is read on each pass, so a clock given to setNow() affects the rows from the next
    // setValues().
    const QDateTime now = now_();
    // Testing birthDate_ first keeps an empty optional from being dereferenced and makes both
    // flags false. A child of 10 gets the consent row, plus the warning until consent is given;
    // someone of 16 gets just the reminder; someone of 30 gets none of them.
    const bool under14 = birthDate_ && account::isUnder14(*birthDate_, now);
    const bool under18 = birthDate_ && account::isUnderAge(*birthDate_, 18, now);
    consentRow_->setVisible(under14);
    consent_->setChecked(consented_);
    warning_->setVisible(under14 && !consented_);
    // Anyone under 14 is under 18 as well, so the first test keeps the reminder from appearing
    // beside the consent row.
    reminder_->setVisible(!under14 && under18);
}

// Returning true ends the event here, before the watched widget handles it. Other buttons, other
// keys and other event types go on to the base class.
bool BirthDatePickerField::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (watched == box_) {
                platform::async::startDetached(pickDate(), QStringLiteral("BirthDatePickerField.pickDate"));
                return true;
            }
            if (watched == consentText_) {
                emit guardianConsentChanged(!consented_);
                return true;
            }
        }
    }
    // The box takes focus, so these keys give keyboard users the same picker as a click.
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            platform::async::startDetached(pickDate(), QStringLiteral("BirthDatePickerField.pickDate"));
            return true;
        }
    }
    return BirthDateField::eventFilter(watched, event);
}

QCoro::Task<> BirthDatePickerField::pickDate() {
    // The field can be destroyed while the picker is open; this pointer then turns null, and it is
    // tested before anything else after the await.
    const QPointer<BirthDatePickerField> self(this);
    const QDate today = now_().date();
    const QDate first(1900, 1, 1);
    // On 2024-02-29 this gives 2006-02-28, as addYears() moves to the last valid day of the month.
    const QDate start = today.addYears(-18);
    const auto chosen = chooser_ ? co_await chooser_(first, today, start) : co_await chooseInDialog(first, today, start);
    // The range is checked again because a chooser set from outside can return any day. Both ends
    // are accepted, and a null QDate sorts before 1900, so it is dropped too. A dropped answer
    // emits nothing and leaves the shown date as it was.
    if (!self || !chosen || *chosen < first || *chosen > today) co_return;
    emit birthDateChanged(QDateTime(*chosen, QTime(0, 0)));
}

QCoro::Task<std::optional<QDate>> BirthDatePickerField::chooseInDialog(QDate first, QDate last, QDate start) {
    const QVariant answer = co_await app::dialogs::showAppDialog(
        [first, last, start] {
            auto* dialog = new platform::ui::Dialog(QStringLiteral("选择出生日期"));
            auto* calendar = new QCalendarWidget;
            calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
            calendar->setDateRange(first, last);
            // Preselected, so pressing "确定" without touching the calendar answers with this day.
            calendar->setSelectedDate(start);
            calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
            dialog->setBody(calendar);
            dialog->addCloseAction(QStringLiteral("取消"), platform::ui::ButtonVariant::outline);
            auto* confirm = new platform::ui::Button(QStringLiteral("确定"));
            QObject::connect(confirm, &QAbstractButton::clicked, dialog, [dialog, calendar] {
                platform::ui::closeModalOf(dialog, calendar->selectedDate());
            });
            dialog->addAction(confirm);
            // Enter (or a double click) on a day takes it, as "确定" does;
            // Esc reaches the dialog, which closes.
            QObject::connect(calendar, &QCalendarWidget::activated, dialog,
                             [dialog](QDate day) { platform::ui::closeModalOf(dialog, day); });
            return dialog;
        },
        this);
    // An answer that holds no date, such as the empty one of a dismissed dialog, counts as no
    // choice.
    if (!answer.isValid() || !answer.canConvert<QDate>()) co_return std::nullopt;
    co_return answer.toDate();
}

}  // namespace community
