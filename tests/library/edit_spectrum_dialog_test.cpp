#include "library/state/edit_spectrum_dialog_state.h"
#include "platform/core/failure.h"
#include "platform/richtext/rich_text_controller.h"

#include "library_fixture.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace library {
namespace {

using library_testing::coverPng;
using library_testing::Json;
using library_testing::LibraryTest;
using state::editSpectrumDialogProvider;
using state::spectrumHeaderImageProvider;

class EditSpectrumDialogTest : public LibraryTest {
protected:
    // Returns the loaded value inside the provider's asynchronous one. A provider that failed has
    // its error thrown here, so a test can catch it by type.
    template <class P>
    typename P::Value::ValueType awaitBuilt(const P& provider) {
        // The subscription is taken before the wait and kept, so later reads in the test see the
        // same provider state and its changes.
        keep.push_back(container->listen(provider, [](const auto&) {}));
        waitUntil([&] { return !container->read(provider).isLoading(); }, 20000);
        const auto value = container->read(provider);
        if (value.hasError()) std::rethrow_exception(value.error());
        return value.value();
    }
    std::vector<platform::state::Subscription> keep;
};

TEST_F(EditSpectrumDialogTest, ANewSpectrumStartsEmpty) {
    const auto dialog = awaitBuilt(editSpectrumDialogProvider(std::nullopt));
    EXPECT_FALSE(dialog.spectrum);
    EXPECT_FALSE(dialog.themeImage);
    EXPECT_TRUE(dialog.titleController->text().isEmpty());
    // An empty description has length 1, not 0, so a length of 0 cannot be used as the test for an
    // empty one.
    EXPECT_EQ(dialog.descriptionController->length(), 1);
    const auto header = awaitBuilt(spectrumHeaderImageProvider(std::nullopt));
    EXPECT_FALSE(header.image);
    EXPECT_FALSE(header.url);
    EXPECT_FALSE(header.isUploading);
}

TEST_F(EditSpectrumDialogTest, ASpectrumOfTheListFillsTheDialogAndItsSignedCover) {
    addDraft(71, "电磁学", 0, account_testing::kUserA, QStringLiteral("c71.png"));
    ASSERT_TRUE(waitForList());
    const auto dialog = awaitBuilt(editSpectrumDialogProvider(71));
    ASSERT_TRUE(dialog.spectrum);
    EXPECT_EQ(dialog.titleController->text(), QStringLiteral("电磁学"));
    // The dialog's state keeps the bare key from the list. Only the header provider below turns it
    // into an address that can be loaded.
    EXPECT_EQ(dialog.themeImage, QStringLiteral("c71.png"));
    EXPECT_EQ(dialog.descriptionController->selection().base, 0);

    const auto header = awaitBuilt(spectrumHeaderImageProvider(71));
    ASSERT_TRUE(header.url);
    // The key was replaced by the store's signed address.
    EXPECT_TRUE(header.url->startsWith(QStringLiteral("http"))) << header.url->toStdString();
    ASSERT_TRUE(header.image);
    // The image and the header must name the same address, so what is drawn is what the state
    // reports.
    EXPECT_EQ(header.image->url, header.url);
}

TEST_F(EditSpectrumDialogTest, AnIdOutsideTheListFailsWithTheStateError) {
    addDraft(72, "热学", 0);
    ASSERT_TRUE(waitForList());
    try {
        (void)awaitBuilt(editSpectrumDialogProvider(99));
        // Reached only if the provider gave a value. An error of another type is not caught below
        // and fails the test too.
        FAIL() << "no error";
    } catch (const platform::StateError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("editSpectrumDialogProvider(99) requested edit/copy mode but spectrum id 99 is not in "
                                 "spectrumListProvider; ⊕ 新建分支必须显式传 null。"));
    }
}

TEST_F(EditSpectrumDialogTest, AListChangeBuildsTheDialogAfreshAndDisposesTheOldControllers) {
    addDraft(73, "声学", 0);
    ASSERT_TRUE(waitForList());
    // This copy of the state outlives the rebuild, and its controller pointers are what the new
    // state is compared with.
    const auto first = awaitBuilt(editSpectrumDialogProvider(73));
    // The changed spectrum is made from the old one's JSON, so the name is the only difference
    // between them.
    auto renamed = Json(first.spectrum->toJson());
    renamed["spectrumName"] = "声学（新）";
    container->read(state::spectrumListProvider.notifier())
        ->updateSpectrumById(73, protocol::models::Spectrum::fromJson(renamed));
    // Having a value is not enough, as the old state has one too. A different title controller is
    // what proves that the dialog was built again.
    ASSERT_TRUE(waitUntil([&] {
        const auto now = container->read(editSpectrumDialogProvider(73));
        return now.hasValue() && now.value().titleController != first.titleController;
    }));
    const auto second = container->read(editSpectrumDialogProvider(73)).value();
    EXPECT_EQ(second.titleController->text(), QStringLiteral("声学（新）"));
    // The old controllers belong to the replaced state and are disposed with it, so code that
    // holds a controller across a list change must fetch it again.
    EXPECT_TRUE(first.titleController->isDisposed());
    EXPECT_TRUE(first.descriptionController->isDisposed());
    EXPECT_FALSE(second.titleController->isDisposed());
}

TEST_F(EditSpectrumDialogTest, APickedCoverShowsFromMemoryUntilItIsCleared) {
    addDraft(74, "光学", 0, account_testing::kUserA, QStringLiteral("c74.png"));
    ASSERT_TRUE(waitForList());
    const auto signedHeader = awaitBuilt(spectrumHeaderImageProvider(74));
    const auto notifier = container->read(spectrumHeaderImageProvider(74).notifier());
    const QByteArray png = coverPng();
    // The picture is handed over as bytes with its name and type. The state read next already
    // shows it, with no wait between.
    notifier->setPendingCover({.bytes = png, .fileName = QStringLiteral("cover.png"), .contentType = QStringLiteral("image/png")});
    auto now = container->read(spectrumHeaderImageProvider(74)).value();
    ASSERT_TRUE(now.image);
    EXPECT_EQ(now.image->bytes, png);
    // A pending picture has bytes and no address, so the two sources are never mixed in one image.
    EXPECT_FALSE(now.image->url);
    ASSERT_TRUE(notifier->pendingCover());
    EXPECT_EQ(notifier->pendingCover()->fileName, QStringLiteral("cover.png"));
    notifier->setUploading(true);
    EXPECT_TRUE(container->read(spectrumHeaderImageProvider(74)).value().isUploading);
    notifier->clearPendingCover();
    now = container->read(spectrumHeaderImageProvider(74)).value();
    EXPECT_FALSE(notifier->pendingCover());
    // Clearing brings back the signed cover seen at the start, so the pick had not overwritten it.
    EXPECT_EQ(now.image, signedHeader.image);
}

// The upload on the notifier itself: one PUT with the picture's type and the
// address kept without its query; each failure told once, and the field never
// left showing the upload.
TEST_F(EditSpectrumDialogTest, TheCoverUploadStoresTheAddressWithoutItsQueryAndTellsEachFailure) {
    addDraft(74, "光学", 0, account_testing::kUserA, QStringLiteral("c74.png"));
    ASSERT_TRUE(waitForList());
    (void)awaitBuilt(spectrumHeaderImageProvider(74));
    const auto notifier = container->read(spectrumHeaderImageProvider(74).notifier());
    // Sets the cover afresh for every case, because the upload works on the pending one. The
    // result is awaited before returning, so the callbacks' references to the caller's locals stay
    // valid while it runs.
    const auto upload = [&](std::vector<QString>& told, bool& uploaded) {
        // The name ends in a dot and so has no extension, which is what the ".jpg" expectation
        // below relies on.
        notifier->setPendingCover(
            {.bytes = coverPng(), .fileName = QStringLiteral("photo."), .contentType = QStringLiteral("image/png")});
        return awaitValue(notifier->uploadPendingCover(
            nullptr, {.failed = [&](const QString& why) { told.push_back(why); }, .uploaded = [&] { uploaded = true; }}));
    };
    // Kept so that each case can start from the working endpoint, even after a case that replaced
    // it.
    const auto defaultAddress = server.endpoints().cos.getSpectrumThemePicUploadUrl;
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* told;  // null: stored
    };
    const std::vector<Case> cases{
        {"stored", [] {}, nullptr},
        {"the store answers 500", [&] { objects.failNextUpload(); }, "图片上传响应异常"},
        {"no address",
         [&] {
             // The server answers null, so there is nowhere to send the picture.
             server.endpoints().cos.getSpectrumThemePicUploadUrl =
                 [](const testing_support::RecordedRequest&, std::int64_t, const QString&, const QString&) {
                     return testing_support::Response::json(Json());
                 };
         },
         "未获取到上传地址"},
        {"a file address",
         [&] {
             // An address is returned, but its scheme is file. It must be refused with the same
             // message as a missing one, before any PUT.
             server.endpoints().cos.getSpectrumThemePicUploadUrl =
                 [](const testing_support::RecordedRequest&, std::int64_t, const QString&, const QString&) {
                     return testing_support::Response::json("file:///tmp/cover.png");
                 };
         },
         "未获取到上传地址"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.endpoints().cos.getSpectrumThemePicUploadUrl = defaultAddress;
        c.arrange();
        // The store's log runs on through all cases, so the PUTs are counted before and after. The
        // second case starts with the first one's PUT already there and ends with two: 2 − 1 = 1.
        const auto puts = std::count_if(objects.requests().begin(), objects.requests().end(),
                                        [](const auto& request) { return request.method == "PUT"; });
        std::vector<QString> told;
        bool uploaded = false;
        const auto stored = upload(told, uploaded);
        // Checked for success and failure alike: an upload flag left set would keep the field
        // showing progress.
        EXPECT_FALSE(container->read(spectrumHeaderImageProvider(74)).value().isUploading);
        if (!c.told) {
            ASSERT_TRUE(stored);
            EXPECT_TRUE(uploaded);
            EXPECT_TRUE(told.empty());
            EXPECT_FALSE(stored->contains(u'?'));
            // With no extension in "photo.", the stored address falls back to ".jpg", although the
            // content type sent is still "image/png".
            EXPECT_TRUE(stored->endsWith(QStringLiteral(".jpg"))) << stored->toStdString();
            // The PUT is the last request the store received, so nothing follows it there after a
            // successful upload.
            const auto& put = objects.requests().back();
            EXPECT_EQ(put.method, "PUT");
            EXPECT_EQ(put.status, 200);
            EXPECT_NE(std::find(put.headers.begin(), put.headers.end(), qMakePair(QByteArray("content-type"), QByteArray("image/png"))),
                      put.headers.end());
            continue;
        }
        EXPECT_FALSE(stored);
        EXPECT_FALSE(uploaded);
        // Comparing the whole vector checks the text and also that it was told exactly once.
        EXPECT_EQ(told, std::vector<QString>{QString::fromUtf8(c.told)});
        const auto putsAfter = std::count_if(objects.requests().begin(), objects.requests().end(),
                                             [](const auto& request) { return request.method == "PUT"; });
        // Only the refused upload reaches the store, giving one PUT; the two cases without a
        // usable address give none. The string_view makes this a comparison of text, not of
        // pointers.
        EXPECT_EQ(putsAfter - puts, c.told == std::string_view("图片上传响应异常") ? 1 : 0);
    }
}

}  // namespace
}  // namespace library
