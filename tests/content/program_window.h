#pragma once

// A window like the program's for the content views' tests: the state
// container's scope, the theme (dark when LORVAN_RENDER_THEME is "dark"), a
// toaster and the overlay host that dialogs and popovers open in.

#include "app/dialogs/provider_scope.h"
#include "platform/state/container.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "platform/ui/toaster.h"
#include "support/render_output.h"

#include <QTest>

#include <memory>

namespace testing_support {

class ProgramWindow {
public:
    explicit ProgramWindow(QSize size = {1000, 900}) {
        container = std::make_unique<platform::state::Container>();
        scope = std::make_unique<app::dialogs::ProviderScope>(*container);
        dark = qEnvironmentVariable("LORVAN_RENDER_THEME") == QStringLiteral("dark");
        auto* theme = new platform::ui::ThemeScope(platform::ui::themePreset(
            platform::ui::AccentPreset::blue, dark ? platform::ui::Brightness::dark : platform::ui::Brightness::light));
        scope->setChild(theme);
        auto* toaster = new platform::ui::Toaster;
        theme->setChild(toaster);
        host = new platform::ui::OverlayHost;
        toaster->setChild(host);
        scope->resize(size);
        scope->show();
    }

    // The first visible view of a type in the overlay, waited for.
    template <class D>
    D* waitFor() {
        for (int i = 0; i < 100; ++i) {
            if (auto* found = host->findChild<D*>(); found && found->isVisible()) return found;
            QTest::qWait(20);
        }
        return nullptr;
    }

    void render(const QString& name, QWidget* widget = nullptr) {
        QTest::qWait(300);
        saveRender(widget ? *widget : static_cast<QWidget&>(*scope),
                   name + (dark ? QStringLiteral("-dark") : QStringLiteral("-light")));
    }

    std::unique_ptr<platform::state::Container> container;
    std::unique_ptr<app::dialogs::ProviderScope> scope;
    platform::ui::OverlayHost* host = nullptr;
    bool dark = false;
};

}  // namespace testing_support
