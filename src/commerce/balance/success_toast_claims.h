#pragma once

#include <QString>

// Two process-wide sets of trade numbers that keep the success toast of a
// payment to one per order, whichever of the QR dialog, the app payment and
// the recovery sees it settle. Trade numbers are trimmed first; empty ones
// are never stored.
namespace commerce::balance {

// An open payment view has processed the order's success.
void markTradeHandled(const QString& outTradeNo);
// False when the toast was shown already; else records it and gives true.
[[nodiscard]] bool claimSuccessToast(const QString& outTradeNo);
// As claimSuccessToast, but false for an order an open view handled.
[[nodiscard]] bool claimSuccessToastUnlessHandled(const QString& outTradeNo);
// Tests start each case with both sets empty.
void resetSuccessToastClaimsForTesting();

}  // namespace commerce::balance
