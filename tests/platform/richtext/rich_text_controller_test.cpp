/*
 * Exercises the controller as the owner of a document, a selection, listeners and attachments.
 * Edits go in through replace, by index and length, or through compose, with a ready change; both
 * must keep the final line break, and a refused edit must leave the document as it was. Listeners
 * get a ControllerChange with the change made and its inverse, which can be composed to undo it.
 * The tests hold what addListener returns in a local, since closing that subscription ends the
 * listening.
 */
#include "platform/richtext/rich_text_controller.h"

#include "platform/core/failure.h"
#include "ordered_json_literal.h"

#include <gtest/gtest.h>

namespace {

using platform::json::Json;
using platform::richtext::ControllerChange;
using platform::richtext::Delta;
using platform::richtext::RichTextController;
using platform::richtext::Selection;

std::shared_ptr<RichTextController> controllerOf(const QString& text, Selection selection = Selection::collapsed(0)) {
    return RichTextController::create(Delta().insert(text), selection);
}

TEST(RichTextController, KeepsADocumentEndingInALineBreak) {
    EXPECT_EQ(RichTextController::create()->document().toJson(), R"([{"insert":"\n"}])"_oj);
    EXPECT_EQ(controllerOf("ab")->document().toJson(), R"([{"insert":"ab\n"}])"_oj);
    EXPECT_EQ(controllerOf("ab\n")->length(), 3);
    EXPECT_THROW((void)RichTextController::create(Delta().retain(1)), platform::ArgumentError);
    // A selection beyond the end is clamped to the final line break.
    EXPECT_EQ(controllerOf("ab", {1, 9})->selection(), (Selection{1, 2}));
    EXPECT_FALSE(controllerOf("ab", Selection{})->selection().isValid());
}

TEST(RichTextController, ReplacesAllOrNothingAndTellsListeners) {
    auto controller = controllerOf("hello world", Selection::collapsed(0));
    std::vector<ControllerChange> seen;
    const auto listening = controller->addListener([&](const ControllerChange& change) { seen.push_back(change); });

    controller->replace(6, 5, Delta().insert("there", Json{{"bold", true}}));
    EXPECT_EQ(controller->document().toJson(),
              R"([{"insert":"hello "},{"insert":"there","attributes":{"bold":true}},{"insert":"\n"}])"_oj);
    // The caret lands behind the new text: 6 + 5 = 11, which is also the offset of the final
    // break.
    EXPECT_EQ(controller->selection(), Selection::collapsed(11));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].change.toJson(),
              R"([{"retain":6},{"insert":"there","attributes":{"bold":true}},{"delete":5}])"_oj);

    const Delta before = controller->document();
    struct Bad {
        const char* name;
        qint64 index;
        qint64 length;
        Delta content;
    };
    // The document is 12 long, so its final break sits at 11 and an index of 13 is past the end.
    // The last case fails for its content: a retain keeps existing text and can't be part of what
    // is inserted.
    const std::vector<Bad> bad = {
        {"the final line break", 11, 1, Delta()},
        {"past the end", 13, 0, Delta().insert("x")},
        {"a negative index", -1, 0, Delta().insert("x")},
        {"content that is a change", 0, 0, Delta().retain(1)},
    };
    for (const auto& c : bad) {
        EXPECT_THROW(controller->replace(c.index, c.length, c.content), platform::ArgumentError) << c.name;
        EXPECT_EQ(controller->document(), before) << c.name;
    }
    EXPECT_EQ(seen.size(), 1u);
}

TEST(RichTextController, ComposeMapsTheSelectionAndKeepsTheFinalBreak) {
    auto controller = controllerOf("abc", {1, 3});
    controller->compose(Delta().insert("xy"));
    // Two characters inserted at the start push both ends by 2, from 1 and 3 to 3 and 5. The
    // document is then "xyabc\n", so the retain of 5 below ends right before the break that
    // remove(1) would delete.
    EXPECT_EQ(controller->selection(), (Selection{3, 5}));
    EXPECT_THROW(controller->compose(Delta().retain(5).remove(1)), platform::ArgumentError);
    EXPECT_EQ(controller->length(), 6);
}

TEST(RichTextController, ComposeRefusesEveryChangeThatLosesTheFinalBreak) {
    auto controller = controllerOf("ab");
    const Delta before = controller->document();
    // Against "ab\n", of length 3, these delete the break, put text behind it, delete the whole
    // document, and retain up to 4, past the end.
    for (const Delta& change : {Delta().retain(2).remove(1), Delta().retain(3).insert("x"), Delta().remove(3),
                                Delta().retain(2).retain(2, Json{{"bold", true}})}) {
        EXPECT_THROW(controller->compose(change), platform::ArgumentError) << change.toJson().dump();
        EXPECT_EQ(controller->document(), before);
        EXPECT_EQ(controller->length(), 3);
    }
    // A break inserted in place of the deleted one keeps the document whole.
    controller->compose(Delta().retain(2).insert("\n").remove(1));
    EXPECT_EQ(controller->document().toJson(), R"([{"insert":"ab\n"}])"_oj);
}

TEST(RichTextController, AnEditLeavesTheStoredFormOfTheOtherOpsAndTellsTheInverse) {
    // As read from a stored field: an unknown key, neighbours left unmerged.
    const Json stored = R"([{"insert":"甲乙","x-id":"p1"},{"insert":"丙\n"},{"insert":{"math":"x"},"x-id":"f1"},)"
                        R"({"insert":"丁\n","attributes":{"bold":true}},{"insert":"\n"}])"_oj;
    // Offsets in the stored form: the first two ops fill 0 to 3, the embed is 4, the fourth op is
    // 5 and 6, and the last break is 7. An insert at 6 therefore falls inside the fourth op,
    // between its letter and its break, and joins it because both are bold.
    auto controller = RichTextController::create(Delta::fromJson(stored));
    std::vector<ControllerChange> seen;
    const auto listening = controller->addListener([&](const ControllerChange& change) { seen.push_back(change); });
    controller->replace(6, 0, Delta().insert("戊", Json{{"bold", true}}));
    const Json written = controller->document().toJson();
    ASSERT_EQ(written.size(), stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (i != 3) EXPECT_EQ(written[i].dump(), stored[i].dump()) << i;
    EXPECT_EQ(written[3].dump(), R"({"insert":"丁戊\n","attributes":{"bold":true}})");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].inverse.toJson(), R"([{"retain":6},{"delete":1}])"_oj);
    controller->compose(seen[0].inverse);
    EXPECT_EQ(controller->length(), 8);
    EXPECT_EQ(controller->document().toJson()[0].dump(), stored[0].dump());
}

TEST(RichTextController, ListenersMayLeaveWhileBeingTold) {
    auto controller = controllerOf("a");
    int first = 0;
    int second = 0;
    platform::state::Subscription secondListener;
    const auto firstListener = controller->addListener([&](const ControllerChange&) {
        ++first;
        // Closed while the same change is being delivered, the second listener must not hear of
        // it, so its count stays 0.
        secondListener.close();
    });
    secondListener = controller->addListener([&](const ControllerChange&) { ++second; });
    controller->updateSelection(Selection::collapsed(1));
    controller->updateSelection(Selection::collapsed(1));  // unchanged: nobody is told
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST(RichTextController, AttachmentsLiveWithTheControllerAndCheckTheirType) {
    auto lifetime = std::make_shared<int>(7);
    std::weak_ptr<int> watch = lifetime;
    {
        auto controller = controllerOf("a");
        // The move leaves the controller as the owner of the shared int, so watch expires once the
        // controller is gone and has let go of its attachments.
        controller->attach("counter", std::move(lifetime));
        // attachment gives a pointer to the stored value, or null for an unknown key; the first
        // star reaches the shared_ptr and the second its int. Asking for another type throws
        // instead of giving null.
        EXPECT_EQ(**controller->attachment<std::shared_ptr<int>>("counter"), 7);
        EXPECT_EQ(controller->attachment<int>("absent"), nullptr);
        EXPECT_THROW((void)controller->attachment<QString>("counter"), platform::StateError);
        // Created here as 0 and returned by reference, so the added 2 is still there on the next
        // call.
        controller->attachmentOrCreate<int>("count") += 2;
        EXPECT_EQ(controller->attachmentOrCreate<int>("count"), 2);
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

TEST(RichTextController, DisposeDropsListenersAndAttachmentsAndRefusesEdits) {
    auto controller = controllerOf("a");
    int told = 0;
    const auto listening = controller->addListener([&](const ControllerChange&) { ++told; });
    controller->attach("name", QString("x"));
    controller->dispose();
    EXPECT_TRUE(controller->isDisposed());
    EXPECT_EQ(controller->attachment<QString>("name"), nullptr);
    EXPECT_THROW(controller->replace(0, 0, Delta().insert("b")), platform::StateError);
    // Unlike replace, a selection update after dispose does not throw; it simply reaches no
    // listener.
    controller->updateSelection(Selection::collapsed(1));
    EXPECT_EQ(told, 0);
}

}  // namespace
