/*
 * Holds one process-wide toast function and passes messages to it; while none is set, or an empty
 * one is, they go to the log.
 */
#include "commerce/balance/payment_toasts.h"

#include <QDebug>

namespace commerce::balance {

namespace {

ApplicationToast& installed() {
    static ApplicationToast toast;
    return toast;
}

}  // namespace

void setApplicationToast(ApplicationToast toast) { installed() = std::move(toast); }

void showApplicationToast(const QString& text) {
    if (installed()) return installed()(text);
    qInfo().noquote() << QStringLiteral("[toast] ") + text;
}

}  // namespace commerce::balance
