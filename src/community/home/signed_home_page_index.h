#pragma once

#include "platform/state/notifier.h"

namespace community::home {

// The tabs of the signed-in home, in their order.
enum SignedHomeTab { dataTab = 0, spectraTab = 1, socialTab = 2 };

// The selected tab of the signed-in home; kept for the whole run, so the
// choice survives leaving the home. Set by the tab bar and the notifications
// page.
class SignedHomePageIndexNotifier final : public platform::state::Notifier<int> {
public:
    int build() override { return spectraTab; }
    void set(int index) { setState(index); }
};

extern const platform::state::NotifierProvider<SignedHomePageIndexNotifier> signedHomePageIndexProvider;

}  // namespace community::home
