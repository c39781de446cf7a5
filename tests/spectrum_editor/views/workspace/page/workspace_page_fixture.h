/*
 * Builds the widget tree and router a workspace page needs, and gives tests the means to wait,
 * look and render. SetUp installs the editor's session and views; a test then calls showPage or
 * openLoaded, acts, and reads back through page(), find() and state(). The router and the themed
 * window are made anew by each showPage, while the container comes from the base fixture and stays
 * the same between them. The window hangs on the router, so it has to go first whenever the two
 * are taken down.
 */
#pragma once

#include "spectrum_editor/session_io/session_io_fixture.h"

#include "app/dialogs/provider_scope.h"
#include "app/router/screen_registry.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "platform/ui/toaster.h"
#include "spectrum_editor/session/context_menu/context_menu_registry.h"
#include "spectrum_editor/session/views/install_editor_session.h"
#include "spectrum_editor/views/mindmap/cards/rich_inline_titles.h"
#include "spectrum_editor/views/workspace/mindmap_edit_route_page.h"
#include "support/frame_pump.h"
#include "support/render_output.h"

#include <QTest>

namespace workspace_page_testing {

// The layers the root view gives a page (theme, container scope, toasts,
// overlay host) around a router whose two mind-map routes build the
// workspace page, against the test server's spectrum model.
class WorkspacePageTest : public session_io_testing::SessionIoTest {
protected:
    // The context-menu registry lives outside the fixture, so it is emptied here as well as in
    // TearDown: entries left by one test must not reach another.
    void SetUp() override {
        SessionIoTest::SetUp();
        editor::installEditorSession();
        mindmap::cards::installRichInlineTitles();
        workspace::installWorkspaceViews();
        editor::resetContextMenuRegistryForTesting();
    }
    void TearDown() override {
        // Local saves started by a flow finish their file work first.
        pump(300);
        // The window holds a PageHost with a plain pointer to the router, so it is destroyed
        // before the router, and the deletions that follow are pumped before the base fixture is
        // taken down.
        theme.reset();
        router.reset();
        pump(20);
        editor::resetContextMenuRegistryForTesting();
        mindmap::cards::registerRichTitleRenderer(nullptr);
        SessionIoTest::TearDown();
    }

    // Shows "/mindmap/<id>" (or the given location) in a window of `size`.
    void showPage(const QString& location, QSize size = {1400, 900},
                  platform::ui::Brightness brightness = platform::ui::Brightness::light) {
        using platform::router::Route;
        platform::router::RouterConfig config;
        // Gives a page builder for one mode. The inner function is kept by the router and runs on
        // navigation, after showPage's locals are gone, so it copies the mode and reaches the rest
        // through the fixture.
        const auto build = [this](app::MindmapEditorMode mode) {
            return [this, mode](const platform::router::RouteState& state) -> QWidget* {
                app::router::MindmapEditArguments arguments;
                arguments.mode = mode;
                // The route's number goes to a different argument by mode: "/mindmap/12" sets
                // spectrumId to 12, "/errata/7001" sets spectrumProductId to 7001, and the other
                // one keeps its default.
                const auto id = state.pathParameter(mode == app::MindmapEditorMode::errata ? u"spectrumProductId"
                                                                                           : u"spectrumId");
                (mode == app::MindmapEditorMode::errata ? arguments.spectrumProductId : arguments.spectrumId) =
                    id->toLongLong();
                arguments.editorSessionId = session_io_testing::kSessionId;
                // Read when the page is built, so a test sets errataRouteVersion before it calls
                // showPage.
                if (mode == app::MindmapEditorMode::errata) arguments.spectrumVersion = errataRouteVersion;
                return new workspace::MindmapEditRoutePage(*container, arguments);
            };
        };
        config.routes = {
            Route::page("home", "/", [](const platform::router::RouteState&) { return new QWidget; }),
            Route::page("mindmapEdit", "/mindmap/:spectrumId", build(app::MindmapEditorMode::editable)),
            Route::page("mindmapErrata", "/errata/:spectrumProductId", build(app::MindmapEditorMode::errata)),
        };
        // The home page is put below the pushed location, so leaving the workspace page has
        // somewhere to go back to.
        config.initialLocation = QStringLiteral("/");
        // This assignment destroys an earlier router. A test that shows a second page therefore
        // resets theme and then router beforehand, or the old window's host would be left on a
        // dead router.
        router = std::make_unique<platform::router::Router>(config);
        theme = std::make_unique<platform::ui::ThemeScope>(
            platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
        auto* scope = new app::dialogs::ProviderScope(*container);
        auto* toaster = new platform::ui::Toaster;
        overlay = new platform::ui::OverlayHost;
        host = new platform::router::PageHost(router.get());
        // The layers are joined from the inside out and end under theme. The overlay and host
        // pointers are good only as long as that window lives; the next showPage sets them again.
        overlay->setChild(host);
        toaster->setChild(overlay);
        scope->setChild(toaster);
        theme->setChild(scope);
        theme->resize(size);
        theme->show();
        router->push(location);
    }

    // Events, microtasks and the frame's post-frame callbacks.
    static void pump(int ms) { testing_support::pump(ms); }
    static bool pumpUntil(const std::function<bool()>& done, int limitMs = 30000) {
        return testing_support::pumpUntil(done, limitMs);
    }

    // Opens the seeded spectrum and waits until its spectrum in edit has
    // loaded.
    void openLoaded(platform::ui::Brightness brightness = platform::ui::Brightness::light, QSize size = {1400, 900}) {
        // The page moves into step before the map has loaded, hence two waits. A failed ASSERT
        // leaves only this helper, not the test that called it.
        showPage(QStringLiteral("/mindmap/%1").arg(session_io_testing::kSpectrumId), size, brightness);
        ASSERT_TRUE(pumpUntil([&] { return page() && page()->isInStep(); }));
        ASSERT_TRUE(pumpUntil([&] { return container->read(editor::editMindmapProvider).valueOrNull() != nullptr; }));
        pump(50);
    }

    // Null when the current page is another one, such as home. It reads host, so showPage must
    // have run.
    [[nodiscard]] workspace::MindmapEditRoutePage* page() const {
        return qobject_cast<workspace::MindmapEditRoutePage*>(host->currentPage());
    }
    template <class T>
    [[nodiscard]] T* find(const QString& name = {}) const {
        // Searches the whole tree under the window. Without a name the first T found is returned,
        // even if there are several.
        return theme->findChild<T*>(name);
    }
    // Returned by value, so a test can hold an earlier state against a later one. The load must
    // have finished, since the pointer is followed unchecked.
    [[nodiscard]] editor::EditMindmapState state() const {
        return *container->read(editor::editMindmapProvider).valueOrNull();
    }
    void render(const QString& name) { ASSERT_TRUE(testing_support::saveRender(*theme, name)); }
    // What `scope` shows now, as `name`-light and then `name`-dark: the theme
    // is switched in place, as the program switches it, and back after.
    static void renderLightAndDark(platform::ui::ThemeScope& scope, const QString& name,
                                   const std::function<void()>& settle = [] { pump(50); }) {
        using platform::ui::Brightness;
        for (const auto brightness : {Brightness::light, Brightness::dark}) {
            scope.setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
            settle();
            ASSERT_TRUE(testing_support::saveRender(
                scope, name + (brightness == Brightness::dark ? QStringLiteral("-dark") : QStringLiteral("-light"))));
        }
        // Back to light, so that the checks after a render see the theme the page was opened in by
        // default.
        scope.setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, Brightness::light));
        settle();
    }
    void renderLightAndDark(const QString& name) { renderLightAndDark(*theme, name); }

    // The published version an errata route's extra carries.
    std::optional<std::int64_t> errataRouteVersion;
    // The router is declared before the theme, so plain member destruction also takes the window
    // down first.
    std::unique_ptr<platform::router::Router> router;
    std::unique_ptr<platform::ui::ThemeScope> theme;
    platform::ui::OverlayHost* overlay = nullptr;
    platform::router::PageHost* host = nullptr;
};

}  // namespace workspace_page_testing
