#pragma once

#include "platform/ui/themed.h"

#include <QAbstractButton>
#include <QString>

namespace community::feedback {

// A fully rounded chip with its label in weight 600 that is chosen or not.
// Chosen: a primary tint (10 %), a primary border (35 %) and the label in
// the primary colour; not chosen: the plain background, the normal border
// and a muted label. A disabled chosen chip keeps its tint with a muted
// label.
class ChoiceChip : public platform::ui::Themed<QAbstractButton> {
    Q_OBJECT

public:
    ChoiceChip(const QString& label, QMargins inset, QWidget* parent = nullptr);

    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return selected_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QFont labelFont() const;

    QMargins inset_;
    bool selected_ = false;
};

// A reason of the report form.
class ReportReasonChip : public ChoiceChip {
    Q_OBJECT

public:
    explicit ReportReasonChip(const QString& label, QWidget* parent = nullptr);
};

// A type of a new feedback case (inset 10 by 6).
class FeedbackTypeChip : public ChoiceChip {
    Q_OBJECT

public:
    explicit FeedbackTypeChip(const QString& label, QWidget* parent = nullptr);
};

}  // namespace community::feedback
