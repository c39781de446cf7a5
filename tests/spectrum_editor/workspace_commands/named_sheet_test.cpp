/*
 * Opens named bottom sheets in small windows and checks their width limits, the focus scope while
 * they are open and afterwards, and what remains when a builder throws. Each test builds a Window,
 * whose nested widgets supply theme, container and modal host. A sheet's task ends with its route,
 * so the tests that open one close the route through the host before awaiting the task.
 */
#include "app/dialogs/active_scope.h"
#include "app/dialogs/provider_scope.h"
#include "platform/state/container.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "spectrum_editor/session/views/named_bottom_sheet.h"
#include "support/server/await_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using testing_support::awaitTask;

// A sheet's content that would like to be wider than any sheet may be.
QWidget* wideContent() {
    auto* content = new platform::ui::Label(QStringLiteral("节点删除选项：引用至暂存库并移除，或删除并备份至垃圾箱"));
    content->setMinimumWidth(0);
    content->setFixedHeight(240);
    content->setAutoFillBackground(true);
    return content;
}

// Nests theme scope, provider scope, overlay host and page, from the outside in. host and page are
// plain pointers into that widget tree, which the struct does not delete itself.
struct Window {
    explicit Window(int width, platform::ui::Brightness brightness = platform::ui::Brightness::light)
        : scope(platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness)) {
        auto* provider = new app::dialogs::ProviderScope(container);
        host = new platform::ui::OverlayHost;
        page = new QWidget;
        host->setChild(page);
        provider->setChild(host);
        scope.setChild(provider);
        scope.resize(width, 600);
        scope.show();
        QCoreApplication::processEvents();
    }
    // Disposes the container while the widgets still exist, since members are destroyed only after
    // this body.
    ~Window() { container.dispose(); }
    // Declared before scope and therefore destroyed after it: the provider scope inside the tree
    // was built with this container.
    platform::state::Container container;
    platform::ui::ThemeScope scope;
    platform::ui::OverlayHost* host;
    QWidget* page;
};

TEST(NamedBottomSheet, ASideSheetKeepsWithinItsWidthLimitsAndTheDialogScopeComesBack) {
    // Each pair is a screen width and the widest the sheet may be there: 400 leaves at least 48
    // pixels free, 300 leaves 20, 1000 stops at 420, and 250 may be filled completely.
    const std::pair<int, int> cases[] = {{400, 352}, {300, 280}, {1000, 420}, {250, 250}};
    for (const auto& [screen, limit] : cases) {
        SCOPED_TRACE(screen);
        Window window(screen);
        auto keep = window.container.listen(app::dialogs::activeScopeProvider, [](const auto&) {});
        auto sheet = editor::showNamedBottomSheet(wideContent, window.page, editor::SheetSide::rightToLeft,
                                                  QStringLiteral("nodeButtomSheet"));
        // Runs the event loop for 250 ms so that the sheet can open before its width and the scope
        // are read.
        QTest::qWait(250);
        auto* route = window.host->topModal();
        ASSERT_NE(route, nullptr);
        EXPECT_EQ(route->content()->objectName(), QStringLiteral("nodeButtomSheet"));
        EXPECT_LE(route->content()->width(), limit);
        EXPECT_EQ(window.container.read(app::dialogs::activeScopeProvider).scope, app::dialogs::AppFocusScope::dialog);
        // The value passed to close is the one the awaited task yields to the caller.
        route->close(QStringLiteral("done"));
        EXPECT_EQ(awaitTask(std::move(sheet)).toString(), QStringLiteral("done"));
        EXPECT_EQ(window.container.read(app::dialogs::activeScopeProvider).scope, app::dialogs::AppFocusScope::none);
    }
}

TEST(NamedBottomSheet, ABuilderThatThrowsStillRestoresTheScope) {
    Window window(800);
    auto keep = window.container.listen(app::dialogs::activeScopeProvider, [](const auto&) {});
    EXPECT_ANY_THROW(awaitTask(editor::showNamedBottomSheet(
        []() -> QWidget* { throw std::runtime_error("no view"); }, window.page, editor::SheetSide::bottomToTop)));
    // A depth of 0 shows that the failed open left no scope entry behind.
    EXPECT_EQ(window.container.read(app::dialogs::activeScopeProvider.notifier())->depth(), 0u);
    EXPECT_NE(window.container.read(app::dialogs::activeScopeProvider).scope, app::dialogs::AppFocusScope::dialog);
}

// For looking at: a bottom sheet over a page in both themes.
TEST(NamedBottomSheet, RendersInBothThemes) {
    for (const auto brightness : {platform::ui::Brightness::light, platform::ui::Brightness::dark}) {
        Window window(900, brightness);
        auto sheet = editor::showNamedBottomSheet(wideContent, window.page, editor::SheetSide::bottomToTop);
        QTest::qWait(300);
        // The variable overrides the temporary directory. The directory has to exist, since saving
        // an image does not create it, and a later run overwrites the same two names.
        const QString dir = qEnvironmentVariableIsSet("LORVAN_RENDER_DIR") ? qEnvironmentVariable("LORVAN_RENDER_DIR")
                                                                            : QDir::tempPath();
        // Only the writing is checked; the picture is not compared with anything.
        EXPECT_TRUE(window.scope.grab().save(dir + QStringLiteral("/named-bottom-sheet-") +
                                             (brightness == platform::ui::Brightness::dark ? QStringLiteral("dark.png")
                                                                                           : QStringLiteral("light.png"))));
        // The sheet is closed and awaited inside the loop, so its task ends before this Window
        // disposes its container.
        window.host->topModal()->close();
        (void)awaitTask(std::move(sheet));
    }
}

}  // namespace
