/*
 * Drives the console's export and lock page through its visible widgets, against a test server
 * that keeps real spectrum, lock and operator state. A test types into fields by key, clicks,
 * waits until the controller is no longer busy, then compares the controller's message, the
 * recorded server calls and the files written. The chooser stub supplies the save path and records
 * the name it was offered. The author's side of a lock is played by direct HTTP posts, so page and
 * author act on the same lock. The fixture stores the spectrum before the page is built, and the
 * tests rely on that.
 */
#include "admin/export_lock/admin_export_lock_page.h"
#include "admin/export_lock/export_lock_controller.h"
#include "admin/export_lock/spectrum_node_mapping_dialog.h"
#include "platform/json/json.h"
#include "platform/ui/button.h"
#include "platform/ui/text_area.h"
#include "platform/ui/text_field.h"
#include "support/server/await_task.h"
#include "support/server_test/http_call.h"

#include "console_pages_fixture.h"

#include <QDir>
#include <QFile>
#include <QListView>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace {

using admin_testing::ConsolePagesTest;
using platform::json::Json;

// Must equal the id under which SetUp's spectrum is stored. The tests also type it as the literal
// text 1001, so a change here has to be made there too.
constexpr std::int64_t kSpectrum = 1001;
// A dialog takes its buttons' presses once it has opened.
constexpr int kOpening = 300;

class ExportLockPageTest : public ConsolePagesTest {
protected:
    // The base comes first because the container, the store and the shell are its. The slash in
    // the spectrum's name is deliberate input: it puts a path separator into the file name the
    // server proposes, which the single export test depends on. A failed ASSERT here keeps the
    // test body from running.
    void SetUp() override {
        ConsolePagesTest::SetUp();
        auto physics = testing_support::buildPhysicsSpectrum({.ownerId = protocol::Uuid::parse(admin_testing::kAuthorAuth)});
        Json doc = physics.editSpectrum->toJson();
        doc["spectrum"]["spectrumName"] = "力学/运动学";
        spectra->addSpectrum(admin_testing::kAuthorAuth, doc);
        page = new admin::AdminExportLockPage(*container);
        inShell(page);
        ASSERT_TRUE(shows(QStringLiteral("admin.exportSingleButton")));
    }
    admin::AdminExportLockController& controller() { return page->controller(); }
    // Replaces the whole text of whichever visible widget carries the key, be it a one-line field
    // or a text area. A key that matches neither changes nothing and reports nothing.
    void type(const QString& key, const QString& text) {
        if (auto* field = visible<platform::ui::TextField>(key)) field->setText(text);
        if (auto* area = visible<platform::ui::TextArea>(key)) area->setText(text);
    }
    // The action's run ends with its state: `busy` is set as it starts.
    bool settled() { return waitUntil([&] { return !controller().state().busy; }, 20000); }
    QString message() { return controller().state().message; }
    // The author's editing session touches its lock, as the editor does.
    testing_support::client::HttpAnswer touchAsAuthor(const QString& session) {
        // Built by hand instead of going through the page, because the call must come from the
        // author's account with a session id the test picks.
        const QByteArray body = QByteArray::fromStdString(
            Json{{"method", "touchEditSpectrumLock"}, {"spectrumId", kSpectrum}, {"editorSessionId", session.toStdString()}}.dump());
        // QCoro::waitFor spins an event loop until the answer arrives, so callers can use the
        // result at once.
        return QCoro::waitFor(testing_support::client::post(&network, QUrl(server.url().toString() + QStringLiteral("spectrum")),
                                                            body, {{"Authorization", "Bearer tok-author"}}, {}));
    }

    admin::AdminExportLockPage* page = nullptr;
    QNetworkAccessManager network;
};

// Three runs share one page: a whole export, a subtree export and a cancelled one. The call counts
// therefore add up over the test and are not reset between the steps.
TEST_F(ExportLockPageTest, SingleExportSavesThePayloadAsSentUnderASafeName) {
    // The answer has no extension, and the file is expected at chosen.json: the page adds the
    // ending. The batch test gives batch.JSON and finds it unchanged, so an ending in capitals
    // counts as present.
    chooser->answer = path() + QStringLiteral("/chosen");
    type(QStringLiteral("admin.singleSpectrumIdField"), QStringLiteral(" 1001 "));
    ASSERT_TRUE(click(QStringLiteral("admin.exportSingleButton")));
    ASSERT_TRUE(settled());
    ASSERT_EQ(chooser->asked.size(), 1U);
    // The server proposes "力学/运动学_1001.json"; only its last segment is offered.
    EXPECT_EQ(chooser->asked[0].suggestedName, QStringLiteral("运动学_1001.json"));
    EXPECT_EQ(message(), QStringLiteral("导出成功: ") + path() + QStringLiteral("/chosen.json"));
    QFile file(path() + QStringLiteral("/chosen.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto item = tools->exportOne(kSpectrum, {});
    // Compared byte for byte with what the export tool returns directly. Parsing the payload and
    // writing it out again could change spacing or key order and would fail here.
    EXPECT_EQ(file.readAll(), *item.payload);
    render(QStringLiteral("admin_export_lock_message"));

    // A subtree: the root in capitals goes out in lower case; a text that
    // is not a UUID is refused before any call.
    const auto firstRoot = platform::json::parse(*item.payload)["spectrum"]["rootNodeOrder"][0].get<std::string>();
    type(QStringLiteral("admin.rootNodeIdField"), QString::fromStdString(firstRoot).toUpper());
    ASSERT_TRUE(click(QStringLiteral("admin.exportSingleButton")));
    ASSERT_TRUE(settled());
    const auto exports = calls("adminSpectrumExport", "exportSpectrumById");
    ASSERT_EQ(exports.size(), 2U);
    // Index 1 is the subtree run, as index 0 is the whole export above. The empty default makes a
    // missing rootNodeId fail the comparison instead of throwing.
    EXPECT_EQ(exports[1].args["options"].value("rootNodeId", std::string()), firstRoot);
    type(QStringLiteral("admin.rootNodeIdField"), QStringLiteral("root-1"));
    ASSERT_TRUE(click(QStringLiteral("admin.exportSingleButton")));
    // Read without waiting: the refusal is set during the click itself. The count staying at 2 on
    // the next line shows that no request left.
    EXPECT_EQ(message(), QStringLiteral("子树起始节点ID格式无效，请输入 UUID"));
    EXPECT_EQ(calls("adminSpectrumExport", "exportSpectrumById").size(), 2U);

    // An empty answer stands for the user closing the file chooser. The root field is cleared as
    // well, since "root-1" would be refused before the run got as far as the chooser.
    chooser->answer.reset();
    type(QStringLiteral("admin.rootNodeIdField"), QString());
    ASSERT_TRUE(click(QStringLiteral("admin.exportSingleButton")));
    ASSERT_TRUE(settled());
    EXPECT_EQ(message(), QStringLiteral("已取消导出"));
}

TEST_F(ExportLockPageTest, BatchExportWritesOneFileWithItsFailures) {
    chooser->answer = path() + QStringLiteral("/batch.JSON");
    // Mixes the accepted separators (comma, semicolon, line break, blank) with entries that must
    // drop out. The second 1001 is a duplicate, abc is no number and 0 is no valid id, which
    // leaves 1001 and 9999 in the order typed.
    type(QStringLiteral("admin.batchSpectrumIdsField"), QStringLiteral("1001, 1001;\n9999 abc 0"));
    ASSERT_TRUE(click(QStringLiteral("admin.exportBatchButton")));
    ASSERT_TRUE(settled());
    const auto sent = calls("adminSpectrumExport", "exportSpectrumsByIds");
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].args["spectrumIds"], Json::array({1001, 9999}));
    ASSERT_EQ(chooser->asked.size(), 1U);
    // The 2 counts the ids requested, not the spectra exported: 9999 does not exist, so the file
    // ends up with one export and one failure.
    EXPECT_TRUE(chooser->asked[0].suggestedName.startsWith(QStringLiteral("spectrum_batch_2_")));
    EXPECT_EQ(message(), QStringLiteral("批量导出完成: 成功 1 条，失败 1 条。文件: ") + path() + QStringLiteral("/batch.JSON"));
    QFile file(path() + QStringLiteral("/batch.JSON"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Json written = platform::json::parse(file.readAll());
    EXPECT_EQ(written["meta"]["requestedBy"], admin_testing::kOperatorUser.toStdString());
    EXPECT_EQ(written["exports"].size(), 1U);
    // A failed id is recorded inside the file, so a partly failed batch still saves what it could
    // and names what is absent.
    EXPECT_EQ(written["failures"][0]["spectrumId"], 9999);
    EXPECT_GT(written["problemContentCount"].get<int>(), 0);

    // The full-width comma is not a separator. The text stays one piece that is not a number, no
    // id remains, and the message comes at once without a run.
    type(QStringLiteral("admin.batchSpectrumIdsField"), QStringLiteral("1001，1002"));
    ASSERT_TRUE(click(QStringLiteral("admin.exportBatchButton")));
    EXPECT_EQ(message(), QStringLiteral("请输入至少一个有效的 Spectrum.id"));
}

// The operator releases the lock of the author's open session: the status
// card follows, and the author's next touch is told, not quietly let back.
TEST_F(ExportLockPageTest, AForcedReleaseReachesTheSessionThatHeldTheLock) {
    // The first touch takes the lock for author-session. Without it the query below would find the
    // spectrum free.
    ASSERT_EQ(touchAsAuthor(QStringLiteral("author-session")).body, QByteArray("true"));
    type(QStringLiteral("admin.singleSpectrumIdField"), QStringLiteral("1001"));
    ASSERT_TRUE(click(QStringLiteral("admin.queryLockButton")));
    ASSERT_TRUE(settled());
    EXPECT_EQ(message(), QStringLiteral("题谱 1001 当前被锁定（会话: author-session）"));
    ASSERT_TRUE(showsText(QStringLiteral("锁状态：占用中")));
    render(QStringLiteral("admin_export_lock_locked"));

    // "取消" sends nothing; a double press opens one confirmation.
    ASSERT_TRUE(click(QStringLiteral("admin.forceUnlockButton")));
    ASSERT_TRUE(shows(QStringLiteral("admin-force-unlock-confirm")));
    render(QStringLiteral("admin_export_lock_confirm"));
    QTest::mouseClick(visible<QAbstractButton>(QStringLiteral("admin.forceUnlockButton")), Qt::LeftButton);
    EXPECT_EQ(scope->findChildren<QWidget*>(QStringLiteral("admin-force-unlock-confirm")).size(), 1);
    QTest::qWait(kOpening);
    // The cancel button is found by its caption among the dialog's buttons. The loop stops right
    // after the press, because closing the dialog may destroy the other buttons in the list.
    for (auto* button : visible(QStringLiteral("admin-force-unlock-confirm"))->findChildren<platform::ui::Button*>())
        if (button->isVisible() && button->text() == QStringLiteral("取消")) {
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        }
    // The dialog has to be gone before the calls are checked. Checked earlier, an empty list could
    // merely mean that the request had not been sent yet.
    ASSERT_TRUE(waitUntil([&] { return !page->isDialogOpen(); }, 20000));
    EXPECT_TRUE(calls("adminSpectrumLock", "forceReleaseEditSpectrumLock").empty());

    // A reason of blanks counts as none given and has to go out as null, which is checked after
    // the release.
    type(QStringLiteral("admin.unlockReasonField"), QStringLiteral("   "));
    ASSERT_TRUE(click(QStringLiteral("admin.forceUnlockButton")));
    ASSERT_TRUE(shows(QStringLiteral("admin-force-unlock-confirm")));
    QTest::qWait(kOpening);
    ASSERT_TRUE(click(QStringLiteral("admin.forceUnlockConfirmButton")));

    // Waits for the request before settled(), because busy is still false until the run starts and
    // settled() could return too early. It also guarantees that index 0 exists below.
    ASSERT_TRUE(waitUntil([&] { return !calls("adminSpectrumLock", "forceReleaseEditSpectrumLock").empty(); }, 20000));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(waitUntil([&] { return !page->isDialogOpen(); }, 20000));
    // The default of 1 tells an absent key from an explicit null: if reason were left out, value()
    // would return 1 and the comparison would fail.
    EXPECT_EQ(calls("adminSpectrumLock", "forceReleaseEditSpectrumLock")[0].args.value("reason", Json(1)), Json(nullptr));
    EXPECT_EQ(message(), QStringLiteral("题谱 1001 强制解锁成功"));
    ASSERT_TRUE(showsText(QStringLiteral("锁状态：未占用")));
    EXPECT_TRUE(showsTextContaining(QStringLiteral("sessionId: -")));
    // Asks the server's own store, so the release is proved there and not just on the card.
    EXPECT_FALSE(spectra->lockHolder(kSpectrum));
    render(QStringLiteral("admin_export_lock_released"));

    // The same session id as before, now refused. If this touch took the lock again, the next
    // forced release would succeed instead of finding nothing to release.
    const auto refused = touchAsAuthor(QStringLiteral("author-session"));
    EXPECT_NE(refused.status, 200);
    EXPECT_TRUE(refused.body.contains("编辑锁不匹配")) << refused.body.toStdString();

    // Nothing left to release: said so, and the card still refreshes.
    ASSERT_TRUE(click(QStringLiteral("admin.forceUnlockButton")));
    ASSERT_TRUE(shows(QStringLiteral("admin-force-unlock-confirm")));
    QTest::qWait(kOpening);
    ASSERT_TRUE(click(QStringLiteral("admin.forceUnlockConfirmButton")));
    // Waits for the message, not for a recorded call: the earlier release is already in the list,
    // so a check for a non-empty list would pass at once.
    ASSERT_TRUE(waitUntil([&] { return message() == QStringLiteral("题谱 1001 当前无锁可释放"); }, 20000));
    ASSERT_TRUE(waitUntil([&] { return !page->isDialogOpen(); }, 20000));
    ASSERT_TRUE(settled());

    // An invalid id skips the dialog and hides the card.
    type(QStringLiteral("admin.singleSpectrumIdField"), QString());
    ASSERT_TRUE(click(QStringLiteral("admin.forceUnlockButton")));
    EXPECT_EQ(message(), QStringLiteral("请先输入有效的 Spectrum.id，再执行强制解锁"));
    // The status from the earlier query must be cleared, or the card would go on describing a
    // spectrum that is no longer entered.
    EXPECT_FALSE(controller().state().lockStatus);
    EXPECT_FALSE(visible(QStringLiteral("admin-force-unlock-confirm")));
}

// A record left behind by a session that stopped touching it: the card
// says so, and the message offers the clean-up.
TEST_F(ExportLockPageTest, AnExpiredLockRecordIsShownAsLeftBehind) {
    // Replaces the server's answer with a fixed one, so the test need not wait for a lock to run
    // out. The lock ended at 01:05 and the server's time is 02:05, an hour later. The record is
    // not locked, yet it still names a session, which sets it apart from a free spectrum.
    server.on(QStringLiteral("adminSpectrumLock"), QStringLiteral("getEditSpectrumLockStatus"),
              testing_support::Response::json(Json{{"__className__", "AdminSpectrumLockStatus"},
                                                   {"spectrumId", kSpectrum},
                                                   {"activeEditorSessionId", "gone-session"},
                                                   {"editLockUntil", "2026-03-07T01:05:00.000Z"},
                                                   {"isLocked", false},
                                                   {"isExpired", true},
                                                   {"serverNow", "2026-03-07T02:05:00.000Z"}}));
    type(QStringLiteral("admin.singleSpectrumIdField"), QStringLiteral("1001"));
    ASSERT_TRUE(click(QStringLiteral("admin.queryLockButton")));
    ASSERT_TRUE(settled());
    EXPECT_EQ(message(), QStringLiteral("题谱 1001 存在过期锁记录，可按需强制解锁清理"));
    ASSERT_TRUE(showsText(QStringLiteral("锁状态：已过期（残留记录）")));
    EXPECT_TRUE(showsTextContaining(QStringLiteral("sessionId: gone-session")));
    render(QStringLiteral("admin_export_lock_expired"));
}

TEST_F(ExportLockPageTest, TheNodeTableFiltersOneModelAtEveryKeystroke) {
    type(QStringLiteral("admin.singleSpectrumIdField"), QStringLiteral("1001"));
    ASSERT_TRUE(click(QStringLiteral("admin-node-table-button")));
    ASSERT_TRUE(shows(QStringLiteral("admin-node-mapping-dialog")));
    auto* dialog = visible<admin::SpectrumNodeMappingDialog>(QStringLiteral("admin-node-mapping-dialog"));
    ASSERT_TRUE(dialog);
    // The unfiltered count is the baseline for the later checks. It is asked to exceed 10 so that
    // a filter has something to remove.
    const int all = dialog->shownRows();
    EXPECT_GT(all, 10);
    EXPECT_EQ(dialog->list()->model()->rowCount(), all);
    render(QStringLiteral("admin_node_table"));
    // The blanks around the word must be ignored. The row count is read straight after setText, so
    // filtering has to finish within the text change; a delayed filter would fail here.
    dialog->searchField()->setText(QStringLiteral("  力学 "));
    EXPECT_GT(dialog->shownRows(), 0);
    EXPECT_LT(dialog->shownRows(), all);
    render(QStringLiteral("admin_node_table_filtered"));
    dialog->searchField()->setText(QStringLiteral("没有这样的节点"));
    EXPECT_EQ(dialog->shownRows(), 0);
    EXPECT_TRUE(visible(QStringLiteral("admin-node-mapping-empty")));
    render(QStringLiteral("admin_node_table_empty"));
    // Depths come breadth-first from the root order.
    const auto summaries = calls("adminSpectrumExport", "getSpectrumNodeSummaries");
    // One request covers the opening and both searches, so filtering works on the rows already
    // loaded and asks the server nothing more.
    ASSERT_EQ(summaries.size(), 1U);
}

// A refusal while the page is open: its mapped message, and the shell asks
// the status again and closes the console.
TEST_F(ExportLockPageTest, ARefusalShowsItsMessageAndTheShellClosesTheConsole) {
    // Done after SetUp has opened the page, so the operator got in with rights and the lock query
    // is the call that meets the refusal.
    admins->removeOperator(admin_testing::kOperatorAuth);
    type(QStringLiteral("admin.singleSpectrumIdField"), QStringLiteral("1001"));
    ASSERT_TRUE(click(QStringLiteral("admin.queryLockButton")));
    ASSERT_TRUE(shows(QStringLiteral("admin-no-permission")));
    // The message is read through the page's controller after the console has closed, so the page
    // must still exist at that point.
    EXPECT_EQ(message(), QStringLiteral("无权限执行该操作"));
}

}  // namespace
