// What the feedback pages make of a case's fields: the tags label, the
// cleaning of the chat bridge's markup (and its linear time on hostile
// text), the activity and message times in two time zones, completeness.
#include "community/feedback/feedback_text.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>

namespace community::feedback {
namespace {

// Runs a test in a time zone, restoring the one before.
class TimeZone {
public:
    explicit TimeZone(const char* zone) : previous_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZone() {
        qputenv("TZ", previous_);
        tzset();
    }

private:
    QByteArray previous_;
};

TEST(FeedbackTagsLabel, MapsKnownTypesKeepsOthersInPlaceAndTellsNoneFromUnmarked) {
    const struct {
        std::optional<QString> csv;
        QString label;
    } cases[] = {
        {std::nullopt, QString()},
        {QString(), QString()},
        {QStringLiteral("   "), QStringLiteral("未标注")},
        {QStringLiteral(" , ,"), QStringLiteral("未标注")},
        {QStringLiteral(" bug , feature "), QStringLiteral("缺陷、新功能")},
        {QStringLiteral("ui,bug"), QStringLiteral("ui、缺陷")},
        {QStringLiteral("enhancement,,ui"), QStringLiteral("改进、ui")},
        {QStringLiteral("Bug"), QStringLiteral("Bug")},
    };
    for (const auto& c : cases) EXPECT_EQ(feedbackTagsLabel(c.csv), c.label) << c.csv.value_or(QStringLiteral("<null>")).toStdString();
}

TEST(CleanFeedbackText, RemovesTheBridgesMarkupStepByStep) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        // A preview of only a bot mention and a mention tag says nothing.
        {QStringLiteral("<at user_id=\"ou_1\">张三</at> @bot"), QString()},
        // The blank before the bot mention goes with it, one blank stays.
        {QStringLiteral("你好 @bot，请看"), QStringLiteral("你好 ，请看")},
        {QStringLiteral("@BOT 开始"), QStringLiteral("开始")},
        {QStringLiteral("@机器人。"), QStringLiteral("。")},
        // Words that merely contain bot stay.
        {QStringLiteral("ask @robot and @botany"), QStringLiteral("ask @robot and @botany")},
        {QStringLiteral("mail a@bot"), QStringLiteral("mail a@bot")},
        {QStringLiteral("@_user_12 好的"), QStringLiteral("好的")},
        // No word boundary after the digits: not a placeholder.
        {QStringLiteral("@_user_12ab"), QStringLiteral("@_user_12ab")},
        {QStringLiteral("<AT id=1>x\ny</At>尾"), QStringLiteral("尾")},
        // "<atx" is no tag; an opener without a closing tag stays.
        {QStringLiteral("<atx>a</at>"), QStringLiteral("<atx>a</at>")},
        {QStringLiteral("<at>未闭合"), QStringLiteral("<at>未闭合")},
        // JavaScript's white space: ideographic, no-break, BOM, line separator.
        {QStringLiteral("a\u3000\u00a0b\ufeff\u2028c\t\n d"), QStringLiteral("a b c d")},
        // U+0085 is no white space there.
        {QStringLiteral("a\u0085b"), QStringLiteral("a\u0085b")},
    };
    for (const auto& c : cases) EXPECT_EQ(cleanFeedbackText(c.in), c.out) << c.in.toStdString();
}

TEST(CleanFeedbackText, ManyUnclosedOpenersTakeLinearTime) {
    const auto hostile = [](int openers) {
        QString text;
        for (int i = 0; i < openers; ++i) text += QStringLiteral("<at id=\"x\">名字 ") + QString(80, u'x');
        return text;
    };
    const QString small = hostile(200);
    const QString large = hostile(2000);
    const auto timeOf = [](const QString& text) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 5; ++i) (void)cleanFeedbackText(text);
        return std::max<qint64>(timer.nsecsElapsed(), 1);
    };
    (void)timeOf(small);
    const double ratio = double(timeOf(large)) / double(timeOf(small));
    // Ten times the text; a quadratic scan would take about a hundred times.
    EXPECT_LT(ratio, 40.0);
    EXPECT_EQ(cleanFeedbackText(large).size(), large.size());
}

TEST(FormatCaseActivityTime, TodayYesterdayAndEarlierInBothZones) {
    for (const char* zone : {"Asia/Shanghai", "America/Los_Angeles"}) {
        TimeZone scope(zone);
        const QDateTime now(QDate(2026, 3, 7), QTime(10, 30));
        EXPECT_EQ(formatCaseActivityTime(QDateTime(QDate(2026, 3, 7), QTime(0, 5)), now), QStringLiteral("今天 00:05"))
            << zone;
        EXPECT_EQ(formatCaseActivityTime(QDateTime(QDate(2026, 3, 6), QTime(23, 59)).toUTC(), now),
                  QStringLiteral("昨天 23:59"))
            << zone;
        EXPECT_EQ(formatCaseActivityTime(QDateTime(QDate(2024, 1, 1), QTime(8, 7)), now), QStringLiteral("1/1 08:07"))
            << zone;
        EXPECT_EQ(formatMessageTime(QDateTime(QDate(2024, 3, 7), QTime(9, 5)).toUTC()), QStringLiteral("2024-03-07 09:05"))
            << zone;
    }
}

TEST(CompletenessText, RoundsHalfUpWithoutClamping) {
    EXPECT_EQ(completenessText(0.856), QStringLiteral("信息完整度 86%"));
    EXPECT_EQ(completenessText(0.004), QStringLiteral("信息完整度 0%"));
    EXPECT_EQ(completenessText(0.125), QStringLiteral("信息完整度 13%"));
    EXPECT_EQ(completenessText(1.2), QStringLiteral("信息完整度 120%"));
}

TEST(FeedbackStatus, LabelsAndVariantsFollowTheStages) {
    using S = models::FeedbackCaseStatus;
    using V = platform::ui::BadgeVariant;
    EXPECT_EQ(feedbackStatusLabel(S::newCase), QStringLiteral("已收到"));
    EXPECT_EQ(feedbackStatusLabel(S::archived), QStringLiteral("已结束"));
    EXPECT_EQ(feedbackStatusVariant(S::newCase), V::primary);
    EXPECT_EQ(feedbackStatusVariant(S::supportActive), V::secondary);
    EXPECT_EQ(feedbackStatusVariant(S::triageReview2), V::destructive);
    EXPECT_EQ(feedbackStatusVariant(S::testingReview), V::primary);
    EXPECT_EQ(feedbackStatusVariant(S::devBacklog), V::secondary);
    EXPECT_EQ(feedbackRoleLabel(models::FeedbackRole::coder), QStringLiteral("代码员"));
}

}  // namespace
}  // namespace community::feedback
