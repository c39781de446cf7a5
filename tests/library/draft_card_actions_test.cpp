// A draft card's actions against the stand-in: basic information, the copy
// with its proposed name and its cover, delete by a long press only, the id
// on the clipboard, restoring the standard demo, and merging drafts in
// library order with the selection kept to drafts that still exist.
#include "draft_fixture.h"

#include "account/pages/long_press_button.h"
#include "library/pages/draft_card_handlers.h"
#include "library/pages/merge_spectrums_dialog.h"
#include "library/pages/spectrum_info_dialog.h"
#include "platform/ui/button.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace library_testing {
namespace {

using account_pages_testing::render;
using library::pages::DraftCardTarget;
using library::pages::MergeSpectrumsDialog;
using library::pages::SpectrumInfoDialog;
namespace handlers = library::pages::draft_card_handlers;

// Shared steps for driving a card's handlers. A test builds a target from the loaded list, starts
// the handler, answers its dialog, waits for the toast, and then compares the list, the server's
// store and the recorded calls. The tests count on draft 301 being listed from the start.
class DraftCardActionsTest : public DraftLifecycleTest {
protected:
    // Takes a snapshot of the list as it is loaded now. The id must be in it, since the index is
    // used without a check; a draft just added to the server therefore needs reloadList first.
    DraftCardTarget targetOf(std::int64_t id) {
        const auto list = container->read(library::state::spectrumListProvider).value();
        const auto index = library::state::indexOfSpectrumId(list.spectra, id);
        return {*container, pages->currentPage(), id, list.spectra.at(static_cast<std::size_t>(index))->spectrum()};
    }
    // Unlike targetOf, accepts an id that is not listed and answers it with an empty string.
    QString listedName(std::int64_t id) {
        const auto list = container->read(library::state::spectrumListProvider).value();
        const auto index = library::state::indexOfSpectrumId(list.spectra, id);
        return index < 0 ? QString() : list.spectra.at(static_cast<std::size_t>(index))->spectrum()->spectrumName();
    }
    // Starts the handler for the mode and waits for the modal with the matching object name. The
    // result can be null, so callers assert it before using the dialog.
    SpectrumInfoDialog* openInfo(SpectrumInfoDialog::Mode mode, std::int64_t id) {
        if (mode == SpectrumInfoDialog::Mode::copy)
            handlers::makeCopy(targetOf(id));
        else
            handlers::editBasicInfo(targetOf(id));
        return waitForModal<SpectrumInfoDialog>(mode == SpectrumInfoDialog::Mode::copy ? "make_copy_dialog"
                                                                                      : "edit_spectrum_info_dialog");
    }
    // Polls, because the handlers finish asynchronously, and looks in titles and descriptions
    // alike. Tests also use it as the point after which the list and the store may be read.
    bool toasted(const QString& text) {
        return waitUntil([&] { return (toastTitles() + toastDescriptions()).contains(text); }, 40000);
    }
};

TEST_F(DraftCardActionsTest, EditingTheBasicInformationRenamesTheListedDraft) {
    auto* dialog = openInfo(SpectrumInfoDialog::Mode::edit, 301);
    ASSERT_TRUE(dialog);
    formOf(301).titleController->setText(QStringLiteral("力学·修订"));
    QTest::qWait(300);
    render(*scope, QStringLiteral("edit_spectrum_info_dialog"));
    dialog->confirmButton()->click();
    ASSERT_TRUE(toasted(QStringLiteral("题谱信息已更新")));
    EXPECT_TRUE(toastTitles().contains(QStringLiteral("修改成功")));
    // The new name is checked twice, here in the client's list and below in the server's document,
    // so an edit that reached just one of them fails.
    EXPECT_EQ(listedName(301), QStringLiteral("力学·修订"));
    EXPECT_EQ(spectra->store().spectrum(301)->doc["spectrum"]["spectrumName"], "力学·修订");
    // No picture picked: nothing is uploaded.
    EXPECT_TRUE(calls("cos", "getSpectrumThemePicUploadUrl").empty());
}

TEST_F(DraftCardActionsTest, ACopyIsProposedAsTheSourcesNameWithTheSuffixAndAppended) {
    auto* dialog = openInfo(SpectrumInfoDialog::Mode::copy, 301);
    ASSERT_TRUE(dialog);
    // The proposed name has to be in the field before the confirm click, because that text is what
    // the request sends as newName: 力学 becomes 力学（副本）.
    ASSERT_TRUE(waitUntil([&] { return formOf(301).titleController->text() == QStringLiteral("力学（副本）"); }));
    QTest::qWait(300);
    render(*scope, QStringLiteral("make_copy_dialog"));
    dialog->confirmButton()->click();
    ASSERT_TRUE(toasted(QStringLiteral("已制作分身「力学（副本）」")));
    const auto copies = calls("spectrum", "copySpectrum");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].args["spectrumId"], 301);
    EXPECT_EQ(copies[0].args["newName"], "力学（副本）");
    // The copy is expected behind its source, which is why the next line reads its name from the
    // back of the list.
    ASSERT_EQ(listedIds().size(), 2u);
    EXPECT_EQ(listedName(listedIds().back()), QStringLiteral("力学（副本）"));
    EXPECT_TRUE(calls("cos", "updateSpectrumThemeUrl").empty());
}

TEST_F(DraftCardActionsTest, ACopyWhoseCoverCannotBeStoredStillShowsInTheList) {
    // Answers the cover update with JSON null. It is replaced before the dialog opens, so the copy
    // itself succeeds and just the step after it fails.
    server.endpoints().cos.updateSpectrumThemeUrl = [](const testing_support::RecordedRequest&, std::int64_t,
                                                       const QString&) { return testing_support::Response::json(Json()); };
    auto* dialog = openInfo(SpectrumInfoDialog::Mode::copy, 301);
    ASSERT_TRUE(dialog);
    // The path must be set before the pick on the next line, which is awaited to its end so that
    // the cover is chosen when confirm is clicked.
    picker->path = pictureFile(QStringLiteral("c.png"), coverPng());
    ASSERT_TRUE(awaitValue(library::pages::pickSpectrumHeaderImage(dialog, *container, 301)));
    dialog->confirmButton()->click();
    ASSERT_TRUE(toasted(QStringLiteral("列表已变化，请关闭对话框后重试")));
    // Waited for separately from the error toast, since the reloaded list may arrive later. Two
    // entries are the source and its copy.
    ASSERT_TRUE(waitUntil([&] { return listedIds().size() == 2; }, 40000));
    // The failed cover step must not send the copy again, which would leave a second one on the
    // server.
    EXPECT_EQ(calls("spectrum", "copySpectrum").size(), 1u);
}

TEST_F(DraftCardActionsTest, ATapOnlyExplainsALongPressDeletes) {
    // Detached and not awaited: the deletion goes on only after the dialog is answered, and this
    // same test has to answer it.
    platform::async::startDetached(handlers::deleteSpectrum(targetOf(301)));
    auto* dialog = waitForModal<QWidget>("deleteBankDialog");
    ASSERT_TRUE(dialog);
    auto* confirm = dialog->findChild<account::pages::LongPressButton*>(QStringLiteral("delete_bank_confirm_button"));
    ASSERT_TRUE(confirm);
    // The button's signals are emitted directly, so the test covers what the dialog does with each
    // kind of press and not how long a press must last.
    emit confirm->shortPressed();
    ASSERT_TRUE(toasted(QStringLiteral("长按确定按钮以删除题谱。删除后您将再也无法找回题谱及其暂存库中所有节点。")));
    QTest::qWait(300);
    render(*scope, QStringLiteral("delete_dialog_after_tap"));
    // The draft is still stored after the tap, and the same button is used again below, so the
    // dialog has to stay open.
    EXPECT_TRUE(spectra->store().spectrum(301).has_value());
    emit confirm->longPressed();
    ASSERT_TRUE(toasted(QStringLiteral("题谱 力学 已被删除")));
    EXPECT_FALSE(spectra->store().spectrum(301).has_value());
    EXPECT_TRUE(listedIds().empty());
}

TEST_F(DraftCardActionsTest, CopyingTheIdPutsOnlyItsDigitsOnTheClipboard) {
    addDraft(42, "声学", 1);
    // The draft was added on the server side; targetOf finds it only once the list has been loaded
    // again.
    ASSERT_TRUE(reloadList(2));
    platform::async::startDetached(handlers::copyId(targetOf(42)));
    ASSERT_TRUE(toasted(QStringLiteral("题谱 ID 已复制")));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("42"));
}

TEST_F(DraftCardActionsTest, RestoringTheDemoDraftOverwritesItAndADraftWithoutAKeyIsRefused) {
    // A standard draft under id 302 with its name changed, so a successful restore shows as the
    // name going back to the fixture's.
    Json demo = *testing_support::standardDemoDraft(QStringLiteral("linear-relation-demo"), 302, account_testing::kUserA);
    demo["spectrum"]["spectrumName"] = "改过的示例";
    spectra->addSpectrum(account_testing::kUserA, demo);
    ASSERT_TRUE(reloadList(2));

    // Opens the confirmation for one draft and accepts it. The ASSERT inside leaves just this
    // lambda, so each caller still waits for a toast to learn whether the action ran.
    const auto restore = [&](std::int64_t id) {
        platform::async::startDetached(handlers::restoreStandardDemo(targetOf(id)));
        auto* confirm = waitForModal<QWidget>("confirm-restore-standard-demo");
        ASSERT_TRUE(confirm);
        for (auto* button : confirm->findChildren<platform::ui::Button*>())
            if (button->text() == QStringLiteral("恢复")) button->click();
    };
    restore(302);
    ASSERT_TRUE(toasted(QStringLiteral("已恢复标准示例")));
    EXPECT_EQ(spectra->store().spectrum(302)->doc["spectrum"]["spectrumName"],
              testing_support::demoFixtureOf(QStringLiteral("linear-relation-demo"))->name);
    // Draft 301 passes through the same confirmation, so the refusal for a missing demo key comes
    // after the user has confirmed.
    restore(301);
    ASSERT_TRUE(toasted(QStringLiteral("该题谱不是标准示例，无法恢复")));
}

class MergeTest : public DraftCardActionsTest {
protected:
    // The initial id becomes the first selected source. The target carries no spectrum record,
    // because a merge is not about the content of one card.
    MergeSpectrumsDialog* openMerge(std::optional<std::int64_t> initial) {
        DraftCardTarget target{*container, pages->currentPage(), initial, nullptr};
        handlers::merge(target);
        return waitForModal<MergeSpectrumsDialog>("merge_spectrums_dialog");
    }
    // 301 and a second draft 303 chosen, the name "物理合集" typed.
    MergeSpectrumsDialog* openNamedMergeOfTwo() {
        // Each setup failure returns null, since gtest's fatal assertions cannot be used in a
        // function that returns a value. Callers assert the dialog.
        addDraft(303, "光学", 1);
        if (!reloadList(2)) return nullptr;
        auto* dialog = openMerge(301);
        if (!dialog) return nullptr;
        // 301 is already selected through the initial id, so 303 is the one left to add.
        dialog->toggleMergeSource(303, true);
        formOf().titleController->setText(QStringLiteral("物理合集"));
        return dialog;
    }
};

TEST_F(MergeTest, FewerThanTwoDraftsCannotMerge) {
    auto* dialog = openMerge(301);
    ASSERT_TRUE(dialog);
    formOf();
    QTest::qWait(300);
    render(*scope, QStringLiteral("merge_dialog_too_few"));
    // With 301 alone selected the dialog must both show its notice and keep the button disabled.
    EXPECT_TRUE(dialog->findChild<QWidget*>(QStringLiteral("merge_spectrum_too_few")));
    EXPECT_FALSE(dialog->mergeButton()->isEnabled());
}

TEST_F(MergeTest, SourcesGoInLibraryOrderAndTheMergedDraftIsAppendedAndSelected) {
    addDraft(303, "光学", 1);
    addDraft(304, "热学", 2);
    ASSERT_TRUE(reloadList(3));
    // Opened from the last draft in the list, with 301 and 303 added afterwards. The selection
    // order 304, 301, 303 thus differs from the list order 301, 303, 304 that the request must
    // carry.
    auto* dialog = openMerge(304);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->effectiveSelection(), std::vector<std::int64_t>{304});
    dialog->toggleMergeSource(301, true);
    dialog->toggleMergeSource(303, true);
    dialog->chooseLayout(protocol::models::SpectrumMergeLayout::flattenRoots);
    // A name of spaces does not disable the button. It is rejected on the click, with the error
    // shown in the dialog and no request sent.
    formOf().titleController->setText(QStringLiteral("   "));
    ASSERT_TRUE(waitUntil([&] { return dialog->mergeButton()->isEnabled(); }));
    QTest::qWait(300);
    render(*scope, QStringLiteral("merge_dialog_selected"));
    dialog->mergeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->errorText().has_value(); }));
    EXPECT_EQ(*dialog->errorText(), QStringLiteral("合并后的题谱名称不能为空"));
    EXPECT_TRUE(calls("spectrum", "mergeEditSpectrums").empty());
    QTest::qWait(300);
    render(*scope, QStringLiteral("merge_dialog_error"));

    // The same dialog is used after the error, and the spaces around the name must be gone in the
    // request and in the toast.
    formOf().titleController->setText(QStringLiteral("  物理合集 "));
    dialog->mergeButton()->click();
    ASSERT_TRUE(toasted(QStringLiteral("已创建「物理合集」")));
    const auto merges = calls("spectrum", "mergeEditSpectrums");
    ASSERT_EQ(merges.size(), 1u);
    const auto request = merges[0].args["request"];
    EXPECT_EQ(request["sourceSpectrumIds"], Json::parse("[301,303,304]"));
    EXPECT_EQ(request["newName"], "物理合集");
    EXPECT_EQ(request["layout"], "flattenRoots");
    const auto merged = listedIds().back();
    EXPECT_EQ(selected(), merged);
    // Flattened: the three sources' roots side by side, under new ids.
    const auto doc = spectra->store().spectrum(merged)->doc;
    // Flattening keeps each source's roots, so the merged count must equal the sum over the three
    // sources. They are read from the store after the merge, which therefore has to leave them in
    // place.
    std::size_t roots = 0;
    for (const auto id : {301, 303, 304}) roots += spectra->store().spectrum(id)->doc["spectrum"]["rootNodeOrder"].size();
    EXPECT_EQ(doc["spectrum"]["rootNodeOrder"].size(), roots);
    // Compares the first root with that of 301, the first source: equal ids would mean the nodes
    // were taken over without new ones.
    EXPECT_NE(doc["spectrum"]["rootNodeOrder"][0], spectra->store().spectrum(301)->doc["spectrum"]["rootNodeOrder"][0]);
}

TEST_F(MergeTest, ADeletedSourceLeavesTheSelectionWithTheToast) {
    addDraft(303, "光学", 1);
    ASSERT_TRUE(reloadList(2));
    auto* dialog = openMerge(301);
    ASSERT_TRUE(dialog);
    dialog->toggleMergeSource(303, true);
    // Deleted directly in the store, so the open dialog learns of it from the list reload below
    // and not from an action of its own.
    spectra->store().transaction([&] { spectra->store().deleteSpectrum(303); });
    ASSERT_TRUE(reloadList(1));
    ASSERT_TRUE(toasted(QStringLiteral("1 个题谱已被删除或不可用，请重新确认选择再合并")));
    // The deleted 303 is dropped while 301 stays selected, which leaves fewer than the two sources
    // a merge needs.
    EXPECT_EQ(dialog->selectedSourceIds(), std::vector<std::int64_t>{301});
}

TEST_F(MergeTest, AMergedDraftWhoseCoverCannotBeStoredStillShowsInTheList) {
    server.endpoints().cos.updateSpectrumThemeUrl = [](const testing_support::RecordedRequest&, std::int64_t,
                                                       const QString&) { return testing_support::Response::json(Json()); };
    auto* dialog = openNamedMergeOfTwo();
    ASSERT_TRUE(dialog);
    picker->path = pictureFile(QStringLiteral("m.png"), coverPng());
    // No spectrum id is given, because the merged draft does not exist yet; formOf is likewise
    // called without one for this dialog.
    ASSERT_TRUE(awaitValue(library::pages::pickSpectrumHeaderImage(dialog, *container, std::nullopt)));
    ASSERT_TRUE(waitUntil([&] { return dialog->mergeButton()->isEnabled(); }));
    dialog->mergeButton()->click();
    ASSERT_TRUE(toasted(QStringLiteral("列表已变化，请关闭对话框后重试")));
    // The merged draft exists on the server: the reloaded list shows it once.
    ASSERT_TRUE(waitUntil([&] { return listedIds().size() == 3; }, 40000));
    // One request despite the failed cover step: 301, 303 and a single merged draft make the three
    // entries.
    EXPECT_EQ(calls("spectrum", "mergeEditSpectrums").size(), 1u);
}

TEST_F(MergeTest, AMergeAnsweredNullShowsTheStateErrorAndAppendsNothing) {
    // Here the merge itself is answered with JSON null, so there is no new draft to list, unlike
    // the test above where just the cover step fails.
    server.endpoints().spectrum.mergeEditSpectrums =
        [](const testing_support::RecordedRequest&, const protocol::models::Ptr<protocol::models::MergeEditSpectrumsRequest>&) {
            return testing_support::Response::json(Json());
        };
    auto* dialog = openNamedMergeOfTwo();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return dialog->mergeButton()->isEnabled(); }));
    dialog->mergeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->errorText().has_value(); }, 40000));
    // The text is the one the cover failure shows as a toast, but here it appears inside the
    // dialog, which stays open.
    EXPECT_EQ(*dialog->errorText(), QStringLiteral("列表已变化，请关闭对话框后重试"));
    EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{301, 303}));
    // The button has to be usable again after the failure, so the user can retry with the same
    // selection and name.
    EXPECT_TRUE(dialog->mergeButton()->isEnabled());
}

}  // namespace
}  // namespace library_testing
