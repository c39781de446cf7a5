/*
 * Runs the command palette from registration to execution. Scope builders registered through a
 * free function are merged into one registry per container, and the palette entries, the key
 * bindings and the run action all draw on that registry. Most commands here only bump a shared
 * counter under their id, which tests read after pumping the event loop. Registrations belong to
 * no container, so each test that makes them must also clear them. A builder registered after the
 * registry was read needs an invalidation to show up.
 */
#include "app/crash/crash_reporter.h"
#include "app/dialogs/active_scope.h"
#include "app/dialogs/ui_pump.h"
#include "app/palette/command_palette.h"
#include "app/palette/command_palette_host.h"
#include "app/palette/command_palette_items.h"
#include "app/palette/command_registry.h"
#include "app/palette/meta_shortcut.h"
#include "app/palette/run_workspace_command_action.h"
#include "platform/core/failure.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/state/container.h"
#include "platform/state/notifier.h"
#include "platform/storage/app_directories.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/text_field.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

using app::palette::CommandScope;
using app::palette::RunWorkspaceCommandIntent;
using app::palette::WorkspaceCommand;
using shell_test::pumpUntil;

// Counts the runs of each command.
std::map<QString, int>& runs() {
    // One map serves the whole process, so counts carry over between tests until someone clears
    // it. Reading an id that never ran inserts it with 0, which lets expectations of zero work
    // without a lookup.
    static std::map<QString, int> counts;
    return counts;
}

// Only id and title are required. A missing enabled test means always enabled, and a missing label
// leaves the palette entry without shortcut keys even when an activator is set.
WorkspaceCommand command(QString id, QString title, std::optional<QKeySequence> keys = std::nullopt,
                         std::function<bool(const app::palette::CommandContext&)> enabled = nullptr,
                         std::optional<QString> label = std::nullopt) {
    WorkspaceCommand c;
    // Copied rather than moved, because the execute lambda below captures the same id for its
    // counter.
    c.id = id;
    c.title = std::move(title);
    c.icon = QStringLiteral("bolt");
    c.shortcutLabel = std::move(label);
    c.activator = std::move(keys);
    c.isEnabled = enabled ? std::move(enabled) : [](const app::palette::CommandContext&) { return true; };
    // The co_return makes this lambda a coroutine, as the Task return type needs. It counts before
    // finishing and never awaits, so one run adds exactly one.
    c.execute = [id](const app::palette::CommandContext&) -> QCoro::Task<> {
        ++runs()[id];
        co_return;
    };
    return c;
}

// A flag the mind-map scope watches, so a change rebuilds the registry.
class ExtraCommandFlag : public platform::state::Notifier<bool> {
public:
    // Starts false, so the extra command is absent until a test sets the flag.
    bool build() override { return false; }
    void set(bool value) { setState(value); }
};
const platform::state::NotifierProvider<ExtraCommandFlag> extraCommandFlagProvider{"extraCommandFlagProvider"};

class PaletteTest : public testing_support::TempDirTest {
protected:
    // The base setup comes first because path() supplies the directory used next. The storage root
    // must point there before any command test throws, since the crash report is looked for below
    // it.
    void SetUp() override {
        TempDirTest::SetUp();
        platform::storage::AppDirectories::setRootForTesting(path());
        runs().clear();
        app::palette::registerCommandScope(CommandScope::mindmap, [](platform::state::Ref& ref) {
            std::vector<WorkspaceCommand> commands{
                command("mindmap.undo", "撤销", app::palette::metaShortcut(Qt::Key_Z), nullptr, "Cmd+Z"),
                command("mindmap.redo", "重做", app::palette::metaShortcut(Qt::Key_Z, true), nullptr, "Cmd+Shift+Z"),
                command("mindmap.broken", "坏命令", std::nullopt, [](const auto&) -> bool {
                    // Thrown while asking whether the command is enabled, not while running it, so
                    // merely listing the entries sets it off.
                    throw platform::StateError(QStringLiteral("no spectrum loaded"));
                }),
            };
            // Watching, rather than reading once, ties the registry to the flag: setting it later
            // rebuilds the list with a fourth mind-map command.
            if (ref.watch(extraCommandFlagProvider)) commands.push_back(command("mindmap.extra", "Extra"));
            return commands;
        });
        app::palette::registerCommandScope(CommandScope::node, [](platform::state::Ref&) {
            return std::vector<WorkspaceCommand>{
                command("node.pasteBoard.reference", "引用", app::palette::metaShortcut(Qt::Key_R)),
                command("node.pasteBoard.saveAsDirect", "直接保存"),
                command("node.pasteBoard.saveAsAfterEdit", "编辑后保存"),
                // Claims Ctrl+Z after the mind map did: the mind map keeps it.
                command("node.undo", "节点撤销", app::palette::metaShortcut(Qt::Key_Z)),
                command("node.disabled", "Disabled", app::palette::metaShortcut(Qt::Key_D),
                        [](const auto&) { return false; }),
            };
        });
        // Reuses the id of an earlier scope. The merged entry keeps position 1 but takes this
        // title and Ctrl+Y, so nothing claims Ctrl+Shift+Z any more.
        app::palette::registerCommandScope(CommandScope::global, [](platform::state::Ref&) {
            // Replaces the mind map's redo in its place.
            return std::vector<WorkspaceCommand>{command("mindmap.redo", "Again", app::palette::metaShortcut(Qt::Key_Y))};
        });
    }
    void TearDown() override {
        // The editor scope is cleared too: SetUp leaves it alone, but single tests register it.
        for (auto scope : {CommandScope::mindmap, CommandScope::node, CommandScope::editor, CommandScope::global})
            app::palette::registerCommandScope(scope, {});
        platform::storage::AppDirectories::setRootForTesting({});
    }

    // GoogleTest builds a new fixture for each test, so provider state such as the extra-command
    // flag never leaks from one test to the next.
    platform::state::Container container;
};

QStringList ids(const app::palette::CommandRegistry& registry) {
    QStringList list;
    for (const auto& c : registry.commands()) list << c.id;
    return list;
}

// Three mind-map commands and five node commands give eight ids. The global scope adds no ninth,
// because its only id is already in the list.
TEST_F(PaletteTest, TheRegistryMergesTheScopesInOrderAndALaterOneReplacesInPlace) {
    const auto registry = container.read(app::palette::commandRegistryProvider);
    EXPECT_EQ(ids(registry), QStringList({"mindmap.undo", "mindmap.redo", "mindmap.broken", "node.pasteBoard.reference",
                                          "node.pasteBoard.saveAsDirect", "node.pasteBoard.saveAsAfterEdit",
                                          "node.undo", "node.disabled"}));
    EXPECT_EQ(registry.find("mindmap.redo")->title, QStringLiteral("Again"));
}

// Of the eight commands, three paste-board ones, one disabled and one throwing drop out, leaving
// three. Between the two Chinese titles, 撤 (U+64A4) sorts before 节 (U+8282).
TEST_F(PaletteTest, EntriesListEnabledCommandsByCharacterCodesAndLeaveOutAFaultyOne) {
    QWidget view;
    const auto items = app::palette::buildCommandPaletteItems(container, &view);
    QStringList labels;
    for (const auto& item : items) labels << item.label;
    // Latin before CJK by code; the paste-board, disabled and throwing ones are missing.
    EXPECT_EQ(labels, QStringList({"Again", "撤销", "节点撤销"}));
    const auto& undo = items[1];
    EXPECT_EQ(undo.description, QStringLiteral("Cmd+Z"));
    EXPECT_EQ(undo.shortcut, QStringList({"Cmd", "Z"}));
    EXPECT_EQ(undo.iconSize, 18);
    EXPECT_EQ(undo.id, QStringLiteral("mindmap.undo"));
    // The replacement has Ctrl+Y as its activator but no label, which shows that the displayed
    // keys come from the label alone.
    EXPECT_FALSE(items[0].shortcut.has_value());

    // The faulty test went to the crash reporter.
    EXPECT_TRUE(pumpUntil([] {
        // Polled, because the report may reach the disk only after the event loop has turned.
        return !QDir(app::crash::CrashReporter::crashDirectory()).entryList({"crash_*"}, QDir::Files).isEmpty();
    }));

    items[1].onSelect();
    EXPECT_TRUE(pumpUntil([] { return runs()["mindmap.undo"] == 1; }));
}

TEST_F(PaletteTest, ALabelWithThreeKeysSplitsIntoThree) {
    // Registered before this test first reads the container, so the registry picks it up without
    // an invalidation.
    app::palette::registerCommandScope(CommandScope::editor, [](platform::state::Ref&) {
        return std::vector<WorkspaceCommand>{
            command("editor.redo", "Redo", std::nullopt, nullptr, QStringLiteral("Cmd+Shift+Z"))};
    });
    QWidget view;
    for (const auto& item : app::palette::buildCommandPaletteItems(container, &view)) {
        if (item.id == "editor.redo") EXPECT_EQ(item.shortcut, QStringList({"Cmd", "Shift", "Z"}));
    }
}

class PaletteHostTest : public PaletteTest {
protected:
    void SetUp() override {
        // The scopes must be registered before the palette host exists, since it takes its
        // bindings from the registry.
        PaletteTest::SetUp();
        host = new platform::ui::OverlayHost;
        page = new QLabel("page");
        paletteHost = new app::palette::CommandPaletteHost(container, page);
        host->setChild(paletteHost);
        host->resize(900, 600);
        host->show();
        // Simulated keys find their shortcuts only in an active window, so the setup waits for
        // activation.
        host->activateWindow();
        (void)QTest::qWaitForWindowActive(host);
    }
    void TearDown() override {
        // The widgets go first, while the scopes are still registered and the container they were
        // given is alive; the container, a member, is destroyed only after TearDown. Pumping lets
        // queued work finish in between.
        delete host;
        shell_test::pumpFor(10);
        PaletteTest::TearDown();
    }

    // Calls the action directly, without a key event, so a test sees the returned bool: false when
    // the shortcut is refused, true when it is taken.
    bool press(const RunWorkspaceCommandIntent& intent) {
        return app::palette::RunWorkspaceCommandAction(container, paletteHost).invoke(intent);
    }

    platform::ui::OverlayHost* host = nullptr;
    QWidget* page = nullptr;
    app::palette::CommandPaletteHost* paletteHost = nullptr;
};

TEST_F(PaletteHostTest, TheFirstCommandToClaimAKeyCombinationKeepsIt) {
    const auto& bindings = paletteHost->bindings();
    // Both undo commands ask for Ctrl+Z. The mind-map scope is merged before the node scope, so
    // its command claims the key.
    EXPECT_EQ(bindings.at(app::palette::metaShortcut(Qt::Key_Z)).commandId, QStringLiteral("mindmap.undo"));
    // A hidden command and a disabled one keep their combinations.
    EXPECT_EQ(bindings.at(app::palette::metaShortcut(Qt::Key_R)).commandId, QStringLiteral("node.pasteBoard.reference"));
    EXPECT_EQ(bindings.at(app::palette::metaShortcut(Qt::Key_D)).commandId, QStringLiteral("node.disabled"));
    // Only the replaced redo used this combination, so no binding is left for it.
    EXPECT_EQ(bindings.count(app::palette::metaShortcut(Qt::Key_Z, true)), 0u);

    QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(page, Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(page, Qt::Key_D, Qt::ControlModifier);
    // Two of the counts below must stay 0, and that can't be polled for. A fixed wait gives an
    // unwanted run time to show up.
    shell_test::pumpFor(30);
    EXPECT_EQ(runs()["mindmap.undo"], 1);
    EXPECT_EQ(runs()["node.undo"], 0);
    // Being hidden from the palette list doesn't stop a command from running by its key.
    EXPECT_EQ(runs()["node.pasteBoard.reference"], 1);
    EXPECT_EQ(runs()["node.disabled"], 0);
}

TEST_F(PaletteHostTest, ShortcutsDoNothingWhileADialogIsOpen) {
    // Must come from the container the action is given, since the open-dialog state is looked up
    // there.
    auto scope = container.read(app::dialogs::activeScopeProvider.notifier());
    scope->pushDialogScope();
    EXPECT_FALSE(press({"mindmap.undo"}));
    scope->popScope();
    EXPECT_TRUE(press({"mindmap.undo"}));
    EXPECT_TRUE(pumpUntil([] { return runs()["mindmap.undo"] == 1; }));
    // Unknown ids end quietly.
    EXPECT_TRUE(press({"nothing.here"}));
    shell_test::pumpFor(10);
}

TEST_F(PaletteHostTest, CtrlKOpensThePaletteWhichFiltersRunsAndClosesOnEscape) {
    EXPECT_EQ(paletteHost->palette()->config().hintText, QStringLiteral("输入命令..."));
    QTest::keyClick(page, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(paletteHost->palette()->isOpen());
    auto* panel = paletteHost->palette()->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->searchField()->lineEdit()->placeholderText(), QStringLiteral("输入命令..."));
    // The same three entries that the item builder lists, before any filter.
    EXPECT_EQ(panel->list()->items().size(), 3u);
    panel->searchField()->lineEdit()->setText(QStringLiteral("撤销"));
    // The text matches 撤销 and also 节点撤销, so the filter matches inside a title and not just at its
    // start.
    ASSERT_EQ(panel->list()->items().size(), 2u);
    // The first row is selected to begin with; one step down reaches the node's undo, which is why
    // its counter is the one checked below.
    QTest::keyClick(panel->searchField()->lineEdit(), Qt::Key_Down);
    QTest::keyClick(panel->searchField()->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(paletteHost->palette()->isOpen());
    EXPECT_TRUE(pumpUntil([] { return runs()["node.undo"] == 1; }));
    // The palette reports closed at once, but its modal leaves the overlay later. Reopening waits
    // for that, so the count checked after Escape belongs to the second opening.
    ASSERT_TRUE(pumpUntil([&] { return host->modalCount() == 0; }));

    paletteHost->palette()->setOpen(true);
    ASSERT_TRUE(paletteHost->palette()->isOpen());
    QTest::keyClick(paletteHost->palette()->panel()->searchField()->lineEdit(), Qt::Key_Escape);
    EXPECT_TRUE(pumpUntil([&] { return !paletteHost->palette()->isOpen() && host->modalCount() == 0; }));
    // The workspace's palette command finds the palette around its view.
    EXPECT_TRUE(app::palette::openCommandPaletteAround(page));
    EXPECT_TRUE(paletteHost->palette()->isOpen());
    // Has no parent, so a search through its ancestors finds no palette.
    QLabel outside;
    EXPECT_FALSE(app::palette::openCommandPaletteAround(&outside));
}

TEST_F(PaletteHostTest, ARegistryChangeRebuildsTheHost) {
    const int before = paletteHost->buildCount();
    // No invalidation is needed: the mind-map builder watches this flag.
    container.read(extraCommandFlagProvider.notifier())->set(true);
    EXPECT_GT(paletteHost->buildCount(), before);
    paletteHost->palette()->setOpen(true);
    EXPECT_EQ(paletteHost->palette()->panel()->list()->items().size(), 4u);
}

TEST_F(PaletteHostTest, ACommandThatChangesTheRegistryFromItsOwnKeyLeavesTheHostSound) {
    app::palette::registerCommandScope(CommandScope::editor, [](platform::state::Ref&) {
        auto flip = command("editor.flip", "Flip", app::palette::metaShortcut(Qt::Key_F));
        // Replaces the counting body, so this command never appears in the run counts. It changes
        // the registry while the shortcut that started it is still being handled, and the rebuild
        // replaces those very shortcuts.
        flip.execute = [](const app::palette::CommandContext& context) -> QCoro::Task<> {
            context.container->read(extraCommandFlagProvider.notifier())->set(true);
            co_return;
        };
        return std::vector<WorkspaceCommand>{flip};
    });
    // The host already read the registry during setup, so the editor scope registered above stays
    // unseen until the provider is invalidated.
    container.invalidate(app::palette::commandRegistryProvider);
    const int before = paletteHost->buildCount();
    QTest::keyClick(page, Qt::Key_F, Qt::ControlModifier);
    shell_test::pumpFor(20);
    EXPECT_GT(paletteHost->buildCount(), before);
    ASSERT_NE(container.read(app::palette::commandRegistryProvider).find("mindmap.extra"), nullptr);
    // The rebuilt shortcuts still answer.
    QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(pumpUntil([] { return runs()["mindmap.undo"] == 1; }));
}

// Uses no fixture, so it registers its scope, clears the counters and unregisters on its own.
TEST(CoveredRoute, AShortcutOfACoveredPageDoesNothing) {
    platform::state::Container container;
    app::palette::registerCommandScope(CommandScope::global, [](platform::state::Ref&) {
        return std::vector<WorkspaceCommand>{command("global.ping", "Ping")};
    });
    runs().clear();
    QWidget* pages[2] = {nullptr, nullptr};
    platform::router::RouterConfig config;
    config.initialLocation = "/a";
    // Each builder stores the label it returns, so the entry stays null until the router's page is
    // really built. The array is declared before the router and thus outlives these reference
    // captures.
    config.routes = {platform::router::Route::page("a", "/a", [&](const auto&) { return pages[0] = new QLabel("a"); }),
                     platform::router::Route::page("b", "/b", [&](const auto&) { return pages[1] = new QLabel("b"); })};
    platform::router::Router router(config);
    platform::router::PageHost pageHost(&router);
    pageHost.resize(400, 300);
    pageHost.show();
    // Pushing keeps /a alive beneath /b, which is what makes the first page covered rather than
    // gone.
    router.push("/b");
    shell_test::pumpFor(10);
    ASSERT_NE(pages[0], nullptr);
    ASSERT_NE(pages[1], nullptr);
    EXPECT_TRUE(app::palette::isOnCoveredRoute(pages[0]));
    EXPECT_FALSE(app::palette::isOnCoveredRoute(pages[1]));
    EXPECT_FALSE(app::palette::RunWorkspaceCommandAction(container, pages[0]).invoke({"global.ping"}));
    EXPECT_TRUE(app::palette::RunWorkspaceCommandAction(container, pages[1]).invoke({"global.ping"}));
    EXPECT_TRUE(pumpUntil([] { return runs()["global.ping"] == 1; }));
    app::palette::registerCommandScope(CommandScope::global, {});
}

TEST(RunWorkspaceCommand, ErrorsOfTheCommandReachTheCaller) {
    platform::state::Container container;
    app::palette::registerCommandScope(CommandScope::global, [](platform::state::Ref&) {
        auto failing = command("global.fail", "Fail");
        failing.execute = [](const app::palette::CommandContext&) -> QCoro::Task<> {
            throw platform::StateError(QStringLiteral("boom"));
            // Never reached, but it turns the lambda into a coroutine. The exception is then kept
            // in the task for the awaiting caller instead of escaping from the call itself.
            co_return;
        };
        return std::vector<WorkspaceCommand>{failing};
    });
    auto run = shell_test::start(app::palette::runWorkspaceCommand("global.fail", {&container, nullptr}));
    ASSERT_TRUE(pumpUntil([&] { return run->done; }));
    EXPECT_THROW(std::rethrow_exception(run->error), platform::StateError);
    app::palette::registerCommandScope(CommandScope::global, {});
}

}  // namespace
