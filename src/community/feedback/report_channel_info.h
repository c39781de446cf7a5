#pragma once

#include "platform/ui/themed.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace community::feedback {

// The public notice of how reports are received: the report e-mail address
// with "复制", what can be reported and how reports are handled.
class ReportChannelInfo : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit ReportChannelInfo(QString email, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::Button* copyButton() const { return copy_; }
    [[nodiscard]] const QString& email() const { return email_; }

    QCoro::Task<> copyEmail();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString email_;
    platform::ui::Button* copy_;
};

}  // namespace community::feedback
