#pragma once

#include "account/sign_in/cross_fade.h"

#include "../transitions.h"

namespace account_testing {

// Whether no sign-in screen under `root` is cross-fading and every dialog
// there has come to rest.
inline bool screensAtRest(const QWidget& root) {
    for (const auto* fade : root.findChildren<account::sign_in::CrossFade*>())
        if (fade->isFading()) return false;
    return transitionsAtRest(root);
}

// The wait for the screens' fades and the dialogs' transitions to end.
[[nodiscard]] inline bool waitForScreens(const QWidget& root, int limit = 5000) {
    return QTest::qWaitFor([&] { return screensAtRest(root); }, limit);
}

}  // namespace account_testing
