#pragma once

#include "platform/ui/themed.h"

#include <QAbstractButton>
#include <QString>

#include <functional>

namespace content::toolbar {

// The accessible label of a locatable issue: "前往待补充位置，" and the label,
// cut after 120 code units with "…". The cut never splits a surrogate pair:
// it moves before a pair that would be halved.
[[nodiscard]] QString issueSemanticsLabel(const QString& label);

// One row of the node editor's open issues: an issue icon, the label and,
// when it can be located, a chevron; then the row is a focusable button
// (tap or Enter) with a hover shade. The row takes its callbacks already
// bound to the issue's target, which lives above this library.
class PendingIssueRow : public platform::ui::Themed<QAbstractButton> {
    Q_OBJECT

public:
    PendingIssueRow(QString label, std::function<bool()> canLocate, std::function<void()> onLocate,
                    QWidget* parent = nullptr);

    [[nodiscard]] bool isLocatable() const { return locatable_; }
    [[nodiscard]] const QString& label() const { return label_; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    [[nodiscard]] QRectF labelRect(int width) const;

    QString label_;
    std::function<void()> onLocate_;
    bool locatable_;
    bool hovered_ = false;
};

}  // namespace content::toolbar
