/*
 * Runs media insertion from the picked file to the stored records, with a scripted picker,
 * scripted prompts, a recording page and an in-memory problem around the code under test. A picked
 * path is turned into a type and a size, the size and type decide which dialogs are asked, and an
 * accepted file ends up as a pending upload, an index entry and an embed in the text. A problem
 * field puts its upload into the container's pending media, while a flow field keeps it in an
 * EditorMediaState until it is marked as handed on. Picker and prompts are installed through free
 * setter functions, so they must be set before an insert and cleared after it.
 */
#include "app/dialogs/page_context.h"
#include "content/format/media_rewrites.h"
#include "content/media/media_upload_errors.h"
#include "content/media/pending_media_notifier.h"
#include "node_editor/actions/editor_media_state.h"
#include "node_editor/actions/media_insert.h"
#include "node_editor/actions/media_picker.h"
#include "node_editor/actions/prepare_media_insert.h"
#include "platform/json/json.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/container.h"
#include "platform/state/provider.h"
#include "support/preferences_test.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace node_editor::actions;
using content::media::PendingMediaStatus;
using platform::json::Json;
using testing_support::awaitTask;

constexpr qint64 MiB = 1'048'576;

// Answers from fields that a test sets beforehand: missing wins over path, and with neither set
// the answer is nullopt.
class ScriptedPicker final : public MediaPicker {
public:
    QCoro::Task<std::optional<QString>> choose(MediaPickKind, QWidget*) override {
        ++calls;
        // Thrown inside a coroutine, so the exception is kept in the task and reaches the code
        // that awaits it, not the expression that calls choose.
        if (missing) throw MediaPickerMissing();
        // A copy: QCoro's co_return moves from what it is given.
        std::optional<QString> chosen = path;
        co_return chosen;
    }
    std::optional<QString> path;
    bool missing = false;
    int calls = 0;
};

// Records each dialog the check asks for and answers as scripted.
class ScriptedPrompts final : public MediaInsertPrompts {
public:
    QCoro::Task<> showUploadSizeLimitDialog(QWidget*, qint64 size) override {
        shown << QStringLiteral("limit %1").arg(size);
        co_return;
    }
    QCoro::Task<std::optional<QByteArray>> showImageCompressionChoice(QWidget*, QString, QString, QByteArray bytes) override {
        shown << QStringLiteral("compress");
        // With choose off the answer is nullopt, which the check takes as a cancel. Otherwise the
        // bytes come back unchanged, so what counts afterwards is the length of the array (16 in
        // outcomeOf) and not the size claimed for the file.
        if (!choose) co_return std::nullopt;
        co_return bytes;
    }
    QCoro::Task<bool> confirmVideoUploadFee(QWidget*, qint64, int fee) override {
        shown << QStringLiteral("video fee %1").arg(fee);
        co_return accept;
    }
    QCoro::Task<bool> confirmMediaUploadFee(QWidget*, qint64, int fee, bool isVideo) override {
        // The second argument is either " video" with its leading space or empty, giving "fee 10
        // video" for a video and "fee 1" for an image. The case table compares these strings
        // exactly.
        shown << QStringLiteral("fee %1%2").arg(fee).arg(isVideo ? QStringLiteral(" video") : QString());
        co_return accept;
    }
    QStringList shown;
    bool choose = true;
    bool accept = true;
};

// Keeps a problem's media index in memory. The values in place() show up again in the results:
// 1001 in the name of the cache file and temp-1 in the stored upload, so changing either means
// changing the checks as well.
class FakeProblem final : public ProblemMediaIndexTarget {
public:
    bool isLoaded() const override { return true; }
    Place place() const override {
        return {protocol::Uuid::parse(QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd43001")), 1001,
                QStringLiteral("temp-1"), std::nullopt};
    }
    CosIndexList mediaIndex() const override { return index; }
    void publishMediaIndex(CosIndexList next) override {
        // The list given replaces the old one as a whole, so whoever publishes must pass on the
        // entries that are to stay.
        index = std::move(next);
        ++published;
    }
    CosIndexList index;
    int published = 0;
};

// Joins title and description with a bar, so a toast without a description ends in "|". The page
// owns its widget and hands out a bare pointer, which is good for as long as the page lives.
class RecordingPage final : public app::dialogs::PageContext {
public:
    bool isShown() const override { return shown; }
    platform::router::Location location() const override { return {}; }
    void toast(const QString& title, const QString& description) override { toasts << title + u'|' + description; }
    void go(const QString&) override {}
    void push(const QString&) override {}
    bool pop() override { return false; }
    QCoro::Task<> showNotice(QString, QString) override { co_return; }
    QWidget* view() const override { return widget.get(); }
    void whenGone(std::function<void()>) override {}
    bool shown = true;
    std::unique_ptr<QWidget> widget = std::make_unique<QWidget>();
    QStringList toasts;
};

inline const platform::state::Provider<int> refHolder{QStringLiteral("mediaInsertTestRef"),
                                                       [](platform::state::Ref&) { return 0; }};

class MediaInsertTest : public testing_support::PreferencesTest {
protected:
    void SetUp() override {
        PreferencesTest::SetUp();
        setMediaPicker(picker);
        setMediaInsertPrompts(prompts);
    }
    void TearDown() override {
        // Waits for the pending media to be written out before the base class tears down, so no
        // write started by a test is still under way at that point.
        awaitTask(container.read(content::media::pendingMediaProvider.notifier())->persisted());
        // The setters reach beyond this fixture; without the reset the next test could meet this
        // test's picker and prompts.
        setMediaPicker(nullptr);
        setMediaInsertPrompts(nullptr);
        PreferencesTest::TearDown();
    }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString file = path() + u'/' + name;
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        // The QFile is a local and closes on return, which flushes it, so the caller can open the
        // path at once and find all the bytes.
        return file;
    }
    MediaInsertOutcome outcomeOf(qint64 size, const QString& type, bool isVideo) {
        // The array is 16 bytes long whatever size is claimed. The table can therefore test files
        // of 800 MiB without allocating them.
        PickedMediaFile file{QByteArray(16, 'x'), size, QStringLiteral("f"), type, QString()};
        return awaitTask(mediaPickOutcome(MediaPickResult::picked(file), [&] { return page->widget.get(); }, isVideo));
    }
    // A Ref of the container, as the editor's providers have one.
    platform::state::Ref containerRef() {
        // A Ref is handed only to a provider's builder, so a throwaway provider is read once and
        // its builder copies the Ref out. Reading must come before the return, or kept would still
        // be empty.
        std::optional<platform::state::Ref> kept;
        const platform::state::Provider<int> probe{QStringLiteral("mediaInsertTestProbe"),
                                                   [&kept](platform::state::Ref& ref) {
                                                       kept.emplace(ref);
                                                       return 0;
                                                   }};
        (void)container.read(probe);
        // The subscription is stored in the fixture so that the probe stays listened to while the
        // test works with the returned Ref.
        probes_.push_back(container.listen(probe, [](int) {}));
        return *kept;
    }

    std::shared_ptr<ScriptedPicker> picker = std::make_shared<ScriptedPicker>();
    std::shared_ptr<ScriptedPrompts> prompts = std::make_shared<ScriptedPrompts>();
    std::shared_ptr<RecordingPage> page = std::make_shared<RecordingPage>();
    platform::state::Container container;
    // Declared after container: members are destroyed in reverse order, so the subscriptions go
    // before the container they came from.
    std::vector<platform::state::Subscription> probes_;
};

TEST_F(MediaInsertTest, TheCheckShowsTheDialogsEachSizeCallsFor) {
    struct Case {
        qint64 size;
        const char* type;
        bool isVideo;
        QStringList shown;
        bool ready;
    };
    // Each limit is tested on both sides. An image of exactly 1 MiB asks nothing and one byte more
    // offers compression, but a GIF skips that choice and goes to the fee. A video of exactly 20
    // MiB gets the general fee dialog and one byte more gets the video one. 838'860'800 is 800 *
    // 1'048'576, the last size accepted; one byte more shows the limit dialog and the outcome is
    // not ready, for images as for videos.
    const std::vector<Case> cases{
        {MiB, "image/png", false, {}, true},
        {MiB + 1, "image/png", false, {"compress"}, true},  // the 16 chosen bytes are free
        {2 * MiB, "image/gif", false, {"fee 1"}, true},
        {20 * MiB, "video/mp4", true, {"fee 10 video"}, true},
        {20 * MiB + 1, "video/mp4", true, {"video fee 20"}, true},
        {838'860'800, "video/mp4", true, {"video fee 260"}, true},
        {838'860'801, "video/mp4", true, {"limit 838860801"}, false},
        {838'860'801, "image/jpeg", false, {"limit 838860801"}, false},
        {10, "image/png", false, {}, true},
    };
    for (const auto& c : cases) {
        // The prompts are shared by all cases and append to one list, so it has to be emptied
        // before each case.
        prompts->shown.clear();
        const auto outcome = outcomeOf(c.size, QString::fromLatin1(c.type), c.isVideo);
        EXPECT_EQ(prompts->shown, c.shown) << c.size << ' ' << c.type;
        EXPECT_EQ(outcome.kind == MediaInsertOutcome::Kind::ready, c.ready) << c.size << ' ' << c.type;
    }
    prompts->accept = false;
    EXPECT_EQ(outcomeOf(2 * MiB, QStringLiteral("image/gif"), false).kind, MediaInsertOutcome::Kind::cancelled);
    // accept is still false here, but that does not cause the cancel: a compressed choice of 16
    // bytes would ask for no fee. It is the nullopt from the compression choice that ends the
    // check.
    prompts->choose = false;
    EXPECT_EQ(outcomeOf(2 * MiB, QStringLiteral("image/png"), false).kind, MediaInsertOutcome::Kind::cancelled);
    // An unspecific type is replaced by the default for a video, while a type that already names a
    // video keeps its spelling, capitals included.
    EXPECT_EQ(normalizeUploadContentType(QStringLiteral("application/octet-stream"), true), QStringLiteral("video/mp4"));
    EXPECT_EQ(normalizeUploadContentType(QStringLiteral("VIDEO/MP4"), true), QStringLiteral("VIDEO/MP4"));
}

TEST_F(MediaInsertTest, AViewGoneBeforeADialogCancelsTheCheck) {
    // With the page not shown, viewOf yields no view. A 2 MiB GIF would otherwise ask for a fee of
    // 1, so the empty list shows that the view is looked at before the dialog opens.
    page->shown = false;
    PickedMediaFile file{QByteArray(16, 'x'), 2 * MiB, QStringLiteral("f"), QStringLiteral("image/gif"), QString()};
    const auto outcome = awaitTask(mediaPickOutcome(MediaPickResult::picked(file), viewOf(page), false));
    EXPECT_EQ(outcome.kind, MediaInsertOutcome::Kind::cancelled);
    EXPECT_TRUE(prompts->shown.isEmpty());
}

TEST_F(MediaInsertTest, APickedImageBecomesItsThreeRecordsAndItsCacheFile) {
    // The eight bytes of the PNG signature come first and the rest is filler. The file is named
    // .dat, so image/png can only come from the content.
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a") + QByteArray(100, 'p');
    picker->path = writeFile(QStringLiteral("图.dat"), png);
    // A selection of -1, -1 means that there is none, so the insert has to choose its own
    // position.
    auto controller = platform::richtext::RichTextController::create(
        platform::richtext::Delta().insert(QStringLiteral("ab\n")), platform::richtext::Selection{-1, -1});
    FakeProblem problem;
    const auto ref = containerRef();
    awaitTask(insertMediaIntoProblemField(ref, problem, controller, page, false));

    const auto uploads = container.read(content::media::pendingMediaProvider).uploads;
    ASSERT_EQ(uploads.size(), 1u);
    const auto& upload = uploads[0];
    EXPECT_EQ(upload.status, PendingMediaStatus::awaitingSync);
    EXPECT_EQ(upload.contentType, QStringLiteral("image/png"));
    EXPECT_EQ(upload.bytes, png);
    EXPECT_EQ(upload.problemContentTempId, QStringLiteral("temp-1"));
    ASSERT_EQ(problem.index.size(), 1u);
    // The upload's embedUuid links the three records: it is the key of the index entry and is also
    // written into the embed.
    EXPECT_EQ(problem.index[0]->stringUuidKey(), upload.embedUuid);
    EXPECT_EQ(problem.index[0]->contentType(), QStringLiteral("image/png"));
    // No selection: before the final "\n", the caret after the embed.
    const auto ops = controller->document().toJson();
    // The text "ab\n" is 3 long, so the embed goes in at 2 and splits it into "ab", embed and
    // "\n". An embed counts as 1, which puts the caret at 3.
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[1]["insert"], content::format::pendingMediaEmbedValue(upload.embedUuid, QStringLiteral("image")));
    EXPECT_EQ(controller->selection(), platform::richtext::Selection::collapsed(3));
    EXPECT_EQ(page->toasts, QStringList{QStringLiteral("图片已插入|已插入图片，待同步后上传")});
    // The cache file is written asynchronously, so the write has to be awaited before the disk is
    // checked.
    awaitTask(container.read(content::media::pendingMediaProvider.notifier())->persisted());
    EXPECT_TRUE(QFile::exists(platform::storage::AppDirectories::applicationSupport() +
                              QStringLiteral("/pending_media_cache/spectrum_1001.json")));
}

TEST_F(MediaInsertTest, PickerFailuresToastInTheProblemEditorAndStaySilentInTheFlowEditor) {
    auto controller = platform::richtext::RichTextController::create();
    FakeProblem problem;
    picker->missing = true;
    awaitTask(insertMediaIntoProblemField(containerRef(), problem, controller, page, false));
    picker->missing = false;
    // Now the picker works but names a file that does not exist, so the failure comes from opening
    // it. Its toast carries a description after the bar, which is why only the start is compared.
    picker->path = path() + QStringLiteral("/gone.png");
    awaitTask(insertMediaIntoProblemField(containerRef(), problem, controller, page, true));
    ASSERT_EQ(page->toasts.size(), 2);
    EXPECT_EQ(page->toasts[0], QStringLiteral("当前运行环境不支持媒体选择|"));
    EXPECT_TRUE(page->toasts[1].startsWith(QStringLiteral("媒体选择出错|")));
    page->toasts.clear();
    auto media = std::make_shared<EditorMediaState>();
    // The path still names the absent file, so the flow field meets the same failure and reports
    // it through its return value alone.
    EXPECT_FALSE(awaitTask(insertMediaIntoFlowField({.media = media}, controller, page, {}, false)));
    EXPECT_TRUE(page->toasts.isEmpty());
    EXPECT_TRUE(problem.index.empty());
}

TEST_F(MediaInsertTest, AFlowFieldInsertStaysInTheEditorsMediaStateUntilHandedOn) {
    // The length 12 is given because the leading zero bytes would end a C string at once. The
    // literal is split after \x14 because a hex escape takes in every hex digit that follows, and
    // the f of ftyp is one.
    picker->path = writeFile(QStringLiteral("clip.mov"), QByteArray("\0\0\0\x14" "ftypqt  ", 12) + QByteArray(50, 'v'));
    auto controller = platform::richtext::RichTextController::create();
    auto media = std::make_shared<EditorMediaState>();
    // A callback that returns false stops the insert after a good pick, and a null callback lets
    // it through. The single upload counted below shows that the stopped call left nothing behind.
    EXPECT_FALSE(awaitTask(insertMediaIntoFlowField({.media = media}, controller, page, [] { return false; }, true)));
    EXPECT_TRUE(awaitTask(insertMediaIntoFlowField({.media = media}, controller, page, nullptr, true)));
    ASSERT_EQ(media->uploads().size(), 1u);
    EXPECT_EQ(media->uploads()[0].contentType, QStringLiteral("video/quicktime"));
    EXPECT_TRUE(container.read(content::media::pendingMediaProvider).isEmpty());
    EXPECT_TRUE(page->toasts.isEmpty());

    const QString id = media->uploads()[0].embedUuid;
    const auto delta = QString::fromUtf8(platform::json::encodeBytes(
        Json::array({Json{{"insert", content::format::pendingMediaEmbedValue(id, QStringLiteral("video"))}}})));
    using namespace protocol::models;
    auto segment = SolutionSegment::create(
        {.role = SolutionSegmentRole::main, .matchClaims = std::vector<Ptr<SolutionMatchClaim>>{}, .narrativeDelta = delta});
    const auto flow = SolutionFlow::create({.scopeKind = SolutionFlowScopeKind::problem,
                                            .scopeRefId = QStringLiteral("p"),
                                            .segments = std::vector{segment},
                                            .edges = std::vector<Ptr<SolutionSegmentEdge>>{},
                                            .refs = std::vector<Ptr<SolutionFlowNodeRef>>{}});
    // The flow's text is searched for embeds, and the upload and the index entry with that id are
    // both returned.
    const auto referenced = media->referencedBy(*flow);
    ASSERT_EQ(referenced.uploads.size(), 1u);
    EXPECT_EQ(referenced.indexEntries.size(), 1u);
    // The leading space shows that keys are trimmed before they are compared. Once marked, the
    // media is no longer reported although the flow still cites it, so it is not handed on twice.
    media->markHandedOn({QStringLiteral(" ") + id});
    EXPECT_TRUE(media->referencedBy(*flow).isEmpty());
}

// A field stored in the wrapped form (as the seeded flows are) keeps its
// form when edited, and an imported document puts pictures into tables;
// before, neither was found, so never handed on, and the picture was lost
// at the sync.
TEST(FlowFieldMedia, AWrappedFieldStillRefersToTheMediaPutIntoIt) {
    using namespace protocol::models;
    auto media = std::make_shared<EditorMediaState>();
    const QString id = QStringLiteral("9b2f6c1e-5d4a-4c3b-8a7e-1f0d2c3b4a59");
    const QString inTable = QStringLiteral("2c7e9a41-0b6d-4f3e-9c1a-7d5b3e2f1a08");
    for (const auto& key : {id, inTable})
        media->add({.embedUuid = key}, CosIndex::create({.stringUuidKey = key, .contentType = QStringLiteral("image")}));
    // The second picture is a run of a table, as an imported document puts it.
    const Json table{{"id", "docx-table-1"},
                     {"version", 1},
                     {"rows", Json::array({Json{{"cells", Json::array({Json{{"runs", Json::array({Json{
                                                                {"type", "image"}, {"embedUuid", inTable.toStdString()}}})}}})}}})}};
    // The table goes into its embed as an encoded string, so the picture inside it is found only
    // if that string is parsed again; walking the outer ops alone would yield just the first id.
    const Json ops = Json::array({Json{{"insert", "推导："}},
                                  Json{{"insert", content::format::pendingMediaEmbedValue(id, QStringLiteral("image"))}},
                                  Json{{"insert", Json{{"table", platform::json::encode(table)}}}},
                                  Json{{"insert", "\n"}}});
    // The same ops are tried wrapped in an object under "ops" and as a bare array. Nothing is
    // marked as handed on in between, so both rounds must find both uploads.
    for (const auto& stored : {Json{{"ops", ops}}, ops}) {
        const auto delta = QString::fromUtf8(platform::json::encodeBytes(stored));
        EXPECT_TRUE(customEmbedKeysOf(delta).contains(id)) << delta.toStdString();
        EXPECT_TRUE(customEmbedKeysOf(delta).contains(inTable)) << delta.toStdString();
        auto segment = SolutionSegment::create(
            {.role = SolutionSegmentRole::main, .matchClaims = std::vector<Ptr<SolutionMatchClaim>>{}, .derivationDelta = delta});
        const auto flow = SolutionFlow::create({.scopeKind = SolutionFlowScopeKind::problem,
                                                .scopeRefId = QStringLiteral("p"),
                                                .segments = std::vector{segment},
                                                .edges = std::vector<Ptr<SolutionSegmentEdge>>{},
                                                .refs = std::vector<Ptr<SolutionFlowNodeRef>>{}});
        EXPECT_EQ(media->referencedBy(*flow).uploads.size(), 2u) << delta.toStdString();
    }
}

// Before, the whole file was read before its size was looked at.
TEST_F(MediaInsertTest, AFileOverTheLimitGoesToTheSizeDialogUnread) {
    const QString huge = path() + QStringLiteral("/huge.mp4");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\0\0\0\x20" "ftypisom", 12));
        // One byte over the 800 MiB limit. The twelve bytes written before are enough for the type
        // to be recognised.
        ASSERT_TRUE(file.resize(838'860'801));  // sparse: nothing more is written
    }
    picker->path = huge;
    const auto picked = awaitTask(pickMediaFile(true));
    ASSERT_EQ(picked.kind, MediaPickResult::Kind::picked);
    // The size is taken from the file while the bytes stay empty, so code that gets a picked file
    // cannot rely on bytes.size() to tell how large it is.
    EXPECT_TRUE(picked.file->bytes.isEmpty());
    EXPECT_EQ(picked.file->size, 838'860'801);
    EXPECT_EQ(picked.file->mimeType, QStringLiteral("video/mp4"));
    const auto outcome = awaitTask(mediaPickOutcome(picked, [&] { return page->widget.get(); }, true));
    EXPECT_EQ(outcome.kind, MediaInsertOutcome::Kind::cancelled);
    EXPECT_EQ(prompts->shown, QStringList{QStringLiteral("limit 838860801")});
}

TEST_F(MediaInsertTest, PickedFilesAreSniffedOnTwelveBytesAtMost) {
    EXPECT_EQ(guessUploadMimeType(QStringLiteral("a"), QByteArray::fromHex("89504e470d0a1a0a0000000d"), false),
              QStringLiteral("image/png"));
    // The GIF signature starts at the thirteenth byte, past what is looked at, and the name "a"
    // has no extension to go by, so the image default image/jpeg is the result.
    EXPECT_EQ(guessUploadMimeType(QStringLiteral("a"), QByteArray(12, 'x') + "GIF89a", false), QStringLiteral("image/jpeg"));
    EXPECT_EQ(guessUploadMimeType(QStringLiteral("a"), {}, true), QStringLiteral("video/mp4"));
}

}  // namespace
