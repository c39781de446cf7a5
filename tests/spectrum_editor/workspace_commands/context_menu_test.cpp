/*
 * Checks how a node's context menu claims a target, freezes it while a command runs, and gives it
 * back. Opening a menu yields a ticket, the target is stored under that ticket, and closing clears
 * it for the ticket that still owns it. Running a command takes a hold on the ticket, hides the
 * menu and then acts on the held node, so the tests step through that order with a menu whose
 * hiding they control. The remaining cases cover looking the target up again in the structure,
 * guarded enablement tests, and the overlay that ties these steps to a visible menu.
 */
#include "workspace_fixture.h"

#include "app/palette/command_registry.h"
#include "platform/async/completion.h"
#include "spectrum_editor/session/context_menu/context_menu_commands.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/route/editor_session_providers.h"

namespace {

using namespace workspace_testing;
using testing_support::awaitTask;

// A menu whose hide completes when the test lets it.
class ScriptedMenu final : public editor::ContextMenuCloser {
public:
    QCoro::Task<> hide() override {
        ++hides;
        co_await hidden.wait();
    }
    // Until this is completed, a command awaiting hide() stays suspended, which lets a test
    // inspect the hold midway.
    platform::async::Completion hidden;
    // Counted before the wait, so a hide that has begun but not finished already shows up here.
    int hides = 0;
};

class ContextMenuTest : public WorkspaceTest {
protected:
    [[nodiscard]] std::optional<editor::ContextMenuTarget> providerTarget() const {
        return container->read(editor::contextMenuTargetNodeProvider);
    }
    [[nodiscard]] std::optional<editor::ContextMenuTarget> resolved() const {
        return editor::resolveContextMenuTargetFor(commandContext());
    }
    // Opens a ticket for a menu of `node` as the overlay's opening does.
    int openMenuFor(const NodePtr& node, const NodePtr& parent, std::function<void()> onClose = {}) {
        const auto ticket = editor::openContextMenuTicket();
        EXPECT_TRUE(ticket);
        editor::setContextMenuTargetForOwner(*container, *ticket, node, parent);
        // An empty callback is not registered, so callers without an interest in closing can leave
        // the argument out.
        if (onClose) editor::setContextMenuTicketOnClose(std::move(onClose), *ticket);
        return *ticket;
    }
};

TEST_F(ContextMenuTest, ASecondMenuClosesTheFirstAndTakesTheTarget) {
    (void)openLoaded();
    const auto first = nodeTitled(QStringLiteral("力学"));
    const auto second = nodeTitled(QStringLiteral("热学"));
    int firstClosed = 0;
    const int one = openMenuFor(first, nullptr, [&] { ++firstClosed; });
    EXPECT_EQ(providerTarget()->node, first);
    const int two = openMenuFor(second, nullptr);
    // Opening the second ticket is what ran the first one's close callback; nothing has closed
    // ticket one explicitly yet.
    EXPECT_EQ(firstClosed, 1);
    // Tickets count up by one per opening, which is what lets later tests use ticket + 1 as an
    // owner that was never opened.
    EXPECT_EQ(two, one + 1);
    EXPECT_EQ(providerTarget()->node, second);
    // The first menu's late close leaves the second one's target alone.
    editor::closeContextMenuTicket(*container, one);
    EXPECT_EQ(providerTarget()->node, second);
    editor::closeContextMenuTicket(*container, two);
    EXPECT_FALSE(providerTarget());
}

TEST_F(ContextMenuTest, AHoldFreezesTheTargetBlocksMenusAndRunsTheCommandOnce) {
    (void)openLoaded();
    const auto newton = nodeTitled(QStringLiteral("牛顿运动定律"));
    const auto mechanics = nodeTitled(QStringLiteral("力学"));
    const int ticket = openMenuFor(newton, mechanics);
    ScriptedMenu menu;
    // A QCoro task starts running at the call, so by the time this returns the hold is taken and
    // the command is parked inside hide().
    auto run = editor::runContextMenuCommand(QStringLiteral("node.delete"), ticket, menu, commandContext());
    // A second choice while the first runs is ignored.
    awaitTask(editor::runContextMenuCommand(QStringLiteral("node.delete"), ticket, menu, commandContext()));
    EXPECT_EQ(menu.hides, 1);
    EXPECT_TRUE(editor::isContextMenuHoldActive());
    // Held: no new menu, selection does not move the target, the held one resolves.
    EXPECT_FALSE(editor::openContextMenuTicket());
    editor::setContextMenuTargetUnlessHeld(*container, mechanics, nullptr);
    EXPECT_EQ(providerTarget()->node, newton);
    // Emptying the provider proves that resolving during a hold reads the held target: the
    // provider now has nothing, yet newton under mechanics still comes back.
    container->read(editor::contextMenuTargetNodeProvider.notifier())->set(std::nullopt);
    ASSERT_TRUE(resolved());
    EXPECT_EQ(resolved()->node->id(), newton->id());
    EXPECT_EQ(resolved()->parent->id(), mechanics->id());
    // Another menu's owner is refused the hold.
    EXPECT_FALSE(editor::acquireContextMenuHold(*container, ticket + 1));

    // Lets hide() return, after which the command goes on to open the delete sheet for the held
    // node.
    menu.hidden.complete();
    awaitTask(std::move(run));
    ASSERT_TRUE(QTest::qWaitFor([&] { return deleteSheets.size() == 1; }, 2000));
    EXPECT_EQ(deleteSheets[0].node->id(), newton->id());
    EXPECT_FALSE(editor::isContextMenuHoldActive());
    // Marking succeeds again, so the finished command has left no open mark on its ticket.
    EXPECT_TRUE(editor::markContextMenuOpen(ticket));
}

TEST_F(ContextMenuTest, ARefusedHoldUnmarksTheOwnerAndAThrowingCommandStillReleases) {
    (void)openLoaded();
    const auto heat = nodeTitled(QStringLiteral("热学"));
    const int holder = openMenuFor(heat, nullptr);
    // The hold is taken by hand for one ticket, so the command run below for holder + 1 meets a
    // hold it does not own.
    ASSERT_TRUE(editor::acquireContextMenuHold(*container, holder));
    ScriptedMenu menu;
    awaitTask(editor::runContextMenuCommand(QStringLiteral("node.edit"), holder + 1, menu, commandContext()));
    // The refusal comes before the menu is touched: hide() was never called.
    EXPECT_EQ(menu.hides, 0);
    EXPECT_TRUE(editor::markContextMenuOpen(holder + 1));
    // The check above has itself set the mark, so it is taken back before the test goes on.
    editor::markContextMenuClosed(holder + 1);
    editor::releaseContextMenuHold(*container, holder);
    EXPECT_FALSE(editor::isContextMenuHoldActive());

    // The node edit page's slot is empty: the command throws, naming it.
    editor::workspaceViewSlots().nodeEditPage = nullptr;
    const int ticket = openMenuFor(heat, nullptr);
    // Completed in advance, because awaitTask below waits for the whole command and nothing else
    // would finish the hiding meanwhile.
    menu.hidden.complete();
    try {
        awaitTask(editor::runContextMenuCommand(QStringLiteral("node.edit"), ticket, menu, commandContext()));
        FAIL() << "the empty slot should fail";
    } catch (const platform::StateError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("nodeEditPage")));
    }
    // The hold is released on the exception path as well; a hold left behind would refuse each
    // later menu, as openContextMenuTicket does while one is active.
    EXPECT_FALSE(editor::isContextMenuHoldActive());
    EXPECT_TRUE(editor::markContextMenuOpen(ticket));
}

TEST_F(ContextMenuTest, TheTargetIsLookedUpAgainAndAThrowingTestDisablesItsEntry) {
    (void)openLoaded();
    // Created here and never added to the spectrum, so it is a valid node that the lookup cannot
    // find.
    const auto loose = models::ServerNode::create({.childrenIds = std::vector<protocol::Uuid>{},
                                                   .title = QStringLiteral("新节点"),
                                                   .problems = std::vector<editor::ProblemPtr>{}});
    selectTarget(loose, nullptr);
    EXPECT_FALSE(resolved()) << "a node the structure does not hold";
    const auto root = nodeTitled(QStringLiteral("电磁学"));
    const auto section = nodeTitled(QStringLiteral("电场"));
    // The parent is deliberately left null: the resolved target still names root, so the parent
    // comes from the structure and not from what was selected.
    selectTarget(section, nullptr);
    ASSERT_TRUE(resolved());
    EXPECT_EQ(resolved()->parent->id(), root->id());

    // An enablement test that throws counts as disabled instead of letting the exception reach the
    // menu being built.
    const app::palette::WorkspaceCommand faulty{
        .id = QStringLiteral("node.faulty"),
        .isEnabled = [](const app::palette::CommandContext&) -> bool { throw std::runtime_error("broken test"); }};
    EXPECT_FALSE(editor::isCommandEnabledSafely(faulty, commandContext()));
    // The entry's test judges the menu's node while it runs.
    container->read(editor::contextMenuTargetNodeProvider.notifier())->set(std::nullopt);
    // With the provider emptied, the target passed here is the one in force while the callback
    // runs, and it is gone again afterwards, as the last check shows.
    const bool enabled = editor::withContextMenuTarget(editor::ContextMenuTarget{section, root}, [&] {
        return editor::isCommandEnabledSafely(
            *container->read(app::palette::commandRegistryProvider).find(QStringLiteral("node.addParent")),
            commandContext());
    });
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(editor::currentContextMenuTarget());
}

TEST_F(ContextMenuTest, TheOverlayOfASecondMenuClosesTheFirstAndClosingClearsTheTarget) {
    (void)openLoaded();
    std::vector<std::shared_ptr<platform::async::Completion>> menus;
    editor::workspaceViewSlots().nodeContextMenu = [&menus](editor::NodeContextMenuRequest request) -> QCoro::Task<> {
        // Shared between the coroutine, the closer and the test's list, so it stays valid
        // whichever of them lets go last.
        auto closed = std::make_shared<platform::async::Completion>();
        menus.push_back(closed);
        request.bindCloser([closed] {
            // The closer may be called after the menu has already ended, so a completed menu is
            // left as it is.
            if (!closed->isComplete()) closed->complete();
        });
        co_await closed->wait();
    };
    const auto first = nodeTitled(QStringLiteral("力学"));
    const auto second = nodeTitled(QStringLiteral("热学"));
    auto one = editor::showNodeContextMenuOverlay(page, *container, {10, 10}, first, nullptr);
    EXPECT_EQ(providerTarget()->node, first);
    auto two = editor::showNodeContextMenuOverlay(page, *container, {20, 20}, second, nullptr);
    // The test never completes the first menu itself; this await returns because opening the
    // second overlay called the first one's closer.
    awaitTask(std::move(one));
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_TRUE(menus[0]->isComplete());
    EXPECT_EQ(providerTarget()->node, second);
    // Ends the second menu from the inside, as a menu that closes by itself, and the overlay then
    // clears the target.
    menus[1]->complete();
    awaitTask(std::move(two));
    EXPECT_FALSE(providerTarget());
}

}  // namespace
