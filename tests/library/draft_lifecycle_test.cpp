// New drafts against the stand-in: the add dialog's save (the name as
// typed, the cover by one PUT, the draft selected and opened under the edit
// lock), the server's refusal shown, a created draft that a later step fails
// still listed, the demo picker's fork, and the header image pick that
// never reads a file over the upload limit.
#include "draft_fixture.h"

#include "app/server/server_client.h"
#include "library/pages/add_spectrum_dialog.h"
#include "library/pages/blurred_page_barrier.h"
#include "library/pages/loading_dialog.h"
#include "library/pages/spectrum_info_form.h"
#include "library/state/edit_spectrum_dialog_state.h"
#include "node_editor/actions/media_picker.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/ui/button.h"
#include "spectrum_editor/views/library/list_state_views.h"
#include "support/server/draft_model.h"

#include <QFile>
#include <QLabel>
#include <QTest>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <memory>

namespace library_testing {
namespace {

using account_pages_testing::render;
using library::pages::AddSpectrumDialog;
using library::pages::DemoSpectrumPickerDialog;

// Follows one save through all its effects: the recorded calls, the upload, the route, the list,
// the selection and the stored document.
TEST_F(DraftLifecycleTest, SaveSendsTheNameAsTypedUploadsThePickedCoverAndOpensTheNewDraft) {
    auto* dialog = openAdd();
    ASSERT_TRUE(dialog);
    QTest::qWait(300);
    // Over the page's blurred picture, its blur grown with the entrance.
    const auto* barrier = pages->currentPage()->findChild<library::pages::BlurredPageBarrier*>();
    ASSERT_TRUE(barrier);
    EXPECT_DOUBLE_EQ(barrier->blurRadius(),
                     2 * library::pages::BlurredPageBarrier::kSigmaPerEntrance);
    render(*scope, QStringLiteral("add_spectrum_dialog_empty"));
    // No id means the new-draft state, the same key that the header image pick below is given.
    const auto form = formOf();
    form.titleController->setText(QStringLiteral("  波动光学 "));
    picker->path = pictureFile(QStringLiteral("cover.PNG"), coverPng());
    // The scripted picker hands over the path set just before, so the path must be set before the
    // pick starts.
    ASSERT_TRUE(awaitValue(library::pages::pickSpectrumHeaderImage(dialog, *container, std::nullopt)));
    QTest::qWait(300);
    render(*scope, QStringLiteral("add_spectrum_dialog_with_cover"));

    dialog->saveButton()->click();
    dialog->saveButton()->click();  // the second press finds the save running
    // The route changes only after the whole chain of calls, so once it matches, the requests
    // below can be read without further waiting.
    ASSERT_TRUE(waitUntil([&] { return router->currentLocation().startsWith(QStringLiteral("/mindmap/")); }, 40000));
    const auto added = calls("spectrum", "addSpectrum");
    ASSERT_EQ(added.size(), 1u);
    // The spaces around the name must survive: the client does not trim it.
    EXPECT_EQ(added[0].args["spectrumName"], "  波动光学 ");
    // The key must be present and null. The contains check goes first so that a missing key fails
    // the expectation instead of being looked up.
    EXPECT_TRUE(added[0].args.contains("themeImage") && added[0].args["themeImage"].is_null());
    // One PUT of the picture with its content type; the stored cover is the
    // address without its signature.
    int puts = 0;
    // The object store logs other methods too, so only PUT requests are counted.
    for (const auto& request : objects.requests())
        if (request.method == "PUT") {
            ++puts;
            EXPECT_TRUE(request.headers.contains({QByteArray("content-type"), QByteArray("image/png")}));
        }
    EXPECT_EQ(puts, 1);
    const auto themeCalls = calls("cos", "updateSpectrumThemeUrl");
    ASSERT_EQ(themeCalls.size(), 1u);
    const auto stored = QString::fromStdString(themeCalls[0].args["url"].get<std::string>());
    EXPECT_FALSE(stored.contains(u'?')) << stored.toStdString();
    // The extension keeps the case of the picked name: "cover.PNG" gives "PNG", while the content
    // type above is still "image/png".
    const auto fileName = QString::fromStdString(calls("cos", "getSpectrumThemePicUploadUrl")[0].args["fileExtension"].get<std::string>());
    EXPECT_EQ(fileName, QStringLiteral("PNG"));

    // The new id is taken from the cover call, then the route, the list, the selection and the
    // store are all compared with it.
    const std::int64_t id = themeCalls[0].args["spectrumId"].get<std::int64_t>();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/mindmap/") + QString::number(id));
    // A new draft goes to the end of the list, after 301.
    EXPECT_EQ(listedIds().back(), id);
    EXPECT_EQ(selected(), id);
    EXPECT_EQ(spectra->store().spectrum(id)->doc["spectrum"]["themeImage"], stored.toStdString());
    EXPECT_TRUE(spectra->lockHolder(id).has_value());
    // The location can change while the dialog is still closing, so its end is waited for
    // separately.
    ASSERT_TRUE(waitUntil([&] { return !host->topModal(); }));
}

// A name of three spaces is not stopped in the dialog: the refusal comes from the server, and its
// message has to reach a toast.
TEST_F(DraftLifecycleTest, ABlankNameShowsTheServersMessageAndTheDialogStaysOpen) {
    auto* dialog = openAdd();
    ASSERT_TRUE(dialog);
    formOf().titleController->setText(QStringLiteral("   "));
    dialog->saveButton()->click();
    // Titles and descriptions are searched together, so the test does not depend on which part of
    // the toast carries the message.
    ASSERT_TRUE(waitUntil([&] {
        return (toastTitles() + toastDescriptions()).contains(testing_support::DraftModel::blankNameMessage());
    }, 40000));
    // The toast can appear before the save has finished, so the button is checked only once saving
    // has ended.
    ASSERT_TRUE(waitUntil([&] { return !dialog->saving(); }));
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/"));
    EXPECT_EQ(listedIds(), std::vector<std::int64_t>{301});
}

TEST_F(DraftLifecycleTest, ACreatedDraftWhoseCoverCannotBeStoredStillShowsInTheList) {
    // Only the step that stores the cover's address is replaced, and it answers null. The draft is
    // therefore already created when the save fails.
    server.endpoints().cos.updateSpectrumThemeUrl = [](const testing_support::RecordedRequest&, std::int64_t,
                                                       const QString&) {
        return testing_support::Response::json(Json());
    };
    auto* dialog = openAdd();
    ASSERT_TRUE(dialog);
    formOf().titleController->setText(QStringLiteral("热学"));
    picker->path = pictureFile(QStringLiteral("c.png"), coverPng());
    ASSERT_TRUE(awaitValue(library::pages::pickSpectrumHeaderImage(dialog, *container, std::nullopt)));
    dialog->saveButton()->click();
    // Two ids are 301 and the new draft: the list takes in the created draft although the save did
    // not complete.
    ASSERT_TRUE(waitUntil([&] { return listedIds().size() == 2; }, 40000));
    ASSERT_TRUE(waitUntil([&] { return !dialog->saving(); }));
    // One call shows that the failure did not make the save create a second draft, and the
    // location below shows that the unfinished one was not opened.
    EXPECT_EQ(calls("spectrum", "addSpectrum").size(), 1u);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/"));
    // The failure reached the author (the state error's message).
    EXPECT_FALSE(toastTitles().isEmpty());
}

TEST_F(DraftLifecycleTest, ForkingADemoBlocksTheOtherCardThenOpensTheNewDraftWithoutTheFixtureKey) {
    auto* dialog = openAdd();
    ASSERT_TRUE(dialog);
    // Started detached so that the test can go on and act on the picker while the dialog's own
    // coroutine is in progress.
    platform::async::startDetached(dialog->openDemoPicker());
    // This local hides the fixture's member of the same name, which is the scripted media picker.
    auto* picker = waitForModal<DemoSpectrumPickerDialog>("demo_spectrum_picker_dialog");
    ASSERT_TRUE(picker);
    // While the demo picker is open, the add dialog behind it cannot save, so a save and a fork
    // cannot both be started from it.
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    QTest::qWait(300);
    render(*scope, QStringLiteral("demo_picker_idle"));

    platform::async::startDetached(picker->fork(QStringLiteral("linear-relation-demo")));
    // Checked with no turn of the event loop after the fork starts, so the busy flag has to be set
    // before the fork first suspends. The other card's button is disabled from the same moment.
    EXPECT_TRUE(picker->busy());
    const auto* other = picker->findChild<spectrum_editor::views::library::DemoSpectrumFixtureCard*>(
        QStringLiteral("demo_fixture_card_quadratic-discriminant-demo"));
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->button()->isEnabled());
    QTest::qWait(100);
    render(*scope, QStringLiteral("demo_picker_busy"));

    ASSERT_TRUE(waitUntil([&] { return router->currentLocation().startsWith(QStringLiteral("/mindmap/")); }, 40000));
    // Splitting "/mindmap/302" at the slashes gives "", "mindmap" and "302", so section 2 is the
    // id.
    const auto id = router->currentLocation().section(u'/', 2).toLongLong();
    EXPECT_EQ(listedIds().back(), id);
    EXPECT_EQ(selected(), id);
    const auto doc = spectra->store().spectrum(id)->doc;
    // The fixture key must not be carried into the author's draft, while the demo's nodes must be.
    EXPECT_FALSE(doc.contains("demoSeedFixtureKey"));
    EXPECT_FALSE(doc["spectrum"]["nodes"].empty());
    ASSERT_TRUE(waitUntil([&] { return !host->topModal(); }));
}

TEST_F(DraftLifecycleTest, AnUnknownFixtureIsRefusedAndThePickerBecomesIdleAgain) {
    auto* dialog = openAdd();
    ASSERT_TRUE(dialog);
    platform::async::startDetached(dialog->openDemoPicker());
    auto* picker = waitForModal<DemoSpectrumPickerDialog>("demo_spectrum_picker_dialog");
    ASSERT_TRUE(picker);
    platform::async::startDetached(picker->fork(QStringLiteral("no-such-demo")));
    // This wait has a meaning only because the fork is busy as soon as it starts; otherwise it
    // could pass before the server had answered.
    ASSERT_TRUE(waitUntil([&] { return !picker->busy(); }, 40000));
    EXPECT_FALSE(toastTitles().isEmpty());
    // The add dialog keeps its own busy state for a fork, and that has to be released as well as
    // the picker's.
    EXPECT_FALSE(dialog->demoForkBusy());
    EXPECT_EQ(listedIds(), std::vector<std::int64_t>{301});
}

TEST_F(DraftLifecycleTest, AForkAnsweredNullIsToastedAndAppendsNothing) {
    // The request succeeds but carries null instead of a draft, which the client must treat as a
    // failure and not as an id to list or open.
    server.endpoints().spectrum.forkDemoSpectrumDraft = [](const testing_support::RecordedRequest&, const QString&) {
        return testing_support::Response::json(Json());
    };
    auto* dialog = openAdd();
    ASSERT_TRUE(dialog);
    platform::async::startDetached(dialog->openDemoPicker());
    auto* picker = waitForModal<DemoSpectrumPickerDialog>("demo_spectrum_picker_dialog");
    ASSERT_TRUE(picker);
    platform::async::startDetached(picker->fork(QStringLiteral("linear-relation-demo")));
    ASSERT_TRUE(waitUntil([&] { return !picker->busy(); }, 40000));
    EXPECT_FALSE(toastTitles().isEmpty());
    EXPECT_EQ(listedIds(), std::vector<std::int64_t>{301});
    EXPECT_EQ(router->currentLocation().startsWith(QStringLiteral("/mindmap/")), false);
}

// The action is held open by a flag the test controls, so the dialog can be examined while it
// runs, and it then ends by throwing.
TEST_F(DraftLifecycleTest, TheLoadingDialogStaysWhileTheActionRunsAndClosesWhenItFails) {
    bool release = false;
    auto failure = std::make_shared<std::exception_ptr>();
    bool ended = false;
    // The lambda captures nothing: its arguments are kept in the coroutine's frame, and the two
    // flags are references to the test's locals, which is how the test releases the action and
    // sees it end.
    auto run = [](QWidget* context, bool& go, std::shared_ptr<std::exception_ptr> out, bool& done) -> QCoro::Task<> {
        try {
            co_await library::pages::runWithLoadingDialog(context, [&go]() -> QCoro::Task<> {
                while (!go) co_await QCoro::sleepFor(std::chrono::milliseconds(20));
                throw std::runtime_error("服务端拒绝");
            });
        } catch (...) {
            *out = std::current_exception();
        }
        // Set after the catch block, so once the test sees the flag, the exception has already
        // been stored.
        done = true;
    };
    platform::async::startDetached(run(pages->currentPage(), release, failure, ended));
    ASSERT_TRUE(waitForModal("loading_dialog"));
    QTest::qWait(300);
    render(*scope, QStringLiteral("loading_dialog"));
    // The author cannot dismiss it.
    QTest::keyClick(topContent(), Qt::Key_Escape);
    // Gives a wrongly accepted Escape time to close the dialog before it is looked for.
    QTest::qWait(100);
    EXPECT_TRUE(topContent() && topContent()->objectName() == QStringLiteral("loading_dialog"));
    release = true;
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    // A non-null pointer shows that the action's exception passed through the loading dialog to
    // the caller.
    ASSERT_TRUE(*failure);
    ASSERT_TRUE(waitUntil([&] { return !host->topModal(); }));
}

TEST_F(DraftLifecycleTest, AHeaderPictureOverTheUploadLimitShowsTheSizeDialogUnread) {
    auto* page = pages->currentPage();
    const QString path = folder.filePath(QStringLiteral("huge.png"));
    {
        // Resizing gives the file its length, 800 × 1024 × 1024 + 1 bytes, without writing that
        // much data. The block closes the file before it is picked.
        QFile sparse(path);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(838'860'801));
    }
    picker->path = path;
    // No add dialog is opened here, so the test itself must listen to the header provider and wait
    // until it is built.
    keep.push_back(container->listen(library::state::spectrumHeaderImageProvider(std::nullopt), [](const auto&) {}));
    ASSERT_TRUE(waitUntil([&] { return container->read(library::state::spectrumHeaderImageProvider(std::nullopt)).hasValue(); }));
    // Starts as true so that the false expected below can come only from the task's result.
    bool picked = true;
    bool done = false;
    // The task is taken by value, so the coroutine's frame owns it while it is awaited.
    auto run = [](QCoro::Task<bool> task, bool& out, bool& finished) -> QCoro::Task<> {
        out = co_await std::move(task);
        finished = true;
    };
    platform::async::startDetached(run(library::pages::pickSpectrumHeaderImage(page, *container, std::nullopt), picked, done));
    // The pick does not finish while the size dialog is up, hence the detached start. Closing the
    // modal lets it return false, with no cover left pending.
    ASSERT_TRUE(waitUntil([&] { return host->topModal() != nullptr; }, 20000));
    closeEveryModal();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_FALSE(picked);
    EXPECT_FALSE(container->read(library::state::spectrumHeaderImageProvider(std::nullopt).notifier())->pendingCover());
}

}  // namespace
}  // namespace library_testing
