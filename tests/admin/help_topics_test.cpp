/*
 * Checks the operators' help topics from the form rules up to the running page. The plain tests
 * call the form check, the draft list, the error text and the date format directly, without a
 * server. The page tests install a topic model on the test server, open the page in the console
 * shell and drive it by clicks and typing. They then compare the provider's state, the requests
 * the server recorded and the topic as the user side gets it. Steps that save, delete or restore
 * wait first for the call count and then for an idle state, because the page looks idle before a
 * request has begun too.
 */
#include "admin/help_topics/admin_help_topic_video_notifier.h"
#include "admin/help_topics/admin_help_topic_video_page.h"
#include "admin/help_topics/help_link_drafts.h"
#include "admin/help_topics/help_topic_admin_views.h"
#include "admin/help_topics/help_topic_editor_dialog.h"
#include "admin/help_topics/help_topic_error_text.h"
#include "platform/core/failure.h"
#include "protocol/error_record_failure.h"
#include "protocol/models/errors_invites.h"
#include "support/server/help_topic_model.h"

#include "console_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using admin::HelpLinkDraft;
using admin::HelpTopicForm;
using protocol::models::HelpLinkChannel;
using protocol::models::HelpTopicUpsertRequest;

// Turns the check's variant into one comparable string: the message if the form was refused, an
// empty string if it holds a request. A row that expects "" therefore expects the form to pass.
QString errorOf(const HelpTopicForm& form) {
    const auto checked = admin::checkHelpTopicForm(form);
    return std::holds_alternative<QString>(checked) ? std::get<QString>(checked) : QString();
}

// This form passes as it stands, so a message can come only from what a test changes in it. With
// no topic given, the drafts are the four defaults in a fixed order that the rows below index
// into: 0 bilibili, 1 douyin, 2 xiaohongshu, 3 browser.
HelpTopicForm validForm() {
    return {.topicKey = QStringLiteral("node_editor.toolbar"), .title = QStringLiteral("工具栏"), .sortOrder = QStringLiteral("0"),
            .drafts = admin::draftsForTopic(nullptr)};
}

// The limits are tried on both sides, so a check that is off by one fails a row: 80 characters of
// title pass and 81 do not, 1000 of description pass and 1001 do not.
TEST(HelpTopicForm, ChecksEachFieldInOrderWithItsMessage) {
    struct Case {
        std::function<void(HelpTopicForm&)> change;
        const char* error;  // "": passes
    };
    // All 65 are letters a key may contain, so only the length can be the reason for the refusal.
    const QString letters65 = QString(65, u'a');
    const std::vector<Case> cases = {
        {[](HelpTopicForm& f) { f.topicKey = QStringLiteral("a1"); }, ""},
        {[](HelpTopicForm& f) { f.topicKey = QStringLiteral("  node_editor.toolbar "); }, ""},
        {[](HelpTopicForm& f) { f.topicKey = QStringLiteral("a"); }, "帮助主题标识格式不合法"},
        {[](HelpTopicForm& f) { f.topicKey = QStringLiteral("Node.toolbar"); }, "帮助主题标识格式不合法"},
        {[](HelpTopicForm& f) { f.topicKey = QStringLiteral("1node"); }, "帮助主题标识格式不合法"},
        {[](HelpTopicForm& f) { f.topicKey = QStringLiteral("node editor"); }, "帮助主题标识格式不合法"},
        {[letters65](HelpTopicForm& f) { f.topicKey = letters65; }, "帮助主题标识格式不合法"},
        {[](HelpTopicForm& f) { f.title = QStringLiteral("  "); }, "主题名称不能为空"},
        {[](HelpTopicForm& f) { f.title = QString(80, u'题'); }, ""},
        {[](HelpTopicForm& f) { f.title = QString(81, u'题'); }, "主题名称不能超过80个字符"},
        {[](HelpTopicForm& f) { f.description = QString(1000, u'x'); }, ""},
        {[](HelpTopicForm& f) { f.description = QString(1001, u'x'); }, "主题说明不能超过1000个字符"},
        {[](HelpTopicForm& f) { f.sortOrder = QStringLiteral("-3"); }, ""},
        {[](HelpTopicForm& f) { f.sortOrder = QStringLiteral("+7"); }, ""},
        {[](HelpTopicForm& f) { f.sortOrder = QStringLiteral("0x1F"); }, ""},
        {[](HelpTopicForm& f) { f.sortOrder = QStringLiteral("1.5"); }, "主题排序必须是整数"},
        {[](HelpTopicForm& f) { f.sortOrder = QString(); }, "主题排序必须是整数"},
        // Untouched defaults are skipped; a touched one needs its link.
        {[](HelpTopicForm& f) { f.drafts[1].label = QStringLiteral("看抖音"); }, "抖音 的渠道链接不能为空"},
        {[](HelpTopicForm& f) { f.drafts[2].enabled = false; }, "小红书 的渠道链接不能为空"},
        {[](HelpTopicForm& f) { f.drafts[3].sortOrderText = QStringLiteral("9"); }, "浏览器兜底 的渠道链接不能为空"},
        {[](HelpTopicForm& f) { f.drafts[0].url = QStringLiteral("ftp://example.com/a"); },
         "B 站 的渠道链接必须是有效的 http/https 链接"},
        {[](HelpTopicForm& f) { f.drafts[0].url = QStringLiteral("https://"); }, "B 站 的渠道链接必须是有效的 http/https 链接"},
        {[](HelpTopicForm& f) { f.drafts[0].url = QStringLiteral("HTTPS://b23.tv/x"); }, ""},
        {[](HelpTopicForm& f) { f.drafts[0].url = QStringLiteral("https://b23.tv/") + QString(2048 - 15, u'a'); }, ""},
        {[](HelpTopicForm& f) { f.drafts[0].url = QStringLiteral("https://b23.tv/") + QString(2049 - 15, u'a'); },
         "B 站 的渠道链接不能超过2048个字符"},
        {[](HelpTopicForm& f) {
             // With a valid link in place, the label's 33 characters are the only thing left to
             // object to.
             f.drafts[0].url = QStringLiteral("https://b23.tv/x");
             f.drafts[0].label = QString(33, u'看');
         },
         "B 站 的按钮文案不能超过32个字符"},
        {[](HelpTopicForm& f) {
             // The fallback link is held to the same http/https rule as the main link, but has a
             // message of its own, so the main link must be valid here to tell the two apart.
             f.drafts[0].url = QStringLiteral("https://b23.tv/x");
             f.drafts[0].fallbackUrl = QStringLiteral("not a link");
         },
         "B 站 的兜底链接必须是有效的 http/https 链接"},
        // The first draft passes, the second fails: only its error shows.
        {[](HelpTopicForm& f) {
             f.drafts[0].url = QStringLiteral("https://b23.tv/x");
             f.drafts[1].url = QStringLiteral("mailto:a@b.c");
         },
         "抖音 的渠道链接必须是有效的 http/https 链接"},
    };
    // Several rows expect the same message, so a failure also prints the row's position, counted
    // from 0.
    int index = 0;
    for (const auto& c : cases) {
        // Each row gets a new form; changes made by one row never reach the next.
        auto form = validForm();
        c.change(form);
        EXPECT_EQ(errorOf(form), QString::fromUtf8(c.error)) << "case " << index;
        ++index;
    }
}

// Covers the other side of the variant, the request built from a form that passed. A default draft
// nobody touched is dropped without a message, so the four defaults of a new topic become zero
// links.
TEST(HelpTopicForm, UntouchedDefaultsSendNoLinksAndAFilledOneSendsOnlyItself) {
    auto form = validForm();
    auto checked = admin::checkHelpTopicForm(form);
    ASSERT_TRUE(std::holds_alternative<admin::HelpTopicRequestPtr>(checked));
    // The ASSERT above makes this safe to read: std::get throws if the variant holds the message
    // instead.
    const auto empty = std::get<admin::HelpTopicRequestPtr>(checked);
    EXPECT_TRUE(empty->links().empty());
    // Absent description and fallback are left out of the record's JSON.
    form.drafts[0].url = QStringLiteral(" https://b23.tv/x ");
    checked = admin::checkHelpTopicForm(form);
    const auto one = std::get<admin::HelpTopicRequestPtr>(checked);
    ASSERT_EQ(one->links().size(), 1u);
    // The link was typed with a space at each end and is sent trimmed.
    EXPECT_EQ(one->links()[0]->url(), QStringLiteral("https://b23.tv/x"));
    EXPECT_EQ(one->links()[0]->channel(), HelpLinkChannel::bilibili);
    // The form's description was never filled in, and it reaches the request as absent.
    EXPECT_FALSE(one->description());
}

TEST(HelpLinkDrafts, AnEditedTopicListsItsLiveLinksByOrderThenWireNameAndAddsAtTheEnd) {
    const auto id = protocol::Uuid::parse(QStringLiteral("11111111-1111-4111-8111-111111111111"));
    const auto at = protocol::Timestamp::parse(QStringLiteral("2026-01-01T00:00:00Z"));
    // A deleted link is still part of the topic's list and differs only by its deletedAt, so the
    // draft list has to filter it out itself.
    const auto link = [&](HelpLinkChannel channel, std::int64_t order, bool deleted) {
        return protocol::models::HelpTopicLink::create(
            {.topicId = id, .channel = channel, .label = QStringLiteral("看"), .url = QStringLiteral("https://example.com/"),
             .enabled = true, .sortOrder = order, .createdBy = id, .updatedBy = id, .createdAt = at, .updatedAt = at,
             .deletedAt = deleted ? std::optional<protocol::Timestamp>(at) : std::nullopt});
    };
    const auto topic = protocol::models::HelpTopicAdminDetail::create(
        {.id = id, .topicKey = QStringLiteral("home.user_type"), .title = QStringLiteral("t"), .enabled = true,
         .sortOrder = 0, .createdBy = id, .updatedBy = id, .createdAt = at, .updatedAt = at,
         .links = {link(HelpLinkChannel::xiaohongshu, 1, false), link(HelpLinkChannel::browser, 0, false),
                   link(HelpLinkChannel::douyin, 1, false), link(HelpLinkChannel::bilibili, 0, true)}});
    // Browser has order 0 and comes first. Douyin and xiaohongshu share order 1, so their wire
    // names decide, "douyin" before "xiaohongshu". Bilibili has order 0 as well and would lead the
    // list by name, but it is marked deleted and left out.
    auto drafts = admin::draftsForTopic(topic.get());
    QStringList channels;
    for (const auto& d : drafts) channels << protocol::enumName(d.channel);
    EXPECT_EQ(channels, (QStringList{"browser", "douyin", "xiaohongshu"}));
    // A draft made from a stored link is not new, and that is why emptying its link below gives an
    // error, where an empty default would be skipped.
    EXPECT_FALSE(drafts[0].isNew);
    // A stored link emptied is no untouched default.
    drafts[0].url.clear();
    EXPECT_EQ(std::get<QString>(admin::validateHelpLinkDraft(drafts[0])), QStringLiteral("浏览器兜底 的渠道链接不能为空"));

    // Three calls leave two drafts, because a channel already in the list is not added again. The
    // order text follows the place in the list: "0" for xiaohongshu, "1" for bilibili.
    std::vector<HelpLinkDraft> none;
    admin::addChannelDraft(none, HelpLinkChannel::xiaohongshu);
    admin::addChannelDraft(none, HelpLinkChannel::xiaohongshu);
    admin::addChannelDraft(none, HelpLinkChannel::bilibili);
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[0].sortOrderText, QStringLiteral("0"));
    EXPECT_EQ(none[1].sortOrderText, QStringLiteral("1"));
    // The "1" was filled in by the add, not typed, so it does not count as an edit; the draft can
    // still be skipped if it stays empty.
    EXPECT_TRUE(admin::isUntouchedDefaultDraft(none[1]));
}

// The fallback is used only when nothing is left of the error's own text after the prefix and the
// spaces around it are removed.
TEST(HelpTopicErrorText, TakesTheServersWordsElseTheTextWithoutItsPrefix) {
    const QString fallback = QStringLiteral("删除帮助主题失败，请稍后重试");
    // Wraps the server's error record in an exception pointer without throwing it, which is the
    // form in which errorTextOf takes every failure here.
    const auto server = [](const char* message) {
        return std::make_exception_ptr(protocol::ErrorRecordFailure(protocol::models::ServerException::create(
            {.message = QString::fromUtf8(message), .errorType = protocol::models::ErrorType::InvalidOperationError})));
    };
    EXPECT_EQ(admin::errorTextOf(server("  帮助主题标识已存在 "), fallback), QStringLiteral("帮助主题标识已存在"));
    // A StateError gives its bare message, trimmed, without the "Bad state: " that stands before
    // it when the whole error is printed.
    EXPECT_EQ(admin::errorTextOf(std::make_exception_ptr(platform::StateError(QStringLiteral(" 状态不对 "))), fallback),
              QStringLiteral("状态不对"));
    EXPECT_EQ(admin::errorTextOf(std::make_exception_ptr(std::runtime_error("Exception: 出错了")), fallback),
              QStringLiteral("出错了"));
    // Only spaces follow the prefix, so the text is empty once it is cut and trimmed, and the
    // fallback stands in.
    EXPECT_EQ(admin::errorTextOf(std::make_exception_ptr(std::runtime_error("Exception:    ")), fallback), fallback);
    EXPECT_EQ(admin::errorTextOf(std::make_exception_ptr(std::runtime_error("  ")), fallback), fallback);
}

TEST(HelpTopicUpdatedAt, PadsMonthDayAndTime) {
    // The moment is built in local time and formatted back to local time, so the expected text
    // does not depend on the machine's time zone.
    const QDateTime local(QDate(2026, 3, 7), QTime(9, 5), Qt::LocalTime);
    EXPECT_EQ(admin::formatUpdatedAt(protocol::Timestamp::fromDateTime(local)), QStringLiteral("2026-03-07 09:05"));
}

// The page against the stand-in's help topics, which the user side reads.
class HelpTopicPageTest : public console_testing::ConsoleTest {
protected:
    // The topics, their operators and their handlers are in place before the sign-in, so no
    // request sent after it can find them missing.
    void SetUp() override {
        ConsoleTest::SetUp();
        topics = std::make_unique<testing_support::HelpTopicModel>(model);
        using Link = testing_support::HelpTopicModel::Link;
        // This topic has one enabled and one disabled link, so a card can count two links while
        // only one can be shown, and the user side gets one. The links take their order from their
        // place in the list: browser 0, bilibili 1.
        topics->addTopic(QStringLiteral("home.user_type"),
                         {.title = QStringLiteral("作者与读者的区别"),
                          .description = QStringLiteral("一分钟看懂作者与读者"),
                          .links = {Link{.channel = QStringLiteral("browser"), .label = QStringLiteral("观看说明视频"),
                                         .url = QStringLiteral("https://example.com/user_type.mp4")},
                                    Link{.channel = QStringLiteral("bilibili"), .label = QStringLiteral("B 站观看"),
                                         .url = QStringLiteral("https://b23.tv/old"), .enabled = false}}});
        // A second topic without links. Its key also serves as the duplicate when a test makes the
        // server refuse a create.
        topics->addTopic(QStringLiteral("home.invite_code"), {.title = QStringLiteral("如何获得邀请码"), .sortOrder = 1});
        topics->setOperators(*admins);
        topics->install(server);
        signInOperator();
    }
    // The base is taken down first and the topic model after it, the reverse of SetUp, so the
    // model still exists while the base does its work.
    void TearDown() override {
        ConsoleTest::TearDown();
        topics.reset();
    }
    // Returns once the first seeded card is shown, so it suits only tests whose list load
    // succeeds. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    admin::AdminHelpTopicVideoPage* openPage() {
        auto* page = showInShell(new admin::AdminHelpTopicVideoPage(*container));
        EXPECT_TRUE(shows(QStringLiteral("admin-help-topic-card-home.user_type")));
        return page;
    }
    // Gives a copy of the state at the time of the call. Waiting code has to call it again on each
    // try, since a stored copy would never change.
    admin::AdminHelpTopicVideoState state() { return container->read(admin::adminHelpTopicVideoProvider); }
    // The state is also idle before a click's request has started, so a test that saves waits for
    // the server's call count before it calls this. The result is that of the wait; settle() runs
    // in either case.
    bool idle() {
        const bool done = waitUntil([&] { return !state().loading && !state().saving; }, 20000);
        settle();
        return done;
    }
    // Gives null when no editor appears in time, so callers assert the pointer before they use it.
    admin::HelpTopicEditorDialog* editor() {
        return waitUntil([&] { return visible<admin::HelpTopicEditorDialog>({}) != nullptr; }, 20000)
                   ? visible<admin::HelpTopicEditorDialog>({})
                   : nullptr;
    }
    // Null means that the card is not on view, and the tests read it that way to show that a topic
    // is gone from the list.
    QWidget* card(const char* key) { return visible(QStringLiteral("admin-help-topic-card-") + QString::fromLatin1(key)); }
    // The search stays inside one card because button names repeat from card to card. It finds
    // disabled buttons too, which the check on a deleted topic's edit button relies on.
    QAbstractButton* cardButton(const char* key, const char* name) {
        auto* holder = card(key);
        return holder ? holder->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    }
    // Asks as the user side does. A null Json means that no enabled topic was found for the key,
    // which is how a deleted topic looks from there.
    platform::json::Json publicTopic(const QString& key) {
        const auto config = testing_support::awaitTask(client->helpTopicVideo().getEnabledHelpTopic(key));
        return config ? config->toJson() : platform::json::Json();
    }
    // Returns void because ASSERT and FAIL need that. They leave only this helper and not the
    // test, so callers go on to wait for the effect of the answer. The button is matched by its
    // exact label.
    void answerDialog(const QString& button) {
        ASSERT_TRUE(waitUntil([&] { return visible(QStringLiteral("admin-help-topic-confirm")) != nullptr; }, 20000));
        for (auto* b : visible(QStringLiteral("admin-help-topic-confirm"))->findChildren<platform::ui::Button*>())
            if (b->text() == button) {
                // The click can close the dialog, so the loop ends here and does not go on over
                // its buttons.
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        FAIL() << "no button " << button.toStdString();
    }

    // Built in SetUp, since it needs the fixture's model, and dropped in TearDown.
    std::unique_ptr<testing_support::HelpTopicModel> topics;
};

// Follows one edit all the way: from the card to the editor, into the request, and out again
// through the user-side call.
TEST_F(HelpTopicPageTest, AnEditedLinkIsWhatTheUserSideOffers) {
    openPage();
    ASSERT_TRUE(idle());
    // The card's counts: two links, one shown.
    EXPECT_TRUE(showsTextSoon(QStringLiteral("渠道 2 个")));
    EXPECT_TRUE(showsTextSoon(QStringLiteral("可展示 1 个")));
    account_pages_testing::render(*scope, QStringLiteral("admin_help_topics_list"));
    QTest::mouseClick(cardButton("home.user_type", "admin-help-topic-edit"), Qt::LeftButton);
    auto* dialog = editor();
    ASSERT_TRUE(dialog);
    // The stored links by order: browser (0) before bilibili (1).
    ASSERT_EQ(dialog->drafts().size(), 2u);
    // An existing topic opens with its own links only, not with the four defaults. The first URL
    // field therefore belongs to browser here, whereas for a new topic it belongs to bilibili.
    EXPECT_EQ(dialog->drafts()[0].channel, HelpLinkChannel::browser);
    type(QStringLiteral("admin.helpTopicVideo.firstChannelUrlField"), QStringLiteral("https://example.com/new.mp4"));
    renderWithDialogs(QStringLiteral("admin_help_topic_editor_edit"));
    // Removing bilibili deletes it on save.
    for (auto* remove : dialog->findChildren<QAbstractButton*>(QStringLiteral("help-link-remove")))
        if (remove->parentWidget()->objectName() == QStringLiteral("help-link-bilibili")) QTest::mouseClick(remove, Qt::LeftButton);
    QTest::mouseClick(visible<QAbstractButton>(QStringLiteral("admin.helpTopicVideo.saveButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return calls("adminHelpTopicVideo", "updateHelpTopic") == 1; }, 20000));
    ASSERT_TRUE(idle());
    const auto sent = server.requestsTo(QStringLiteral("adminHelpTopicVideo"), QStringLiteral("updateHelpTopic"))[0].args;
    // The request carries the whole list of links, and leaving bilibili out of it is what deletes
    // that link.
    EXPECT_EQ(sent["request"]["links"].size(), 1u);
    // A record leaves an absent fallback out.
    EXPECT_FALSE(sent["request"]["links"][0].contains("fallbackUrl"));
    const auto offered = publicTopic(QStringLiteral("home.user_type"));
    // An ASSERT, since the next line reads element 0.
    ASSERT_EQ(offered["links"].size(), 1u);
    EXPECT_EQ(offered["links"][0]["url"], "https://example.com/new.mp4");
    // The deleted link stays on the operators' side.
    EXPECT_TRUE(showsTextSoon(QStringLiteral("渠道 2 个")));
}

// Mended: a failed create kept nothing of what was typed. Now the next
// "新增帮助主题" opens with it, and a success drops it.
TEST_F(HelpTopicPageTest, AFailedCreateKeepsTheTypedTopicForTheNextOpening) {
    openPage();
    ASSERT_TRUE(idle());
    click(QStringLiteral("admin.helpTopicVideo.addButton"));
    auto* dialog = editor();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->drafts().size(), 4u);
    // SetUp has already stored a topic with this key, so the server refuses the create. The form
    // itself is valid and the request does go out.
    type(QStringLiteral("admin.helpTopicVideo.topicKeyField"), QStringLiteral("home.invite_code"));
    type(QStringLiteral("admin.helpTopicVideo.titleField"), QStringLiteral("重复的主题"));
    type(QStringLiteral("admin.helpTopicVideo.firstChannelUrlField"), QStringLiteral("https://b23.tv/dup"));
    renderWithDialogs(QStringLiteral("admin_help_topic_editor_new"));
    QTest::mouseClick(visible<QAbstractButton>(QStringLiteral("admin.helpTopicVideo.saveButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return calls("adminHelpTopicVideo", "createHelpTopic") == 1; }, 20000));
    ASSERT_TRUE(idle());
    // The server's own words reach the state, and the failure is told by the banner alone, without
    // a toast.
    EXPECT_EQ(state().error, QStringLiteral("帮助主题标识已存在"));
    EXPECT_TRUE(visible(QStringLiteral("admin-help-topic-error-banner")));
    EXPECT_TRUE(toastTitles().isEmpty());
    account_pages_testing::render(*scope, QStringLiteral("admin_help_topics_banner"));

    click(QStringLiteral("admin.helpTopicVideo.addButton"));
    dialog = editor();
    ASSERT_TRUE(dialog);
    // The fields are read from the new dialog; the earlier pointer belongs to the first opening
    // and is not used again.
    EXPECT_EQ(visible<platform::ui::TextField>(QStringLiteral("admin.helpTopicVideo.topicKeyField"))->text(),
              QStringLiteral("home.invite_code"));
    EXPECT_EQ(visible<platform::ui::TextField>(QStringLiteral("admin.helpTopicVideo.firstChannelUrlField"))->text(),
              QStringLiteral("https://b23.tv/dup"));
    // Only the key is changed. The title and the link are the ones kept from the failed try, and
    // the create goes through with them.
    type(QStringLiteral("admin.helpTopicVideo.topicKeyField"), QStringLiteral("home.new_topic"));
    QTest::mouseClick(visible<QAbstractButton>(QStringLiteral("admin.helpTopicVideo.saveButton")), Qt::LeftButton);
    // The count runs over the whole test, so the refused create is the first call and this is the
    // second.
    ASSERT_TRUE(waitUntil([&] { return calls("adminHelpTopicVideo", "createHelpTopic") == 2; }, 20000));
    ASSERT_TRUE(idle());
    EXPECT_FALSE(state().error);
    EXPECT_TRUE(shows(QStringLiteral("admin-help-topic-card-home.new_topic")));

    // Saved: the next opening starts empty again.
    click(QStringLiteral("admin.helpTopicVideo.addButton"));
    dialog = editor();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(visible<platform::ui::TextField>(QStringLiteral("admin.helpTopicVideo.topicKeyField"))->text().isEmpty());
}

TEST_F(HelpTopicPageTest, TheListLoadsBehindItsSkeletonAndAFailedLoadShowsTheBanner) {
    // Keeping the reply instead of calling it leaves the request unanswered, so the page stays in
    // its loading state for as long as the test needs.
    std::vector<testing_support::TestServer::Reply> held;
    // The first load is held; any later one fails at once.
    server.onDeferred(QStringLiteral("adminHelpTopicVideo"), QStringLiteral("listHelpTopics"),
                      [&held](const testing_support::RecordedRequest&, testing_support::TestServer::Reply reply) {
                          if (held.empty())
                              held.push_back(std::move(reply));
                          else
                              reply(testing_support::Response::empty(500));
                      });
    // openPage() is not used here because it waits for a card, and no card appears while the list
    // is held.
    showInShell(new admin::AdminHelpTopicVideoPage(*container));
    ASSERT_TRUE(waitUntil([&] { return held.size() == 1; }, 20000));
    EXPECT_TRUE(state().loading);
    EXPECT_FALSE(card("home.user_type"));
    account_pages_testing::render(*scope, QStringLiteral("admin_help_topics_skeleton"));
    // If the page asks again after this failure, the handler refuses at once, so the loading ends
    // either way.
    held[0](testing_support::Response::empty(500));
    ASSERT_TRUE(waitUntil([&] { return !state().loading; }, 20000));
    EXPECT_TRUE(state().error);
    EXPECT_TRUE(visible(QStringLiteral("admin-help-topic-error-banner")));
}

// The editor sends nothing while a field is wrong, and says which; with every
// channel removed it says that the topic offers none.
TEST_F(HelpTopicPageTest, TheEditorShowsItsErrorAndItsEmptyChannelList) {
    openPage();
    ASSERT_TRUE(idle());
    click(QStringLiteral("admin.helpTopicVideo.addButton"));
    auto* dialog = editor();
    ASSERT_TRUE(dialog);
    // The space and the Chinese characters both break the key's format, so the save click must end
    // in the editor's error.
    type(QStringLiteral("admin.helpTopicVideo.topicKeyField"), QStringLiteral("带空格 的标识"));
    type(QStringLiteral("admin.helpTopicVideo.titleField"), QStringLiteral("新主题"));
    QTest::mouseClick(visible<QAbstractButton>(QStringLiteral("admin.helpTopicVideo.saveButton")), Qt::LeftButton);
    ASSERT_TRUE(shows(QStringLiteral("admin.helpTopicVideo.editorError")));
    EXPECT_FALSE(visible<QLabel>(QStringLiteral("admin.helpTopicVideo.editorError"))->text().isEmpty());
    renderWithDialogs(QStringLiteral("admin_help_topic_editor_error"));
    EXPECT_FALSE(visible(QStringLiteral("admin.helpTopicVideo.noChannelNote")));
    // Each turn looks up a visible remove button afresh, since the click changes the list. Events
    // are processed in between so that posted updates are done before the next search; the loop
    // ends when no button is left.
    while (auto* remove = visible<QAbstractButton>(QStringLiteral("help-link-remove"))) {
        QTest::mouseClick(remove, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(dialog->drafts().empty());
    ASSERT_TRUE(shows(QStringLiteral("admin.helpTopicVideo.noChannelNote")));
    renderWithDialogs(QStringLiteral("admin_help_topic_editor_no_channels"));
    // Checked at the end so that it covers the save click and all the removals.
    EXPECT_EQ(calls("adminHelpTopicVideo", "createHelpTopic"), 0u);
}

// Goes through both answers to the confirmation, and then through the restore, which asks as well.
TEST_F(HelpTopicPageTest, DeleteAsksFirstAndADeletedTopicCanBeRestored) {
    auto* page = openPage();
    ASSERT_TRUE(idle());
    QTest::mouseClick(cardButton("home.user_type", "admin-help-topic-delete"), Qt::LeftButton);
    ASSERT_TRUE(shows(QStringLiteral("admin-help-topic-confirm")));
    renderWithDialogs(QStringLiteral("admin_help_topics_confirm_delete"));
    answerDialog(QStringLiteral("取消"));
    ASSERT_TRUE(waitUntil([&] { return !visible(QStringLiteral("admin-help-topic-confirm")); }));
    // By now the dialog has closed, so a delete sent in spite of the cancel would have had its
    // chance to be counted.
    EXPECT_EQ(calls("adminHelpTopicVideo", "deleteHelpTopic"), 0u);
    // The press is inert until the dialog has gone.
    ASSERT_TRUE(waitUntil([&] { return !page->isConfirming(); }));

    QTest::mouseClick(cardButton("home.user_type", "admin-help-topic-delete"), Qt::LeftButton);
    answerDialog(QStringLiteral("删除"));
    ASSERT_TRUE(waitUntil([&] { return calls("adminHelpTopicVideo", "deleteHelpTopic") == 1; }, 20000));
    ASSERT_TRUE(waitUntil([&] { return !visible(QStringLiteral("admin-help-topic-confirm")); }));
    ASSERT_TRUE(idle());
    EXPECT_TRUE(toastTitles().contains(QStringLiteral("帮助主题已删除")));
    EXPECT_FALSE(card("home.user_type"));
    // The topic is gone for the user side as well, not just from the operators' list.
    EXPECT_TRUE(publicTopic(QStringLiteral("home.user_type")).is_null());

    click(QStringLiteral("admin.helpTopicVideo.includeDeletedSwitch"));
    ASSERT_TRUE(shows(QStringLiteral("admin-help-topic-card-home.user_type")));
    ASSERT_TRUE(idle());
    // Looks at the last list request, because the earlier ones were sent with the switch off.
    EXPECT_TRUE(server.requestsTo(QStringLiteral("adminHelpTopicVideo"), QStringLiteral("listHelpTopics")).back().args["includeDeleted"]);
    // A deleted topic can be restored but not edited.
    EXPECT_FALSE(cardButton("home.user_type", "admin-help-topic-edit")->isEnabled());
    account_pages_testing::render(*scope, QStringLiteral("admin_help_topics_deleted_shown"));
    QTest::mouseClick(cardButton("home.user_type", "admin.helpTopicVideo.restoreButton"), Qt::LeftButton);
    answerDialog(QStringLiteral("恢复"));
    ASSERT_TRUE(waitUntil([&] { return calls("adminHelpTopicVideo", "restoreHelpTopic") == 1; }, 20000));
    ASSERT_TRUE(idle());
    // The link deleted with the topic is back; the disabled one stays hidden.
    EXPECT_EQ(publicTopic(QStringLiteral("home.user_type"))["links"].size(), 1u);
}

TEST_F(HelpTopicPageTest, TheStoreKeepsEditsAcrossARestartAndANonOperatorIsRefused) {
    openPage();
    ASSERT_TRUE(idle());
    // Taken as JSON so that the second model can be filled from stored data alone; addTopic is
    // never called on it, and the title it returns must have come from here.
    const auto kept = topics->storedJson();
    testing_support::HelpTopicModel restarted(model);
    restarted.restoreStored(kept);
    restarted.setOperators(*admins);
    restarted.install(server);
    EXPECT_EQ(publicTopic(QStringLiteral("home.user_type"))["title"], "作者与读者的区别");

    // Both models were given this same operator list, so the removal applies to the next request
    // while the page is still open and signed in.
    admins->removeOperator(console_testing::kOperatorAuth);
    click(QStringLiteral("admin.helpTopicVideo.refreshButton"));
    // The refusal closes the console.
    EXPECT_TRUE(shows(QStringLiteral("admin-no-permission")));
}

}  // namespace
