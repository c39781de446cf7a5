/*
 * Fills empty feedback and report desks with sample threads and reports whose stage, tags, roles
 * and optional fields vary, so that pages reading them meet the awkward cases too. One clock
 * reading is passed down: each case takes its creation time from it, and each message its time
 * from the case, which keeps the threads in time order. Small helpers stamp a message with author
 * and role before the finished case goes to the model. The two desks are checked apart, so one can
 * be filled while the other keeps its content.
 */
#include "feedback_seed.h"

#include "support/server/feedback_model.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace {

using testing_support::FeedbackModel;
using testing_support::UgcReportModel;

// The user record ids of the seeded accounts (main.cpp).
const QString kAuthor = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c8");
const QString kReader = QStringLiteral("6ba7b812-9dad-41d1-80b4-00c04fd430c8");
const QString kSupport = QStringLiteral("00000000-0000-4000-8000-00000000a001");
const QString kTriager = QStringLiteral("00000000-0000-4000-8000-00000000a002");
const QString kCoder = QStringLiteral("00000000-0000-4000-8000-00000000a003");

constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;

FeedbackModel::Message user(const QString& who, QString text, std::int64_t at) {
    return {.authorId = who, .authorRole = QStringLiteral("user"), .content = std::move(text), .createdAtMs = at};
}

// Takes the role as an argument because support, triager and coder all write through it. The role
// is read as Latin-1, so keep it ASCII.
FeedbackModel::Message staff(const char* role, const QString& who, QString text, std::int64_t at) {
    return {.authorId = who, .authorRole = QString::fromLatin1(role), .content = std::move(text), .createdAtMs = at};
}

// A system line still carries the submitter's id and the role "user"; isSystem alone sets it apart
// from something the person typed.
FeedbackModel::Message system(const QString& who, QString text, std::int64_t at) {
    return {.authorId = who, .authorRole = QStringLiteral("user"), .content = std::move(text), .isSystem = true,
            .createdAtMs = at};
}

// Adds six cases for one submitter, from newest to oldest. The author flag changes nothing but the
// start of the first title, so both submitters get the same stages and times.
void seedCasesOf(FeedbackModel& feedback, const QString& who, std::int64_t now, bool author) {
    const QString subject = author ? QStringLiteral("题谱") : QStringLiteral("学习页");
    // Today: a new case, still unanswered.
    const auto a = now - 40 * kMinute;
    feedback.addCase({.submitterId = who,
                      .title = subject + QStringLiteral("保存后节点顺序错乱"),
                      .tagsCsv = QStringLiteral("bug,feature"),
                      .status = QStringLiteral("newCase"),
                      .createdAtMs = a,
                      .messages = {system(who, QStringLiteral("工单已创建"), a),
                                   user(who, QStringLiteral("拖动两个子节点后保存，重新打开时顺序变回原样。"), a)}});
    // Yesterday: under support, with the chat bridge's markup in the thread.
    const auto b = now - kDay - 2 * kHour;
    feedback.addCase(
        {.submitterId = who,
         .title = QStringLiteral("公式显示不全"),
         .tagsCsv = QStringLiteral("ui"),
         .status = QStringLiteral("supportActive"),
         .createdAtMs = b,
         .messages = {system(who, QStringLiteral("工单已创建"), b),
                      user(who, QStringLiteral("长公式在窄窗口里被截断了 @bot"), b),
                      staff("support", kSupport,
                            QStringLiteral("<at user_id=\"ou_7d1\">林客服</at> 已收到，@_user_1 请协助复现。"),
                            b + 20 * kMinute),
                      staff("support", kSupport, QStringLiteral("@机器人，请整理一下这个问题。麻烦您提供窗口宽度。"),
                            b + 25 * kMinute)}});
    // Earlier: sent on to development, with blank tags.
    const auto c = now - 9 * kDay;
    // This tag text is a comma between blanks, so splitting alone would give two blank entries;
    // the ended case below has no tag text at all.
    feedback.addCase({.submitterId = who,
                      .title = QStringLiteral("希望支持批量导出"),
                      .tagsCsv = QStringLiteral(" , "),
                      .status = QStringLiteral("triageReported"),
                      .createdAtMs = c,
                      .messages = {system(who, QStringLiteral("工单已创建"), c),
                                   user(who, QStringLiteral("每次只能导出一个，太慢了。"), c),
                                   staff("triager", kTriager, QStringLiteral("已整理并转给研发评估。"), c + kDay)}});
    // In development.
    const auto d = now - 20 * kDay;
    feedback.addCase({.submitterId = who,
                      .title = QStringLiteral("深色模式下按钮看不清"),
                      .tagsCsv = QStringLiteral("enhancement"),
                      .status = QStringLiteral("devInProgress"),
                      .createdAtMs = d,
                      .messages = {system(who, QStringLiteral("工单已创建"), d),
                                   user(who, QStringLiteral("深色模式下次要按钮几乎和背景一样。"), d),
                                   staff("coder", kCoder, QStringLiteral("已定位到配色，正在修改。"), d + 3 * kDay)}});
    // Ended.
    const auto e = now - 60 * kDay;
    // The closing system line is last in the list and in time: two days after creation, against
    // one hour for the support reply.
    feedback.addCase({.submitterId = who,
                      .title = QStringLiteral("登录验证码收不到"),
                      .tagsCsv = std::nullopt,
                      .status = QStringLiteral("archived"),
                      .createdAtMs = e,
                      .messages = {system(who, QStringLiteral("工单已创建"), e),
                                   user(who, QStringLiteral("换了手机号后收不到验证码。"), e),
                                   staff("support", kSupport, QStringLiteral("运营商延迟已恢复，请再试一次。"), e + kHour),
                                   system(who, QStringLiteral("工单已结束"), e + 2 * kDay)}});
    // A long conversation of 300 messages, last year.
    const auto f = now - 400 * kDay;
    FeedbackModel::Case longCase{.submitterId = who,
                                 .title = QStringLiteral("同步偶尔失败（长会话）"),
                                 .tagsCsv = QStringLiteral("bug"),
                                 .status = QStringLiteral("testingReview"),
                                 .createdAtMs = f};
    // This opening line is the first message, and the loop's 299 turns make up the 300.
    longCase.messages.push_back(system(who, QStringLiteral("工单已创建"), f));
    for (int i = 1; i < 300; ++i) {
        // Messages are seven minutes apart, so the last one, i = 299, falls 2093 minutes or nearly
        // 35 hours after the first.
        const auto at = f + i * 7 * kMinute;
        // Odd turns go to the submitter (150), multiples of ten to the coder (29) and the other
        // even ones to support (120). In the coder's text one arg call fills both %1 marks, so i =
        // 10 puts 10 in the mention id and in the round number.
        if (i % 2 == 1)
            longCase.messages.push_back(user(who, QStringLiteral("第 %1 次补充：同步时提示网络错误。").arg(i), at));
        else if (i % 10 == 0)
            longCase.messages.push_back(staff("coder", kCoder,
                                              QStringLiteral("<at user_id=\"ou_%1\">研发</at> 第 %1 轮验证中 @bot").arg(i), at));
        else
            longCase.messages.push_back(staff("support", kSupport, QStringLiteral("收到第 %1 条，继续观察。@_user_2").arg(i), at));
    }
    feedback.addCase(std::move(longCase));
}

void seedReports(UgcReportModel& reports, std::int64_t now) {
    static const QStringList statuses = {QStringLiteral("submitted"), QStringLiteral("underReview"),
                                         QStringLiteral("resolved"), QStringLiteral("rejected")};
    static const QStringList reasons = {QStringLiteral("harmfulToMinor"), QStringLiteral("bullying"),
                                        QStringLiteral("infringement"), QStringLiteral("illegal"),
                                        QStringLiteral("other")};
    // Statuses repeat every four reports and reasons every five, so the first 20 cover each
    // pairing once and the last five repeat those of 0 to 4. Times step back 17 hours per report,
    // from 17 to 425 hours ago.
    for (int i = 0; i < 25; ++i) {
        UgcReportModel::Report report{.reporterId = kReader,
                                      .reason = reasons[i % reasons.size()],
                                      .status = statuses[i % statuses.size()],
                                      .createdAtMs = now - (i + 1) * 17 * kHour};
        // The target kind also repeats every five, in step with the reason: each product report
        // has the reason harmfulToMinor, for example.
        switch (i % 5) {
        case 0:
            report.targetType = QStringLiteral("spectrumProduct");
            report.targetIntId = 7001;
            report.targetPath = QStringLiteral("searchSpectrumProduct");
            report.targetDisplayTitle = QStringLiteral("高中物理·力电热综合（已发布）");
            report.detail = QStringLiteral("简介里有引流广告。");
            break;
        // These reports carry a title but no detail; their ids run 9101, 9106 and so on to 9121.
        case 1:
            report.targetType = QStringLiteral("learningSpectrum");
            report.targetIntId = 9100 + i;
            report.targetPath = QStringLiteral("learningPage");
            report.targetDisplayTitle = QStringLiteral("初中数学·函数入门");
            break;
        case 2:
            report.targetType = QStringLiteral("node");
            // Here i is 2, 7, 12, 17 or 22, so the suffix runs from 12 to 32 and its two digits
            // complete the last UUID group.
            report.targetNodeId = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c33%1").arg(10 + i);
            report.targetPath = QStringLiteral("previewNode/authorSpectrumDataDetail");
            report.targetDisplayTitle = QStringLiteral("牛顿第二定律例题");
            report.detail = QStringLiteral("题解抄袭了别人的内容。");
            break;
        // Remainders 3 and 4 have no target id, path or title. Five of these ten get a detail: 4,
        // 8, 14, 18 and 24.
        default:
            report.targetType = QStringLiteral("general");
            if (i % 2 == 0) report.detail = QStringLiteral("看到有用户发布不良信息。");
            break;
        }
        reports.addReport(std::move(report));
    }
}

}  // namespace

void seedFeedback(FeedbackModel& feedback, UgcReportModel& reports) {
    const auto now = QDateTime::currentMSecsSinceEpoch();
    // Both submitters are seeded under one check, so a desk that already holds something gets
    // neither set.
    if (feedback.isEmpty()) {
        seedCasesOf(feedback, kAuthor, now, true);
        seedCasesOf(feedback, kReader, now, false);
    }
    if (reports.isEmpty()) seedReports(reports, now);
}
