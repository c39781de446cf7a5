// A local stand-in for the server: the same loopback server the tests use,
// answering with seeded development data.
#include "platform/json/json.h"
#include "support/server/admin_model.h"
#include "support/server/ai_debug_model.h"
#include "support/server/ai_draft_model.h"
#include "support/server/balance_credit_model.h"
#include "support/server/demo_seed_model.h"
#include "support/server/growth_model.h"
#include "support/server/json_file_store.h"
#include "support/server/access_model.h"
#include "support/server/access_review_calls.h"
#include "support/server/analytics_model.h"
#include "support/server/product_preview_calls.h"
#include "support/server/product_search_calls.h"
#include "support/server/account_model.h"
#include "support/server/balance_ledger.h"
#include "support/server/help_topic_model.h"
#include "support/server/invite_model.h"
#include "support/server/access_request_model.h"
#include "support/server/learning_model.h"
#include "support/server/admin_spectrum_calls.h"
#include "support/server/crash_model.h"
#include "support/server/feedback_model.h"
#include "support/server/notification_model.h"
#include "support/server/object_store_model.h"
#include "support/server/node_edit_page_seed.h"
#include "support/server/stored_media_seed.h"
#include "support/server/pending_media_calls.h"
#include "support/server/draft_model.h"
#include "support/server/publishing_model.h"
#include "support/server/payment_model.h"
#include "support/server/recorded_request.h"
#include "support/server/scripted_response.h"
#include "support/server/sms_model.h"
#include "support/server/social_model.h"
#include "support/server/spectrum_cover_calls.h"
#include "support/server/spectrum_model.h"
#include "support/server/test_server.h"
#include "support/server/todo_type_model.h"
#include "support/server/user_guide_model.h"
#include "support/server/doc_import_model.h"
#include "analytics_seed.h"
#include "console_seed.h"
#include "guide_controls.h"
#include "balance_seed.h"
#include "help_video_clip.h"
#include "invite_seed.h"
#include "learning_seed.h"
#include "media_control_page.h"
#include "product_preview_seed.h"
#include "publishing_seed.h"
#include "library_seed.h"
#include "feedback_seed.h"
#include "social_seed.h"
#include "spectrum_seed.h"
#include "wechat_qr_model.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <vector>

namespace {

using platform::json::Json;
using testing_support::RecordedRequest;
using testing_support::Response;

constexpr char kReviewDemoConfirmPhrase[] = "CONFIRM_REVIEW_DEMO_SEEDING";
constexpr char kBalanceCreditConfirmPhrase[] = "APPLY_PRODUCTION_BALANCE_CREDIT";
constexpr char kOperatorAuthUserId[] = "3f2504e0-4f89-41d3-9a0c-0305e82c3388";

Json developmentConfig() {
    return Json{
        {"agreementVersion", "2026-09-04"},
        {"agreementText", "题谱用户协议（开发版）：本服务仅用于本地开发与测试。"},
        {"supportUrl", "https://support.example.com/"},
        {"privacyPolicyUrl", "https://support.example.com/privacy"},
        {"operatorRegisteredName", "途衡教育科技（开发版）"},
        {"productSiteUrl", "https://tuheng.example.com/"},
        {"reportContactEmail", "report-dev@support.example.com"},
        // The console's confirmations, as this server checks them, and the
        // seeded review account.
        {"reviewDemoDefaultPhone", "13800000066"},
        {"reviewDemoConfirmPhrase", kReviewDemoConfirmPhrase},
        {"balanceCreditConfirmPhrase", kBalanceCreditConfirmPhrase},
        // Allows every version from 0.1.0 on, so the gate of this build says allow.
        {"versionPolicy",
         {{"minSupportedVersion", "0.1.0"},
          {"platforms", {{"macos", {{"minSupportedVersion", "0.1.0"}, {"recommendedVersion", "0.1.0"}}}}}}},
    };
}

struct Seed {
    const char* phone;
    const char* password;  // nullptr: an account that never set one
    const char* token;
    const char* authUserId;
    const char* userId;
    const char* authorId;
    const char* viewerId;
    const char* userName;
    const char* email;  // nullptr: none on the profile
    const char* what;
};

// The accounts a newcomer can try, printed at start. A number not listed
// registers through the first password setup.
void seedAccounts(testing_support::AccountModel& accounts, testing_support::SmsModel& sms) {
    static constexpr Seed seeds[] = {
        {"13800000000", "Author-2026!", "dev-access-token", "3f2504e0-4f89-41d3-9a0c-0305e82c3301",
         "6ba7b810-9dad-41d1-80b4-00c04fd430c8", "6ba7b811-9dad-41d1-80b4-00c04fd430c8", nullptr,
         "作者小林", "author@example.com", "author with a password"},
        {"13800000001", "Reader-2026!", "dev-reader-token", "3f2504e0-4f89-41d3-9a0c-0305e82c3302",
         "6ba7b812-9dad-41d1-80b4-00c04fd430c8", nullptr, "6ba7b813-9dad-41d1-80b4-00c04fd430c8",
         "读者小周", nullptr, "reader only"},
        {"13800000002", nullptr, "dev-nopass-token", "3f2504e0-4f89-41d3-9a0c-0305e82c3303",
         "6ba7b814-9dad-41d1-80b4-00c04fd430c8", nullptr, "6ba7b815-9dad-41d1-80b4-00c04fd430c8",
         "未设密码的用户", nullptr, "account without a password (SMS sign-in leads to the password setup)"},
        {"13800000003", "Bound-2026!", "dev-bound-token", "3f2504e0-4f89-41d3-9a0c-0305e82c3304",
         "6ba7b816-9dad-41d1-80b4-00c04fd430c8", nullptr, "6ba7b817-9dad-41d1-80b4-00c04fd430c8",
         "旧账号甲", nullptr, "bound to another account: binding it offers 绑定并登录"},
        {"13800000004", "Locked-2026!", "dev-locked-token", "3f2504e0-4f89-41d3-9a0c-0305e82c3305",
         "6ba7b818-9dad-41d1-80b4-00c04fd430c8", nullptr, "6ba7b819-9dad-41d1-80b4-00c04fd430c8",
         "旧账号乙", nullptr, "bound to another account, 绑定并登录 disabled (policyRejected)"},
        {"13800000005", "Zhou-2026!", "dev-author2-token", "3f2504e0-4f89-41d3-9a0c-0305e82c3306",
         "6ba7b81a-9dad-41d1-80b4-00c04fd430c8", "6ba7b81b-9dad-41d1-80b4-00c04fd430c8", nullptr,
         "周老师", nullptr, "second author (balance 0, monthly free use spent)"},
        {"13800000006", "Wu-2026!", "dev-reader6-token", "3f2504e0-4f89-41d3-9a0c-0305e82c3307",
         "6ba7b81c-9dad-41d1-80b4-00c04fd430c8", nullptr, "6ba7b81d-9dad-41d1-80b4-00c04fd430c8",
         "读者小吴", nullptr, "reader who asked the author to be friends"},
        {"13800000007", "Chen-2026!", "dev-plain-token", "3f2504e0-4f89-41d3-9a0c-0305e82c3308",
         "6ba7b81e-9dad-41d1-80b4-00c04fd430c8", nullptr, nullptr,
         "普通用户小陈", nullptr, "user with neither role, a contact of the author"},
        {"13800000066", "Review-2026!", "dev-review-token", "3f2504e0-4f89-41d3-9a0c-0305e82c3366",
         "6ba7b810-9dad-41d1-80b4-00c04fd43066", "6ba7b811-9dad-41d1-80b4-00c04fd43066", nullptr,
         "审核账号", nullptr, "review account: the console seeds demos into it"},
        {"13800000088", "Operator-2026!", "dev-operator-token", "3f2504e0-4f89-41d3-9a0c-0305e82c3388",
         "6ba7b810-9dad-41d1-80b4-00c04fd43088", nullptr, "6ba7b811-9dad-41d1-80b4-00c04fd43088",
         "运营管理员", nullptr, "operator (a reader too): opens the operators' console"},
        {"13800001001", "Reader-1001!", "dev-reader1001-token", "3f2504e0-4f89-41d3-9a0c-0305e8c01001",
         "6ba7b820-9dad-41d1-80b4-00c04fd41001", nullptr, "6ba7b821-9dad-41d1-80b4-00c04fd41001",
         "读者1001", nullptr, "generated reader, a contact of the author"},
    };
    std::printf("seeded accounts (sign in by SMS; the code is printed below when asked for):\n");
    for (const auto& seed : seeds) {
        const auto optional = [](const char* text) {
            return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
        };
        auto& account = sms.addAccount(QString::fromUtf8(seed.phone), optional(seed.password),
                                       QString::fromUtf8(seed.token), QString::fromUtf8(seed.authUserId));
        auto* user = accounts.userOfToken(account.accessToken);
        user->userId = optional(seed.userId);
        user->authorId = optional(seed.authorId);
        user->viewerId = optional(seed.viewerId);
        user->userName = optional(seed.userName);
        user->email = optional(seed.email);
        if (QString::fromUtf8(seed.phone) == QStringLiteral("13800000004")) {
            account.bindAndLoginEnabled = false;
            account.bindAndLoginDisabledReason = QStringLiteral("policyRejected");
        }
        std::printf("  %s  %s (%s)%s%s\n", seed.phone, seed.what, seed.userName, seed.password ? ", password " : "",
                    seed.password ? seed.password : "");
    }
    std::printf("  any other number registers as a new account\n");
    std::printf("WeChat sign-in opens a page of this server with \"确认登录\" and \"让二维码过期\"\n");
    std::fflush(stdout);
}

// The help topics the account pages ask for. Their videos are served here,
// so the help dialog plays one without reaching the internet; the full
// tutorial offers its channel list, which opens a page of this server.
void seedHelpTopics(testing_support::HelpTopicModel& topics, testing_support::TestServer& server) {
    using Topic = testing_support::HelpTopicModel::Topic;
    using Link = testing_support::HelpTopicModel::Link;
    const QString base = server.url().toString();
    struct Clip {
        const char* path;
        QColor from;
        QColor to;
    };
    const Clip clips[] = {{"dev-media/help/user_type.mp4", QColor(0x4C, 0x6F, 0xFF), QColor(0xE8, 0x4A, 0x7A)},
                          {"dev-media/help/invite_code.mp4", QColor(0x2E, 0xB8, 0x72), QColor(0xF5, 0xA6, 0x23)}};
    std::vector<QString> served;
    for (const auto& clip : clips) {
        const QByteArray video = makeHelpVideoClip(clip.from, clip.to);
        if (video.isEmpty()) {
            std::printf("help video %s could not be encoded; its topic offers no video\n", clip.path);
            served.emplace_back();
            continue;
        }
        server.on(QString::fromLatin1(clip.path), QString(), Response::raw(video, 200, QByteArrayLiteral("video/mp4")));
        served.push_back(base + QString::fromLatin1(clip.path));
    }
    const auto videoLinks = [](const QString& url) {
        return url.isEmpty() ? std::vector<Link>{}
                             : std::vector<Link>{{.channel = QStringLiteral("browser"),
                                                  .label = QStringLiteral("观看说明视频"),
                                                  .url = url}};
    };
    topics.addTopic(QStringLiteral("home.user_type"),
                    Topic{.title = QStringLiteral("作者与读者的区别"),
                          .description = QStringLiteral("一分钟看懂作者与读者（开发版示例视频）"),
                          .links = videoLinks(served[0])});
    topics.addTopic(QStringLiteral("home.invite_code"),
                    Topic{.title = QStringLiteral("如何获得邀请码"),
                          .description = QStringLiteral("邀请码从哪里来（开发版示例视频）"),
                          .links = videoLinks(served[1])});
    server.on(QStringLiteral("dev-media/help/linear_relation.html"), QString(),
              Response::raw(QStringLiteral("<!doctype html><meta charset=\"utf-8\"><title>线性关系完整教程</title>"
                                           "<h2>线性关系完整教程（开发版）</h2><p>真实环境中这里是视频网站上的完整教程。</p>")
                                .toUtf8(),
                            200, QByteArrayLiteral("text/html; charset=utf-8")));
    topics.addTopic(QStringLiteral("author.tutorial.linear_relation_full"),
                    Topic{.title = QStringLiteral("线性关系完整教程"),
                          .description = QStringLiteral("完整版教程在视频网站上观看"),
                          .links = {{.channel = QStringLiteral("browser"),
                                     .label = QStringLiteral("在浏览器中观看"),
                                     .url = base + QStringLiteral("dev-media/help/linear_relation.html")}}});
    // The help of the 途衡 editor's clue row and of its stem clue extraction.
    topics.addTopic(QStringLiteral("node_editor.proposition_toolbar"),
                    Topic{.title = QStringLiteral("为什么要使用线索？"),
                          .description = QStringLiteral("线索如何插入正文并在途衡中追溯（开发版示例视频）"),
                          .links = videoLinks(served[0])});
    topics.addTopic(QStringLiteral("solution_flow.stem_proposition"),
                    Topic{.title = QStringLiteral("什么是题干线索整理？"),
                          .description = QStringLiteral("从题干中提取线索（开发版示例视频）"),
                          .links = videoLinks(served[1])});
    // Every other help card of the editor, the library and the social page,
    // so that none of them opens without its topic.
    const std::pair<const char*, Topic> editorTopics[] = {
        {"mindmap.publish", {.title = QStringLiteral("发布题谱做什么？"),
                             .description = QStringLiteral("发布、审核与上架的流程（开发版示例视频）")}},
        {"mindmap.save_and_sync", {.title = QStringLiteral("保存与同步说明"),
                                   .description = QStringLiteral("本地保存与云端同步的区别（开发版示例视频）")}},
        {"mindmap.paste_board", {.title = QStringLiteral("什么是暂存库？"),
                                 .description = QStringLiteral("暂存、引用与复制节点（开发版示例视频）")}},
        {"mindmap.recycle_bin", {.title = QStringLiteral("垃圾箱说明"),
                                 .description = QStringLiteral("删除的分支如何恢复（开发版示例视频）")}},
        {"mindmap.recycle_bin.permanent_delete",
         {.title = QStringLiteral("永久删除说明"), .description = QStringLiteral("永久删除后无法找回（开发版示例视频）")}},
        {"node_editor.directory_editor", {.title = QStringLiteral("如何编辑目录节点？"),
                                          .description = QStringLiteral("目录的导学引导语（开发版示例视频）")}},
        {"node_editor.section_editor", {.title = QStringLiteral("如何编辑精讲节点？"),
                                        .description = QStringLiteral("精讲内容与子节点（开发版示例视频）")}},
        {"node_editor.problem_editor", {.title = QStringLiteral("如何编辑题目节点？"),
                                        .description = QStringLiteral("题干、答案与途衡（开发版示例视频）")}},
        {"solution_flow.child_nodes", {.title = QStringLiteral("途衡中的子节点"),
                                       .description = QStringLiteral("子题与环节的关系（开发版示例视频）")}},
        {"author.spectrum.create_dialog", {.title = QStringLiteral("如何新建题谱？"),
                                           .description = QStringLiteral("名称、简介与封面（开发版示例视频）")}},
        {"social.invite_code", {.title = QStringLiteral("邀请码说明"),
                                .description = QStringLiteral("邀请同行与返利（开发版示例视频）")}},
    };
    QStringList keys = {QStringLiteral("home.user_type"), QStringLiteral("home.invite_code"),
                        QStringLiteral("author.tutorial.linear_relation_full"),
                        QStringLiteral("node_editor.proposition_toolbar"), QStringLiteral("solution_flow.stem_proposition")};
    for (const auto& [key, topic] : editorTopics) {
        auto withVideo = topic;
        withVideo.links = videoLinks(served[0]);
        topics.addTopic(QString::fromLatin1(key), withVideo);
        keys.push_back(QString::fromLatin1(key));
    }
    std::printf("help topics: %s\n", qUtf8Printable(keys.join(QStringLiteral(", "))));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // A GUI application without a window: the images it serves are painted.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication application(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Keeps the spectra in <folder>/spectra.sqlite (in memory without it)."),
                                     QStringLiteral("folder"));
    const QCommandLineOption reset(QStringLiteral("reset"), QStringLiteral("Starts the data folder over from the seed."));
    // For the kill test: the sync's answer leaves this long after the store
    // committed it, so that a kill can fall between the two.
    const QCommandLineOption syncAnswerDelay(QStringLiteral("sync-answer-delay"),
                                             QStringLiteral("Sends node.sync's answer <ms> after it is stored."),
                                             QStringLiteral("ms"));
    const QCommandLineOption orderTimeout(QStringLiteral("order-timeout"),
                                          QStringLiteral("Closes a recharge order left unpaid for <minutes> (30)."),
                                          QStringLiteral("minutes"), QStringLiteral("30"));
    // A restart on the same address lets a running client reconnect to it.
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Listens on <port> (a free one without it)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    // Declared, or the parser refuses the hand test's option below.
    const QCommandLineOption endlessBody(QStringLiteral("endless-body"),
                                         QStringLiteral("Answers <endpoint>.<method> with a body that never ends."),
                                         QStringLiteral("call"));
    options.addOption(orderTimeout);
    options.addOption(endlessBody);
    options.addOption(port);
    options.addOption(dataDir);
    options.addOption(reset);
    options.addOption(syncAnswerDelay);
    options.process(application);
    testing_support::TestServer server;
    if (!server.listen(quint16(options.value(port).toUInt()))) {
        std::fprintf(stderr, "devserver: cannot bind the loopback port\n");
        return 1;
    }
    server.on(QStringLiteral("app/assets/assets/config.json"), QString(),
              Response::raw(platform::json::encodeBytes(developmentConfig()), 200,
                            QByteArrayLiteral("application/json; charset=utf-8")));
    // The sign-in side. Every SMS code is printed here, so a newcomer reads
    // it off this console.
    testing_support::AccountModel accounts;
    testing_support::SmsModel sms(accounts);
    sms.setConsole([](const QString& line) {
        std::printf("%s\n", qUtf8Printable(line));
        std::fflush(stdout);
    });
    sms.setSamePasswordBanner(testing_support::SmsModel::banner(
        true, QStringLiteral("提示"), QStringLiteral("新密码不能与旧密码相同，请换一个新密码。")));
    seedAccounts(accounts, sms);
    seedGeneratedReaders(accounts, sms);
    accounts.install(server);
    sms.install(server);
    // A client started again stays signed in. With a data folder its
    // sessions also outlive a restart of the stand-in (its event streams
    // come back by their reconnection rule); without one a restart signs
    // it out cleanly.
    sms.installTokenRefresh(server);
    if (options.isSet(dataDir)) {
        const QString sessions = QDir(options.value(dataDir)).filePath(QStringLiteral("sessions.json"));
        if (options.isSet(reset)) QFile::remove(sessions);
        sms.keepSessionsIn(sessions);
    }
    WechatQrModel wechat(sms);
    wechat.install(server);
    testing_support::HelpTopicModel helpTopics(accounts);
    seedHelpTopics(helpTopics, server);
    helpTopics.install(server);
    // The seeded author's own to-do types.
    testing_support::TodoTypeModel todoTypes(accounts);
    todoTypes.add(QStringLiteral("6ba7b811-9dad-41d1-80b4-00c04fd430c8"), QStringLiteral("排版优化"), QStringLiteral("note"), QStringLiteral("#F59E0B"));
    todoTypes.add(QStringLiteral("6ba7b811-9dad-41d1-80b4-00c04fd430c8"), QStringLiteral("核对图片"), QStringLiteral("warning"), QStringLiteral("#F43F5E"));
    todoTypes.install(server);
    // For trying the client against a hostile server by hand:
    // --endless-body <endpoint>.<method> answers that call with a body that
    // never ends (the client must stop it at its cap).
    if (options.isSet(endlessBody)) {
        const QString call = options.value(endlessBody);
        const auto split = call.lastIndexOf(u'.');
        server.on(call.left(split), call.mid(split + 1), Response::endless(QByteArray(256 * 1024, ' ')));
        std::printf("%s answers with an endless body\n", qUtf8Printable(call));
    }
    testing_support::SpectrumModel::Options spectrumOptions;
    if (options.isSet(dataDir)) {
        const QString folder = options.value(dataDir);
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "devserver: cannot create the data folder %s\n", qUtf8Printable(folder));
            return 1;
        }
        spectrumOptions.databasePath = QDir(folder).filePath(QStringLiteral("spectra.sqlite"));
        std::printf("spectra kept in %s\n", qUtf8Printable(spectrumOptions.databasePath));
    }
    spectrumOptions.syncAnswerDelay = std::chrono::milliseconds(options.value(syncAnswerDelay).toInt());
    // Balances, movements and orders beside the spectra, so that a restart
    // loses no credit and credits nothing twice.
    testing_support::BalanceLedger::Options ledgerOptions;
    testing_support::PaymentModel::Options paymentOptions;
    if (options.isSet(dataDir)) {
        const QDir folder(options.value(dataDir));
        ledgerOptions.filePath = folder.filePath(QStringLiteral("balance.json"));
        paymentOptions.filePath = folder.filePath(QStringLiteral("payments.json"));
        if (options.isSet(reset)) {
            QFile::remove(ledgerOptions.filePath);
            QFile::remove(paymentOptions.filePath);
        }
    }
    testing_support::BalanceLedger ledger(accounts, ledgerOptions);
    spectrumOptions.ledger = &ledger;
    testing_support::SpectrumModel spectra(accounts, spectrumOptions);
    spectra.install(server);
    seedSpectra(spectra, server, options.isSet(reset));
    // First-visit guides, per user, beside the spectra; the links are for
    // trying the guides by hand.
    QString guidesPath;
    if (options.isSet(dataDir)) {
        guidesPath = QDir(options.value(dataDir)).filePath(QStringLiteral("user_guides.json"));
        if (options.isSet(reset)) QFile::remove(guidesPath);
    }
    testing_support::UserGuideModel guides(accounts, guidesPath);
    guides.install(server);
    installGuideControls(guides, server);
    // The Word import preview converts the document in process.
    testing_support::DocImportModel docImports;
    docImports.install(server);
    seedBalances(ledger, spectra);
    paymentOptions.orderTimeout = std::chrono::minutes(std::max(1, options.value(orderTimeout).toInt()));
    paymentOptions.console = [](const QString& line) {
        std::printf("%s\n", qUtf8Printable(line));
        std::fflush(stdout);
    };
    testing_support::PaymentModel payments(accounts, ledger, paymentOptions);
    payments.install(server);
    std::printf("recharge orders are paid on %sdev-pay/\n", qUtf8Printable(server.url().toString()));
    // Invite codes and their rebates, which a bound user's recharge earns
    // the inviter through the ledger.
    testing_support::InviteModel::Options inviteOptions;
    if (options.isSet(dataDir)) {
        inviteOptions.filePath = QDir(options.value(dataDir)).filePath(QStringLiteral("invites.json"));
        if (options.isSet(reset)) QFile::remove(inviteOptions.filePath);
    }
    testing_support::InviteModel invites(accounts, ledger, inviteOptions);
    invites.install(server);
    seedInvites(invites);
    testing_support::LearningModel::Options learningOptions;
    if (options.isSet(dataDir)) {
        learningOptions.databasePath = QDir(options.value(dataDir)).filePath(QStringLiteral("learning.sqlite"));
        if (options.isSet(reset)) QFile::remove(learningOptions.databasePath);
    }
    testing_support::LearningModel learning(accounts, learningOptions);
    learning.install(server);
    seedLearning(learning, server);
    // The social side, one JSON file per model in the data folder.
    const auto socialFile = [&](const char* name) {
        if (!options.isSet(dataDir)) return QString();
        const QString path = QDir(options.value(dataDir)).filePath(QString::fromLatin1(name));
        if (options.isSet(reset)) QFile::remove(path);
        return path;
    };
    testing_support::NotificationModel notifications(accounts, socialFile("notifications.json"));
    testing_support::SocialModel social(accounts, notifications, socialFile("social.json"));
    testing_support::AccessRequestModel accessRequests(accounts, social, notifications, socialFile("access_requests.json"));
    notifications.install(server);
    social.install(server);
    accessRequests.install(server);
    seedSocial(social, notifications, accessRequests, server);
    // The authors' analytics, over the readers' accesses and the requests.
    seedReaderActivity(learning);
    testing_support::AnalyticsModel analytics(accounts, spectra, learning, accessRequests);
    analytics.install(server);
    markAnomalousReader(analytics);
    // The author's answers to access requests, whose learning copies outlive a restart.
    testing_support::AccessReviewCalls reviews(accounts, spectra, learning, accessRequests, socialFile("access_grants.json"));
    reviews.install(server);
    reviews.restoreGrants();
    testing_support::ProductSearchCalls search(accounts, spectra, learning, accessRequests, reviews);
    search.install(server);
    // The author's seats, granted and cancelled ones kept across restarts.
    testing_support::AccessModel seats(accounts, spectra, learning, reviews, socialFile("seat_grants.json"));
    seats.install(server);
    // The authors' node previews of their products and of their readers' copies.
    testing_support::ProductPreviewCalls previews(accounts, spectra, learning);
    previews.install(server);
    seedProductPreviews(previews, spectra);
    // The feedback and report desks; the support replies go out on the contact streams.
    testing_support::FeedbackModel feedback(accounts, socialFile("feedback.json"), &social);
    testing_support::UgcReportModel ugcReports(accounts, socialFile("ugc_reports.json"));
    feedback.install(server);
    ugcReports.install(server);
    // The operators' console answers the seeded operator only.
    testing_support::AdminModel admins(accounts);
    admins.addOperator(QString::fromLatin1(kOperatorAuthUserId));
    admins.install(server);
    // The console's own calls: help topics edited there are what users get
    // (kept with this server's own addresses relative), credits go through
    // the ledger once per grant, and the growth log grows with registrations.
    const testing_support::JsonFileStore helpTopicStore(socialFile("help_topics.json"));
    const QString serverBase = server.url().toString();
    if (const auto stored = helpTopicStore.load()) helpTopics.restoreStored(*stored, serverBase);
    helpTopics.onChange([&] { helpTopicStore.save(helpTopics.storedJson(serverBase)); });
    helpTopics.setOperators(admins);
    helpTopics.install(server);
    testing_support::BalanceCreditModel credits(
        accounts, admins, ledger,
        {.filePath = socialFile("balance_credits.json"),
         .confirmPhrase = QString::fromLatin1(kBalanceCreditConfirmPhrase),
         .isOperatorAccount = [](const QString& id) { return id == QString::fromLatin1(kOperatorAuthUserId); }});
    credits.install(server);
    // Demo fixtures into the operator's own account or, on its behalf, into
    // the review accounts; 13800000067 has none until a seed ensures it.
    testing_support::DemoSeedModel demoSeeds(
        accounts, spectra,
        {.filePath = socialFile("demo_seeds.json"),
         .confirmPhrase = QString::fromLatin1(kReviewDemoConfirmPhrase),
         .reviewPhones = {QStringLiteral("13800000066"), QStringLiteral("13800000067")},
         .isOperatorAccount = [](const QString& id) { return id == QString::fromLatin1(kOperatorAuthUserId); },
         .createAccount =
             [&](const QString& phone) {
                 // Ids made of the number, so a restart registers the same account.
                 const QString tail = QStringLiteral("0") + phone;
                 auto& account = sms.addAccount(phone, std::nullopt, QStringLiteral("dev-review-%1-token").arg(phone),
                                                QStringLiteral("3f2504e0-4f89-41d3-9a0c-") + tail);
                 auto* user = accounts.userOfToken(account.accessToken);
                 user->userId = QStringLiteral("6ba7b810-9dad-41d1-80b4-") + tail;
                 user->authorId = QStringLiteral("6ba7b811-9dad-41d1-80b4-") + tail;
                 user->userName = QStringLiteral("审核账号") + phone.right(4);
                 std::printf("review account %s registered by a demo seed\n", qUtf8Printable(phone));
                 std::fflush(stdout);
                 return account.authUserId;
             }});
    demoSeeds.install(server);
    // AI draft debugging: preview sessions, the operator's sandbox spectrum
    // (its id kept here) and prompt contexts over the spectra in edit.
    testing_support::AiDebugModel aiDebug(accounts, spectra, {.filePath = socialFile("ai_debug.json")});
    aiDebug.install(server);
    testing_support::GrowthModel growth(accounts, admins, {.filePath = socialFile("growth.json")});
    seedGrowth(growth, QDateTime::currentMSecsSinceEpoch());
    growth.readRechargesFrom(ledger);
    growth.install(server);
    seedFeedback(feedback, ugcReports);
    feedback.setReadsEveryCase([&admins](const RecordedRequest& request) { return admins.isOperator(request); });
    // The crash desk takes the crash reporter's uploads; three earlier
    // rounds from the author, the reader and the second author are seeded.
    testing_support::CrashModel crashes(accounts, feedback, socialFile("crashes.json"));
    crashes.install(server);
    crashes.seedIfEmpty({QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c8"),
                         QStringLiteral("6ba7b812-9dad-41d1-80b4-00c04fd430c8"),
                         QStringLiteral("6ba7b81a-9dad-41d1-80b4-00c04fd430c8")},
                        QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd43088"));
    // The export and lock tools over the spectra in edit.
    testing_support::AdminSpectrumCalls spectrumTools(accounts, spectra);
    spectrumTools.install(server);
    // The store's objects (uploaded covers above all) outlive a restart.
    testing_support::ObjectStoreModel::Options objectOptions;
    if (options.isSet(dataDir)) {
        objectOptions.folder = QDir(options.value(dataDir)).filePath(QStringLiteral("objects"));
        if (options.isSet(reset)) QDir(objectOptions.folder).removeRecursively();
    }
    testing_support::ObjectStoreModel objects(objectOptions);
    if (!objects.listen()) {
        std::fprintf(stderr, "devserver: cannot bind a loopback port for the object store\n");
        return 1;
    }
    testing_support::SpectrumCoverCalls covers(accounts, spectra, objects);
    covers.install(server);
    testing_support::PendingMediaCalls media(accounts, spectra, objects);
    media.install(server);
    installMediaControlPage(server, objects, media);
    // Media of the author's physics draft in the object store, their addresses expired.
    testing_support::seedStoredMedia(spectra, objects, 1001,
                                     makeHelpVideoClip(QColor(0x2E, 0x7D, 0x32), QColor(0xF9, 0xA8, 0x25)));
    testing_support::seedNodeEditPage(spectra, objects, 1001);
    // Publishing and its moderation over the spectra's store.
    testing_support::PublishingModel::Options publishingOptions{.filePath = socialFile("publishing.json"),
                                                                .objects = &objects,
                                                                .learning = &learning};
    testing_support::PublishingModel publishing(accounts, spectra, publishingOptions);
    publishing.install(server);
    seedPublishing(spectra, publishing);
    // After the published drafts, so that their covers are drawn too.
    seedLibrary(spectra, objects, server);
    // The author's drafts: add, fork a demo, basic information, cover and
    // merge.
    testing_support::DraftModel drafts(accounts, spectra);
    drafts.install(server);
    // AI drafts in the editor, charged through the ledger.
    testing_support::AiDraftModel aiDrafts(accounts, spectra);
    aiDrafts.install(server);
    // Every product is there now, the demo product included.
    seats.restoreSeats();
    std::printf("object store on %s\n", qUtf8Printable(objects.url().toString()));
    std::printf("listening on %s\n", qUtf8Printable(server.url().toString()));
    std::fflush(stdout);
    return QGuiApplication::exec();
}
