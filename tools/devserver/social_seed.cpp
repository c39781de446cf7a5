/*
 * Fills three models with sample data around one author and registers pages under "dev/social"
 * that set off further events by hand. Each model is checked on its own and filled only when it is
 * empty, so a start over kept data adds nothing to it. The routes are registered on each call,
 * whether or not anything was seeded. An action route changes or pushes through a model, then
 * answers with the control page and a note on the outcome. The handlers hold the social and access
 * models by reference, so both must live as long as the server may call them.
 */
#include "social_seed.h"

#include "support/server/access_request_model.h"
#include "support/server/notification_model.h"
#include "support/server/recorded_request.h"
#include "support/server/social_model.h"
#include "support/server/test_server.h"

#include <QDateTime>

#include <cstdio>

namespace {

using testing_support::NotificationModel;
using testing_support::Response;

// The user record ids of the seeded accounts (main.cpp).
const QString kAuthor = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c8");
const QString kReader = QStringLiteral("6ba7b812-9dad-41d1-80b4-00c04fd430c8");
const QString kSecondAuthor = QStringLiteral("6ba7b81a-9dad-41d1-80b4-00c04fd430c8");
const QString kSingleAccessReader = QStringLiteral("6ba7b81c-9dad-41d1-80b4-00c04fd430c8");
const QString kPlainUser = QStringLiteral("6ba7b81e-9dad-41d1-80b4-00c04fd430c8");
// Ends in 1001, the first of a numbered series; the contact loop in seedSocial() builds 1002 to
// 1060 on the same prefix.
const QString kGeneratedReader = QStringLiteral("6ba7b820-9dad-41d1-80b4-00c04fd41001");
const QString kBoundUser = QStringLiteral("6ba7b816-9dad-41d1-80b4-00c04fd430c8");
// The number and the name repeat those of the product seeded in spectrum_seed.cpp, so a change
// there must be made here too.
constexpr std::int64_t kProduct = 7001;
const QString kProductName = QStringLiteral("高中物理·力电热综合（已发布）");

// In milliseconds and 64 bits wide: the oldest notification lies 502 days back, which is
// 43,372,800,000 ms and past the range of a 32-bit int.
constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kDay = 24 * 60 * kMinute;

// One notification of each kind in turn, as the server words them.
NotificationModel::Notification notificationOfKind(int index, std::int64_t at) {
    NotificationModel::Notification n{.recipientId = kAuthor, .createdAtMs = at};
    // Six kinds over the 45 entries of seedNotifications(): indexes 0 to 7 stay unread there, so
    // each kind occurs unread at least once, and the first two occur twice.
    switch (index % 6) {
    case 0:
        n.type = QStringLiteral("friendRequest");
        n.title = QStringLiteral("新的好友请求");
        n.body = QStringLiteral("周老师：想和您交流物理题谱的编排");
        break;
    case 1:
        n.type = QStringLiteral("accessRequest");
        n.title = QStringLiteral("新的访问申请");
        n.body = QStringLiteral("读者1001 申请访问「") + kProductName + QStringLiteral("」");
        n.relatedProductId = kProduct;
        n.accessRequestStatus = QStringLiteral("pending");
        break;
    case 2:
        n.type = QStringLiteral("moderationResult");
        n.title = QStringLiteral("审核通过");
        n.body = QStringLiteral("题谱「") + kProductName + QStringLiteral("」已通过内容审核");
        n.relatedProductId = kProduct;
        n.moderationStatus = QStringLiteral("passed");
        break;
    case 3:
        n.type = QStringLiteral("becomeFriends");
        n.title = QStringLiteral("你们已成为好友");
        n.body = QStringLiteral("普通用户小陈 通过了你的好友请求");
        break;
    case 4:
        n.type = QStringLiteral("accessRequestReview");
        n.title = QStringLiteral("访问申请已通过");
        n.body = QStringLiteral("「周老师的物理题谱」");
        n.relatedProductId = 7002;
        n.accessRequestStatus = QStringLiteral("approved");
        break;
    // Remainder 5. The type is the same as in case 2, so a reader of the data must look at
    // moderationStatus to tell a rejection from a pass.
    default:
        n.type = QStringLiteral("moderationResult");
        n.title = QStringLiteral("审核未通过");
        n.body = QStringLiteral("题谱「") + kProductName + QStringLiteral("」内容审核未通过");
        n.relatedProductId = kProduct;
        n.moderationStatus = QStringLiteral("rejected");
        break;
    }
    return n;
}

// Collects the times first, newest to oldest, then makes one notification for each. The position
// in the list decides the kind and the read mark as well as the time, so the loops that fill it
// must keep their order.
void seedNotifications(NotificationModel& notifications) {
    const auto now = QDateTime::currentDateTime();
    const std::int64_t nowMs = now.toMSecsSinceEpoch();
    const std::int64_t midnight = QDateTime(now.date(), QTime(0, 0)).toMSecsSinceEpoch();
    // At 01:00 the entries of 0, 3 and 42 minutes ago keep their times, while those of 95, 200 and
    // 400 minutes are raised to midnight so that they still count as today. The extra 1000 ms puts
    // the newest one a second in the past.
    std::vector<std::int64_t> times;
    // Today: minutes and hours ago (never before midnight).
    for (const std::int64_t minutes : {0, 3, 42, 95, 200, 400})
        times.push_back(std::max(midnight, nowMs - minutes * kMinute - 1000));
    // Yesterday, through the day.
    for (int hour : {22, 18, 14, 10, 8, 7}) times.push_back(midnight - kDay + hour * 60 * kMinute);
    // Earlier this year and last year.
    for (int i = 0; i < 20; ++i) times.push_back(midnight - (2 + i * 3) * kDay + 9 * 60 * kMinute);
    // These run from 370 to 502 days back. 370 is more than a leap year's 366 days, so they fall
    // in an earlier calendar year whatever today's date is.
    for (int i = 0; i < 13; ++i) times.push_back(midnight - (370 + i * 11) * kDay + 15 * 60 * kMinute);
    for (std::size_t i = 0; i < times.size(); ++i) {
        auto n = notificationOfKind(static_cast<int>(i), times[i]);
        // Leaves the first eight unread: the six of today and yesterday's at 22 and 18 o'clock.
        n.read = i >= 8;
        notifications.add(std::move(n));
    }
}

Response controlPage(const QString& note) {
    // Both places are filled by one arg() call, so a percent sign in the path is not taken for a
    // place to fill.
    const auto link = [](const char* path, const char* text) {
        return QStringLiteral("<p><a href=\"/dev/social/%1\">%2</a></p>").arg(QString::fromLatin1(path), QString::fromUtf8(text));
    };
    QString html = QStringLiteral("<!doctype html><meta charset=\"utf-8\"><title>社交控制台（开发版）</title>"
                                  "<h2>社交控制台（开发版）：作者 13800000000</h2>");
    // The note may carry the social model's refusal text, hence the escaping. An empty note, as on
    // a plain visit, leaves the paragraph out.
    if (!note.isEmpty()) html += QStringLiteral("<p><b>%1</b></p>").arg(note.toHtmlEscaped());
    html += link("reader-friend-request", "以读者身份发送好友请求") + link("reader-access-request", "以读者身份申请访问") +
            link("moderation-passed", "推送审核通过") + link("moderation-rejected", "推送审核未通过") +
            link("drop-streams", "断开联系人事件流");
    return Response::raw(html.toUtf8(), 200, QByteArrayLiteral("text/html; charset=utf-8"));
}

}  // namespace

void seedSocial(testing_support::SocialModel& social, testing_support::NotificationModel& notifications,
                testing_support::AccessRequestModel& access, testing_support::TestServer& server) {
    if (social.isEmpty()) {
        const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
        social.addContact(kAuthor, kGeneratedReader);
        social.addContact(kAuthor, kPlainUser);
        social.addContact(kAuthor, kSecondAuthor);
        // The generated readers 13800001002 … 13800001060 are the author's contacts too.
        for (int number = 1002; number <= 1060; ++number)
            social.addContact(kAuthor, QStringLiteral("6ba7b820-9dad-41d1-80b4-00c04fd4%1").arg(number));
        // Accepted, to agree with the second author being made a contact above. The three requests
        // that follow leave the flag unset, and their two sides are not made contacts here.
        social.addFriendRequest({.fromUserId = kSecondAuthor, .toUserId = kAuthor,
                                 .message = QStringLiteral("周老师：想和您交流物理题谱的编排"), .accepted = true,
                                 .foundMs = now - 20 * kDay});
        social.addFriendRequest({.fromUserId = kSingleAccessReader, .toUserId = kAuthor,
                                 .message = QStringLiteral("老师您好，我在学习您的力学题谱，想加个好友方便请教问题，谢谢！"),
                                 .foundMs = now - 2 * kDay});
        social.addFriendRequest({.fromUserId = kAuthor, .toUserId = kBoundUser,
                                 .message = QStringLiteral("你好，我是作者小林"), .foundMs = now - 5 * kDay});
        social.addFriendRequest({.fromUserId = kSecondAuthor, .toUserId = kReader,
                                 .message = QStringLiteral("欢迎来学习我的物理题谱"), .foundMs = now - kDay});
    }
    if (notifications.isEmpty()) seedNotifications(notifications);
    if (access.isEmpty()) {
        access.add({.readerUserId = kGeneratedReader, .authorUserId = kAuthor, .spectrumProductId = kProduct,
                    .productName = kProductName, .message = QStringLiteral("想系统学习力电热综合")});
        // The review is dated a day after the request, to keep the two in order. The request
        // before this one gives neither a status nor times and takes the model's defaults.
        access.add({.readerUserId = kSingleAccessReader, .authorUserId = kAuthor, .spectrumProductId = kProduct,
                    .productName = kProductName, .status = QStringLiteral("rejected"),
                    .requestedMs = QDateTime::currentMSecsSinceEpoch() - 9 * kDay,
                    .reviewedMs = QDateTime::currentMSecsSinceEpoch() - 8 * kDay});
    }

    using testing_support::RecordedRequest;
    server.on(QStringLiteral("dev/social"), QString(), [](const RecordedRequest&) { return controlPage({}); });
    // The result is set only on a refusal and then holds the reason, which the page shows. The
    // link is a plain GET, so reloading the answer sends the request again.
    server.on(QStringLiteral("dev/social/reader-friend-request"), QString(), [&social](const RecordedRequest&) {
        const auto refused = social.sendFriendRequest(kReader, kAuthor, QStringLiteral("你好，我是读者小周"));
        return controlPage(refused ? QStringLiteral("未发送：") + *refused : QStringLiteral("已以读者身份发送好友请求"));
    });
    server.on(QStringLiteral("dev/social/reader-access-request"), QString(), [&access](const RecordedRequest&) {
        access.request(kReader, kAuthor, kProduct, kProductName, QStringLiteral("希望获得访问权限"));
        return controlPage(QStringLiteral("已以读者身份申请访问"));
    });
    // The last argument is the verdict: true here, false in the route for a rejection.
    server.on(QStringLiteral("dev/social/moderation-passed"), QString(), [&social](const RecordedRequest&) {
        social.pushModerationResult(kAuthor, kProduct, kProductName, true);
        return controlPage(QStringLiteral("已推送审核通过"));
    });
    server.on(QStringLiteral("dev/social/moderation-rejected"), QString(), [&social](const RecordedRequest&) {
        social.pushModerationResult(kAuthor, kProduct, kProductName, false);
        return controlPage(QStringLiteral("已推送审核未通过"));
    });
    server.on(QStringLiteral("dev/social/drop-streams"), QString(), [&social](const RecordedRequest&) {
        social.dropStreams();
        return controlPage(QStringLiteral("已断开联系人事件流"));
    });
    // The numbers are fixed text, not read from the models, and are printed whether or not
    // anything was seeded.
    std::printf("social: the author has 3 contacts, 3 friend requests, 45 notifications (8 unread); "
                "control page %sdev/social\n",
                qUtf8Printable(server.url().toString()));
    // Output to a pipe or a file is buffered in blocks, so without the flush the address could
    // stay unseen while the server runs.
    std::fflush(stdout);
}
