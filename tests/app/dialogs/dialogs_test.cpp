/*
 * These tests run the program's dialogs and error reports inside a small live widget tree and
 * check three things together: what appears on screen, what reaches the log, and which focus scope
 * is active. Opening a dialog starts a task that ends when its route closes, so tests start the
 * task, pump the event loop until the route appears, act on it, and pump again until the task is
 * done. Opening pushes the dialog scope on a notifier in the shared container, and closing must
 * bring back the earlier one.
 */
#include "app/dialogs/active_scope.h"
#include "app/dialogs/confirm_leave_dialog.h"
#include "app/dialogs/pop_captured_route.h"
#include "app/dialogs/provider_scope.h"
#include "app/dialogs/report_error.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/dialogs/ui_pump.h"
#include "app/errors/app_error.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/toaster.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using app::dialogs::activeScopeProvider;
using app::dialogs::AppFocusScope;
using app::dialogs::ErrorDisplayMode;
using shell_test::pumpUntil;
using shell_test::start;

// A page inside the layers the root view gives every page: the container's
// scope, a toaster and an overlay host.
class DialogsTest : public ::testing::Test {
protected:
    // The tree is joined from the inside out: the page in the overlay host, the host in the
    // toaster, the toaster in the provider scope. Only the outermost is held by a smart pointer;
    // the others are reached through plain pointers that are valid as long as the scope lives.
    void SetUp() override {
        scope = std::make_unique<app::dialogs::ProviderScope>(container);
        toaster = new platform::ui::Toaster;
        host = new platform::ui::OverlayHost;
        page = new QWidget;
        host->setChild(page);
        toaster->setChild(host);
        scope->setChild(toaster);
        scope->resize(800, 600);
        scope->show();
    }
    void TearDown() override {
        // Takes the whole tree down while the container is still alive; the short pump then lets
        // queued work run before the next test.
        scope.reset();
        shell_test::pumpFor(10);
    }

    AppFocusScope currentScope() { return container.read(activeScopeProvider).scope; }

    platform::ui::ModalRoute* top() const { return host->topModal(); }

    // The text is captured by value because the builder may run after the caller's string is gone.
    // Each call makes a new label.
    static platform::ui::ModalBuilder labelled(const QString& text) {
        return [text] { return new QLabel(text); };
    }

    // Declared before the scope built on it, so it is destroyed after it.
    platform::state::Container container;
    std::unique_ptr<app::dialogs::ProviderScope> scope;
    platform::ui::Toaster* toaster = nullptr;
    platform::ui::OverlayHost* host = nullptr;
    QWidget* page = nullptr;
};

TEST_F(DialogsTest, NestedDialogsKeepTheDialogScopeAndRestoreTheOneFromBefore) {
    // The focused editor watches the scope, as the node editors do.
    auto editor = container.listen(activeScopeProvider, [](const auto&) {});
    // One object serves as both focus node and controller, so the checks below can show that the
    // dialog scope treats the two differently.
    auto marker = std::make_shared<int>(1);
    container.read(activeScopeProvider.notifier())->setActive(AppFocusScope::contentEditor, marker, marker);

    auto outer = start(app::dialogs::showAppDialog(labelled("outer"), page));
    ASSERT_TRUE(pumpUntil([&] { return top() != nullptr; }));
    EXPECT_EQ(currentScope(), AppFocusScope::dialog);
    // The dialog scope keeps the focus node and lets go of the controller.
    EXPECT_EQ(container.read(activeScopeProvider).focusNode, marker);
    EXPECT_EQ(container.read(activeScopeProvider).controller, nullptr);

    auto* outerContent = top()->content();
    // Opened from the outer dialog's content and not from the page, as a dialog that asks a
    // further question would be.
    auto inner = start(app::dialogs::showAppDialog(labelled("inner"), outerContent));
    ASSERT_TRUE(pumpUntil([&] { return host->modalCount() == 2; }));
    EXPECT_EQ(currentScope(), AppFocusScope::dialog);

    platform::ui::closeModalOf(top()->content(), 5);
    ASSERT_TRUE(pumpUntil([&] { return inner->done; }));
    EXPECT_EQ(inner->value->toInt(), 5);
    // The inner dialog's end takes away one level only. The outer one is still open, so the scope
    // must not fall back to the editor yet.
    EXPECT_EQ(currentScope(), AppFocusScope::dialog);

    platform::ui::closeModalOf(outerContent);
    ASSERT_TRUE(pumpUntil([&] { return outer->done; }));
    // Closing without a value gives an invalid QVariant, which a caller can tell apart from a real
    // answer such as the 5 above.
    EXPECT_FALSE(outer->value->isValid());
    const auto restored = container.read(activeScopeProvider);
    EXPECT_EQ(restored.scope, AppFocusScope::contentEditor);
    // The controller was null while the dialogs were open, so it can only have come from the state
    // saved before them.
    EXPECT_EQ(restored.controller, marker);
}

TEST_F(DialogsTest, ABuilderThatThrowsReachesTheCallerAndTheScopeComesBack) {
    // The exception does not leave the call itself; it is stored in the started task and rethrown
    // from there.
    auto failing = start(app::dialogs::showAppDialog(
        []() -> QWidget* { throw platform::ArgumentError(QStringLiteral("no dialog today")); }, page));
    ASSERT_TRUE(pumpUntil([&] { return failing->done; }));
    ASSERT_TRUE(failing->error);
    EXPECT_THROW(std::rethrow_exception(failing->error), platform::ArgumentError);
    EXPECT_EQ(currentScope(), AppFocusScope::none);
    // A depth of zero shows that the failed opening left no entry behind. A leftover would shift
    // every later restore by one level.
    EXPECT_EQ(container.read(activeScopeProvider.notifier())->depth(), 0u);
}

TEST_F(DialogsTest, AViewOutsideAnyContainerOpensNothing) {
    // This widget has no parent, so no provider scope can be found above it.
    QWidget stray;
    auto opening = start(app::dialogs::showAppDialog(labelled("x"), &stray));
    ASSERT_TRUE(pumpUntil([&] { return opening->done; }));
    EXPECT_THROW(std::rethrow_exception(opening->error), platform::StateError);
    EXPECT_EQ(host->modalCount(), 0);
}

TEST_F(DialogsTest, PopScopeWithNothingPushedGivesNone) {
    auto watching = container.listen(activeScopeProvider, [](const auto&) {});
    auto notifier = container.read(activeScopeProvider.notifier());
    // setActive puts a scope in place without saving an earlier one. The pop therefore has nothing
    // to restore and must end at none, not stay at mindmap.
    notifier->setActive(AppFocusScope::mindmap);
    notifier->popScope();
    EXPECT_EQ(currentScope(), AppFocusScope::none);
}

// The technical text and the user's message differ, so a test can tell which of them reached the
// log and which the screen.
app::errors::UnknownAppError sampleError() {
    return app::errors::UnknownAppError(app::errors::AppErrorCode::unknown, QStringLiteral("socket closed"),
                                        QStringLiteral("网络开小差了"));
}

TEST_F(DialogsTest, EachModeLogsAndShowsItsOwnForm) {
    struct Case {
        ErrorDisplayMode mode;
        int toasts;
        int dialogs;
    };
    // One expected count of toasts and dialogs for each mode. The silent row expects neither, yet
    // its log line is checked like the others.
    for (const auto& c : {Case{ErrorDisplayMode::toast, 1, 0}, Case{ErrorDisplayMode::dialog, 0, 1},
                          Case{ErrorDisplayMode::silent, 0, 0}}) {
        shell_test::LogCapture log;
        app::dialogs::presentAppError(sampleError(), QStringLiteral("Sample.run"), c.mode, page);
        shell_test::pumpFor(30);
        EXPECT_TRUE(log.contains(QStringLiteral("[Sample.run] [AppError][unknown]")));
        // The user's message never reaches the log.
        EXPECT_FALSE(log.contains(QStringLiteral("网络开小差了")));
        ASSERT_EQ(static_cast<int>(toaster->toasts().size()), c.toasts);
        if (c.toasts) {
            EXPECT_EQ(toaster->toasts().front()->toast().title, QStringLiteral("网络开小差了"));
            EXPECT_TRUE(toaster->toasts().front()->toast().description.isEmpty());
            // The counts are absolute and the cases share one tree, so each case must clear what
            // it showed.
            toaster->dismiss(toaster->toasts().front()->id());
        }
        ASSERT_EQ(host->modalCount(), c.dialogs);
        if (c.dialogs) {
            auto* dialog = qobject_cast<platform::ui::Dialog*>(top()->content());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("提示"));
            EXPECT_EQ(dialog->descriptionLabel()->text(), QStringLiteral("网络开小差了"));
            ASSERT_EQ(dialog->actions().size(), 1);
            auto* confirm = qobject_cast<platform::ui::Button*>(dialog->actions().front());
            ASSERT_NE(confirm, nullptr);
            EXPECT_EQ(confirm->text(), QStringLiteral("知道了"));
            EXPECT_EQ(confirm->variant(), platform::ui::ButtonVariant::primary);
            confirm->click();
            ASSERT_TRUE(pumpUntil([&] { return host->modalCount() == 0; }));
        }
        // Leaves time for the toast or dialog to finish going away before the next case counts
        // again.
        shell_test::pumpFor(250);
    }
}

TEST_F(DialogsTest, ATapOnTheBarrierClosesTheErrorDialog) {
    app::dialogs::presentAppError(sampleError(), QStringLiteral("Sample.run"), ErrorDisplayMode::dialog, page);
    ASSERT_TRUE(pumpUntil([&] { return host->modalCount() == 1; }));
    // Lets the dialog finish opening before the click.
    shell_test::pumpFor(200);
    // The click goes to the modal route itself, near its top left corner, away from the dialog.
    QTest::mouseClick(top(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(pumpUntil([&] { return host->modalCount() == 0; }));
}

TEST_F(DialogsTest, AClosedViewGetsOnlyTheLogLine) {
    // QPointer turns null when its widget is deleted, so this stands for a view that closed while
    // a reply was on its way. The second report passes a plain nullptr and must end the same way.
    QPointer<QWidget> gone = new QWidget(page);
    delete gone.data();
    shell_test::LogCapture log;
    app::dialogs::reportError(std::make_exception_ptr(platform::StateError(QStringLiteral("late"))),
                              QStringLiteral("Late.reply"), ErrorDisplayMode::dialog, gone);
    app::dialogs::reportError(std::make_exception_ptr(platform::StateError(QStringLiteral("later"))),
                              QStringLiteral("Late.reply"), ErrorDisplayMode::toast, nullptr);
    shell_test::pumpFor(30);
    // One line for each report: losing the view may cost the display but not the record.
    EXPECT_EQ(log.lines().filter(QStringLiteral("[Late.reply] [AppError]")).size(), 2);
    EXPECT_EQ(host->modalCount(), 0);
    EXPECT_TRUE(toaster->toasts().empty());
}

TEST_F(DialogsTest, PopCapturedRouteClosesTheRouteItSitsIn) {
    auto opened = start(app::dialogs::showAppDialog(labelled("sheet"), page));
    ASSERT_TRUE(pumpUntil([&] { return top() != nullptr; }));
    // The closer is made while the route is open and called later, as a callback would be.
    auto close = app::dialogs::popCapturedRoute(top()->content());
    close();
    ASSERT_TRUE(pumpUntil([&] { return opened->done; }));
    EXPECT_EQ(host->modalCount(), 0);
    close();  // nothing left to close, and the view is gone
}

// The leave question answers true only for "确定"; every other way out is
// a no, and it asks under the dialog scope like every program dialog.
TEST_F(DialogsTest, TheLeaveDialogAnswersYesOnlyForConfirm) {
    struct Case {
        const char* name;
        std::function<void(platform::ui::Dialog*)> close;
        bool expected;
    };
    // Returns an action that clicks the button with the given label. If no button matches, nothing
    // is clicked and the wait for the answer further down fails.
    const auto press = [](const char* label) {
        return [label](platform::ui::Dialog* dialog) {
            for (QWidget* action : dialog->actions()) {
                auto* button = qobject_cast<platform::ui::Button*>(action);
                if (button && button->text() == QString::fromUtf8(label)) button->click();
            }
        };
    };
    const std::vector<Case> cases = {
        {"confirm", press("确定"), true},
        {"cancel", press("取消"), false},
        {"escape", [](platform::ui::Dialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, false},
        {"closed without a value", [](platform::ui::Dialog* d) { platform::ui::closeModalOf(d); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto asking = start(app::dialogs::confirmLeaveNodeEdit(page, QStringLiteral("有未保存的修改")));
        ASSERT_TRUE(pumpUntil([&] { return top() != nullptr; }));
        EXPECT_EQ(currentScope(), AppFocusScope::dialog);
        // findChild looks only at descendants, so the case where the content is itself the dialog
        // is tried separately.
        auto* dialog = top()->content()->findChild<platform::ui::Dialog*>();
        if (!dialog) dialog = qobject_cast<platform::ui::Dialog*>(top()->content());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("确认返回"));
        EXPECT_EQ(dialog->descriptionLabel()->text(), QStringLiteral("有未保存的修改"));
        ASSERT_EQ(dialog->actions().size(), 2);
        // The confirming button is the last action, and its text wears the destructive colour
        // because it discards edits.
        auto* confirm = qobject_cast<platform::ui::Button*>(dialog->actions().back());
        EXPECT_TRUE(confirm->hasDestructiveText());
        EXPECT_EQ(confirm->colors().text, confirm->theme().colors.destructive);
        c.close(dialog);
        ASSERT_TRUE(pumpUntil([&] { return asking->done; }));
        EXPECT_EQ(*asking->value, c.expected);
        EXPECT_EQ(currentScope(), AppFocusScope::none);
        // The answer can arrive before the route has left the host. Without this wait the next
        // case could take the old dialog for its own.
        pumpUntil([&] { return top() == nullptr; });
    }
    // With no view to ask from, the answer is a plain no and not an error, unlike showAppDialog
    // for a view outside any container.
    auto nowhere = start(app::dialogs::confirmDialogResult(nullptr, QStringLiteral("x")));
    ASSERT_TRUE(pumpUntil([&] { return nowhere->done; }));
    EXPECT_FALSE(*nowhere->value);
}

}  // namespace
