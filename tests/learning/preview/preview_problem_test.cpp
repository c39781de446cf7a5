// The read-only twin of the problem editor's state: it follows the
// preview's content to the problem with the key problem's temporary id,
// disposes the controllers it replaces, turns an undecodable stem into an
// empty document and fails for a problem without content.
#include "learning/preview/preview_content_state.h"
#include "learning/preview/preview_problem_state.h"
#include "platform/json/json.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/container.h"
#include "protocol/models/spectrum.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace models = protocol::models;
using namespace learning::preview;

// Read each time the content provider builds. It outlives a single test, so a test that loads
// through the container has to set it before its first listen.
PreviewContentState shownContent;

// The preview's content as the test sets it, without a server.
class FixedPreviewContent : public PreviewContentNotifier {
public:
    // Returns a copy of the current value, so a later change to shownContent shows only after the
    // provider is invalidated.
    QCoro::Task<PreviewContentState> build() override { co_return shownContent; }
};

// Without a stem the problem has null content, and tempId is then dropped because it lives in the
// content.
ProblemPtr problemWith(std::optional<QString> tempId, std::optional<QString> stem, QString name = QStringLiteral("题")) {
    models::Ptr<models::ProblemContent> content;
    if (stem)
        content = models::ProblemContent::create({.content = *stem, .answer = QStringLiteral("[]"),
                                                  .cosIndexes = std::vector<editor::CosIndexPtr>{}, .tempId = tempId});
    return models::Problem::create({.name = name, .content = content});
}

// The contains checks on this text rely on Chinese characters being written unescaped.
QString textOf(const std::shared_ptr<platform::richtext::RichTextController>& controller) {
    return QString::fromUtf8(platform::json::encodeBytes(controller->document().toJson()));
}

class PreviewProblemTest : public testing::Test {
protected:
    using Value = platform::state::AsyncValue<node_editor::ProblemEditorState>;
    // The provider is disposed once unwatched, so the listener keeps it alive through the wait.
    // The check is an EXPECT because ASSERT cannot be used in a function that returns a value.
    Value settled(const PreviewProblemKey& key, const std::function<bool(const Value&)>& done) {
        auto keep = container.listen(previewProblemProvider(key), [](const auto&) {});
        EXPECT_TRUE(QTest::qWaitFor([&] { return done(container.read(previewProblemProvider(key))); }, 5000));
        return container.read(previewProblemProvider(key));
    }
    // Tells only that some value is there, not which one, so a wait for a reload has to compare
    // the problem as well.
    static bool loaded(const Value& value) { return value.valueOrNull() != nullptr; }

    platform::state::Container container{
        {previewContentProvider.overrideWith([] { return std::make_shared<FixedPreviewContent>(); })}};
    // Shared by the keys of one test, since a key belongs to one arguments object.
    PreviewArgsPtr args = std::make_shared<PreviewContentArgs>(PreviewContentArgs{.spectrumId = 7, .previewOnly = true});
};

TEST_F(PreviewProblemTest, FollowsThePreviewsProblemByTemporaryIdAndDisposesWhatItReplaces) {
    const auto opened = problemWith(QStringLiteral("t1"), QStringLiteral(R"([{"insert":"第一版\n"}])"));
    shownContent = {.problems = {opened}};
    const auto key = PreviewProblemKey::of(args, opened);
    // Held for most of the test: closing it is what lets the provider go.
    auto keep = container.listen(previewProblemProvider(key), [](const auto&) {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded(container.read(previewProblemProvider(key))); }, 5000));
    // This reference keeps the controller object in existence after its replacement, so that
    // isDisposed() can still be asked.
    const auto first = container.read(previewProblemProvider(key)).value().contentController;
    EXPECT_TRUE(textOf(first).contains(QStringLiteral("第一版")));

    // A reload brings another record of the same problem (in the "ops" form).
    const auto reloaded = problemWith(QStringLiteral("t1"), QStringLiteral(R"({"ops":[{"insert":"第二版\n"}]})"));
    // The problem moves from index 0 to index 1, behind t0, so following it by position would show
    // the wrong one.
    shownContent = {.problems = {problemWith(QStringLiteral("t0"), QStringLiteral("[]")), reloaded}};
    // Only the content is invalidated; the problem's state has to notice the change through its
    // dependency on it.
    container.invalidate(previewContentProvider(PreviewContentKey{args}));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto value = container.read(previewProblemProvider(key));
        return loaded(value) && value.value().problem == reloaded;
    }, 5000));
    const auto second = container.read(previewProblemProvider(key)).value().contentController;
    EXPECT_TRUE(textOf(second).contains(QStringLiteral("第二版")));
    EXPECT_TRUE(first->isDisposed());
    EXPECT_FALSE(second->isDisposed());
    // Nobody watches it any more: it goes, and its controllers with it.
    keep.close();
    // Disposal need not happen within close(), hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->isDisposed(); }, 5000));
}

TEST_F(PreviewProblemTest, AnUndecodableStemIsEmptyAndAProblemWithoutContentFails) {
    const auto broken = problemWith(std::nullopt, QStringLiteral("not json"));
    const auto bare = problemWith(std::nullopt, std::nullopt, QStringLiteral("空题"));
    // Neither is in the preview's list any more: each stands for itself.
    shownContent = {};
    // Waits for any outcome rather than for a value, so an error ends the wait at once instead of
    // using up the five seconds.
    const auto value = settled(PreviewProblemKey::of(args, broken), [](const Value& v) { return !v.isLoading(); });
    ASSERT_TRUE(loaded(value));
    // An empty rich text document still holds its final newline, so its length is 1.
    EXPECT_EQ(value.value().contentController->document().length(), 1);
    const auto failed = settled(PreviewProblemKey::of(args, bare), [](const Value& v) { return !v.isLoading(); });
    EXPECT_TRUE(failed.hasError());
}

// The renamed copy keeps t1 and the same arguments object, so its key is equal. A copy of the
// arguments with the same contents gives a different key, because the object's identity counts.
TEST(PreviewProblemKey, EqualForOneOpeningAndOneProblemKeyOnly) {
    const auto args = std::make_shared<PreviewContentArgs>();
    const auto other = std::make_shared<PreviewContentArgs>(*args);
    const auto problem = problemWith(QStringLiteral("t1"), QStringLiteral("[]"));
    const auto renamed = problem->copyWith({.name = QStringLiteral("改名")});
    EXPECT_EQ(PreviewProblemKey::of(args, problem), PreviewProblemKey::of(args, renamed));
    EXPECT_FALSE(PreviewProblemKey::of(args, problem) == PreviewProblemKey::of(other, problem));
    EXPECT_FALSE(PreviewProblemKey::of(args, problem) ==
                 PreviewProblemKey::of(args, problemWith(QStringLiteral("t2"), QStringLiteral("[]"))));
}

}  // namespace
