#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace admin {

// What a yes-or-no confirmation of the console says.
struct ConsoleConfirmTexts {
    QString title;
    QString body;
    QString confirmLabel;
    // The confirming button's key.
    QString confirmKey;
};

// "取消" answers no, the confirming button yes; a tap beside it answers
// nothing, which counts as no. Each button closes on its first press.
[[nodiscard]] QCoro::Task<bool> askConsoleConfirm(QWidget* context, ConsoleConfirmTexts texts);

}  // namespace admin
