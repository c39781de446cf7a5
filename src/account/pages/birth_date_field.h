#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

namespace account::pages {

// The birth-date declaration field of the user-type page. It belongs to the
// community part of the program, which registers its builder at start-up;
// the page owns the date and the consent, passes them in, and hears every
// change through the two signals. The field keeps no state of its own.
class BirthDateField : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The page's values; the field shows them.
    virtual void setValues(std::optional<QDateTime> birthDate, bool guardianConsented) = 0;

signals:
    // A date picked (local midnight of the day).
    void birthDateChanged(QDateTime birthDate);
    void guardianConsentChanged(bool consented);
};

using BirthDateFieldBuilder = std::function<BirthDateField*()>;
void registerBirthDateField(BirthDateFieldBuilder builder);
[[nodiscard]] bool hasBirthDateField();
// The registered field, or null before one is registered.
[[nodiscard]] BirthDateField* createBirthDateField();

}  // namespace account::pages
