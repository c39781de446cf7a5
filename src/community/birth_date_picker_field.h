#pragma once

#include "account/pages/birth_date_field.h"

#include <QDate>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace platform::ui {
class Checkbox;
class Label;
}  // namespace platform::ui

namespace community {

// The birth-date declaration of registration: a self-reported date (no
// document), a guardian's consent for a child under 14, and a reminder for
// those under 18. The page owns both values; the field shows what it is
// given and reports every change.
class BirthDatePickerField final : public account::pages::BirthDateField {
    Q_OBJECT

public:
    explicit BirthDatePickerField(QWidget* parent = nullptr);

    void setValues(std::optional<QDateTime> birthDate, bool guardianConsented) override;

    // Opens the picker: 1900-01-01 to today, starting 18 years back whatever
    // was chosen before. A confirmed day is reported as its local midnight.
    QCoro::Task<> pickDate();

    // Answers the picker in place of a user (tests): given the range and the
    // start, the chosen day or none for a cancel.
    using DateChooser = std::function<QCoro::Task<std::optional<QDate>>(QDate first, QDate last, QDate start)>;
    void setDateChooser(DateChooser chooser) { chooser_ = std::move(chooser); }

    [[nodiscard]] QString shownDateText() const;
    [[nodiscard]] platform::ui::Checkbox* consentBox() const { return consent_; }
    [[nodiscard]] platform::ui::Label* consentText() const { return consentText_; }
    [[nodiscard]] platform::ui::Label* consentWarning() const { return warning_; }
    [[nodiscard]] platform::ui::Label* minorReminder() const { return reminder_; }
    [[nodiscard]] QWidget* dateBox() const { return box_; }

    // The clock of the age rules (tests set a fixed one).
    void setNow(std::function<QDateTime()> now) { now_ = std::move(now); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<std::optional<QDate>> chooseInDialog(QDate first, QDate last, QDate start);
    void relayout();

    std::optional<QDateTime> birthDate_;
    bool consented_ = false;
    std::function<QDateTime()> now_ = [] { return QDateTime::currentDateTime(); };
    DateChooser chooser_;
    QWidget* box_;
    platform::ui::Label* value_;
    QWidget* consentRow_;
    platform::ui::Checkbox* consent_;
    platform::ui::Label* consentText_;
    platform::ui::Label* warning_;
    platform::ui::Label* reminder_;
};

}  // namespace community
