/*
 * Checks how edits made on a controller are grouped into undo steps, with no editor widget
 * involved. An edit may be marked with a kind just before it is made. The kind and the time since
 * the last edit decide whether it joins the top step or starts a new one, and an unmarked edit is
 * a step of its own. The virtual clock makes the pauses exact.
 */
#include "platform/richtext/rich_text_history.h"

#include "platform/async/virtual_time_test.h"
#include "platform/richtext/rich_text_controller.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::EditKind;
using platform::richtext::RichTextController;
using platform::richtext::RichTextHistory;
using platform::richtext::Selection;

class RichTextHistoryTest : public async_testing::VirtualTimeTest {
protected:
    // The "odd" attribute holds an array, so undo has to restore values it knows nothing about.
    // The controller is declared before history, which is looked up from it.
    std::shared_ptr<RichTextController> controller =
        RichTextController::create(Delta().insert("ab", Json{{"odd", Json::array({1, 2})}}).insert("\n"),
                                   Selection::collapsed(2));
    RichTextHistory& history = platform::richtext::historyOf(*controller);

    void type(const QString& text) {
        const qint64 at = controller->selection().extent;
        // The mark applies to the next edit, so it must come directly before the change.
        history.markNextEdit(EditKind::typing);
        controller->replace(at, 0, Delta().insert(text));
    }
    void backspace() {
        const qint64 at = controller->selection().extent;
        history.markNextEdit(EditKind::deletion);
        // Removes the character before the caret, so the caret must be at 1 or later.
        controller->replace(at - 1, 1, Delta());
    }
};

TEST_F(RichTextHistoryTest, ABurstIsOneStepUntilAPauseOrAnotherKind) {
    type("x");
    clock.advance(900ms);
    type("y");  // within a second of the last one
    clock.advance(1000ms);
    type("z");  // a full second later: a new step
    backspace();
    backspace();  // one deletion run
    controller->replace(0, 0, Delta().insert("P"));  // code or a paste: its own step
    // The steps are "xy", "z", the two deletions and "P". No time passes between "z" and the first
    // deletion, so the change of kind alone separates them.
    EXPECT_EQ(history.stepCount(), 4u);
    history.undo();
    history.undo();
    EXPECT_EQ(controller->document(), Delta().insert("ab", Json{{"odd", Json::array({1, 2})}}).insert("xyz\n"));
    EXPECT_EQ(controller->selection(), Selection::collapsed(5));
    history.undo();
    history.undo();
    EXPECT_EQ(controller->document(), Delta().insert("ab", Json{{"odd", Json::array({1, 2})}}).insert("\n"));
    EXPECT_EQ(controller->selection(), Selection::collapsed(2));
    EXPECT_FALSE(history.undo());
    history.redo();
    // Redoing only the first step gives back "xy", so the caret goes from 2 to 4.
    EXPECT_EQ(controller->selection(), Selection::collapsed(4));
}

// A field that rewrites what was pasted into its own form: the rewrite joins
// the paste's step however late it comes, but never a step that an undo
// took back; there it is a step of its own.
TEST_F(RichTextHistoryTest, AnAmendJoinsTheStepOnTopOnly) {
    const Delta start = controller->document();
    controller->replace(0, 0, Delta().insert("P", Json{{"color", "red"}}), Selection::collapsed(1));
    clock.advance(5000ms);
    history.markNextEdit(EditKind::amend);
    // A null value removes the attribute, so the "P" stays and loses its colour.
    controller->compose(Delta().retain(1, Json{{"color", nullptr}}), Selection::collapsed(1));
    const Delta rewritten = controller->document();
    EXPECT_EQ(history.stepCount(), 1u);
    history.undo();
    EXPECT_EQ(controller->document(), start);
    history.redo();
    // Redo goes straight to the rewritten form, without stopping at the red "P".
    EXPECT_EQ(controller->document(), rewritten);
    EXPECT_EQ(controller->selection(), Selection::collapsed(1));

    // After this undo the paste is only a redo step. The amend must not join it, so "Q" becomes
    // the single step and the redo is dropped.
    history.undo();
    history.markNextEdit(EditKind::amend);
    controller->replace(0, 0, Delta().insert("Q"));
    EXPECT_EQ(history.stepCount(), 1u);
    EXPECT_FALSE(history.canRedo());
    history.undo();
    EXPECT_EQ(controller->document(), start);
}

TEST_F(RichTextHistoryTest, UndoGivesDeletedEmbedsAndAttributesBackExactly) {
    controller->replace(0, 0, Delta().insertEmbed(Json{{"custom", "{\"author_todo\":{\"id\":\"1\"}}"}}, Json{{"k", 1.5}}));
    // Skips the embed, then makes "ab" bold and removes its "odd". The next edit deletes all three
    // positions and leaves only the break.
    controller->compose(Delta().retain(1).retain(2, Json{{"bold", true}, {"odd", nullptr}}));
    controller->replace(0, 3, Delta());
    history.undo();
    history.undo();
    history.undo();
    EXPECT_EQ(controller->document(), Delta().insert("ab", Json{{"odd", Json::array({1, 2})}}).insert("\n"));
    history.redo();
    history.redo();
    // Two redos bring back the insert and the formatting. Op 0 is the embed and op 1 is "ab",
    // whose removed attribute must be gone and not stored as null.
    EXPECT_EQ(controller->document().ops()[1].attributes(), (Json{{"bold", true}}));
}

TEST_F(RichTextHistoryTest, KeepsTheNewestStepsAndDropsRedoOnANewEdit) {
    // Unmarked edits never merge, so this makes 205 steps although the clock stands still.
    for (int i = 0; i < 205; ++i) controller->replace(0, 0, Delta().insert("q"));
    EXPECT_EQ(history.stepCount(), RichTextHistory::kMaxSteps);
    history.undo();
    EXPECT_TRUE(history.canRedo());
    controller->replace(0, 0, Delta().insert("n"));
    EXPECT_FALSE(history.canRedo());
    int undone = 0;
    while (history.undo()) ++undone;
    EXPECT_EQ(undone, int(RichTextHistory::kMaxSteps));
    // 3 is "ab\n". Of the 205 insertions the history keeps the last 200, so five "q" remain that
    // no undo can reach. The "n" took the place of the step undone before it.
    EXPECT_EQ(controller->document().length(), 3 + 5);  // the five oldest stay
}

TEST_F(RichTextHistoryTest, ADisposedControllerStepsNothing) {
    type("x");
    auto* held = &history;
    // Disposing removes the history from the controller, so the reference in the fixture must not
    // be used after this. The shared pointer still holds the controller, which can therefore be
    // asked.
    controller->dispose();
    EXPECT_EQ(platform::richtext::existingHistoryOf(*controller), nullptr);
    (void)held;
}

}  // namespace
