/*
 * Makes the display strings of the feedback pages from status, role, tags, times, score and
 * message text. cleanFeedbackText() is a chain of passes, each taking the whole text and returning
 * a new one, or the same one if nothing matched. The removing passes scan once from left to right,
 * copy the stretches between matches and put one blank for each match; the last pass then tidies
 * the blanks. The functions keep no state between calls, but the time label reads the process
 * clock.
 */
#include "community/feedback/feedback_text.h"

#include "platform/async/clock.h"

#include <QStringList>

#include <cmath>

namespace community::feedback {

namespace {

using platform::ui::BadgeVariant;

// JavaScript's \s: the white space and line terminators of ECMAScript.
bool isJsSpace(QChar c) {
    switch (c.unicode()) {
    case 0x0009: case 0x000A: case 0x000B: case 0x000C: case 0x000D: case 0x0020: case 0x00A0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
        return true;
    default:
        return c.unicode() >= 0x2000 && c.unicode() <= 0x200A;
    }
}

// JavaScript's \w without the unicode flag: ASCII letters, digits, "_".
bool isAsciiWord(QChar c) {
    const auto u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Looks only at the character at `at`, so it is a word boundary test only when the character
// before is a word character. Both callers see to that: one comes from the "t" of "<at", the other
// from a digit.
bool wordBoundaryAfter(const QString& text, qsizetype at) { return at >= text.size() || !isAsciiWord(text[at]); }

// Step 1, `<at\b[^>]*>.*?</at>` (case-insensitive, dot-all), without
// backtracking: the opener's `[^>]*>` ends at the first ">", the lazy body at
// the first "</at>" after it. When either is missing no later opener can
// match, so the scan stops there.
QString removeMentionTags(const QString& text) {
    QString out;
    out.reserve(text.size());
    // `copied` is the end of the last match, up to which the output is complete; `from` is where
    // the search goes on. They part when an opener is rejected, as its text still has to be copied
    // later.
    qsizetype copied = 0;
    qsizetype from = 0;
    while (true) {
        const auto open = text.indexOf(QLatin1String("<at"), from, Qt::CaseInsensitive);
        if (open < 0) break;
        // Keeps words such as "<atlas>" in the text: the "l" after "<at" makes it another tag.
        if (!wordBoundaryAfter(text, open + 3)) {
            from = open + 1;
            continue;
        }
        const auto close = text.indexOf(u'>', open + 3);
        if (close < 0) break;
        const auto end = text.indexOf(QLatin1String("</at>"), close + 1, Qt::CaseInsensitive);
        if (end < 0) break;
        // For "hi <at id=1>Bo</at>!" this writes "hi ", then the blank, and goes on at "!", 5
        // characters past the start of "</at>". The double blank is left for collapseSpaces().
        out += QStringView(text).mid(copied, open - copied);
        out += u' ';
        copied = from = end + 5;
    }
    // Nothing matched: the text itself, shared, without a copy.
    if (copied == 0) return text;
    out += QStringView(text).mid(copied);
    return out;
}

// Step 2, `@_user_\d+\b`.
QString removeUserPlaceholders(const QString& text) {
    static const QLatin1String marker("@_user_");
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    qsizetype from = 0;
    while (true) {
        const auto at = text.indexOf(marker, from, Qt::CaseSensitive);
        if (at < 0) break;
        // "@_user_12, ok" becomes " , ok", but "@_user_12a" stays whole, since the "a" allows no
        // boundary, and so does "@_user_" without digits.
        auto digits = at + marker.size();
        while (digits < text.size() && isAsciiDigit(text[digits])) ++digits;
        // A shorter run of digits would end before a digit, no boundary either.
        if (digits == at + marker.size() || !wordBoundaryAfter(text, digits)) {
            from = at + 1;
            continue;
        }
        out += QStringView(text).mid(copied, at - copied);
        out += u' ';
        copied = from = digits;
    }
    // Nothing matched: the text itself, shared, without a copy.
    if (copied == 0) return text;
    out += QStringView(text).mid(copied);
    return out;
}

// Only a look ahead: the character at `at` is not part of the mention and stays in the text. It
// makes "@bottle" differ from "@bot".
bool isBotMentionEnd(const QString& text, qsizetype at) {
    static const QString punctuation = QStringLiteral(",，.。;；:：!！?？、");
    return at >= text.size() || isJsSpace(text[at]) || punctuation.contains(text[at]);
}

// The length of "bot" (any case) or "机器人" at `at`, else 0.
qsizetype botNameAt(const QString& text, qsizetype at) {
    const auto rest = QStringView(text).mid(at);
    if (rest.startsWith(QLatin1String("bot"), Qt::CaseInsensitive)) return 3;
    if (rest.startsWith(u"机器人")) return 3;
    return 0;
}

// Step 3, `(?:^|\s)@(?:bot|机器人)(?=\s|$|[,，.。;；:：!！?？、])`
// (case-insensitive): the white space before the mention goes with it.
QString removeBotMentions(const QString& text) {
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype start = -1;
        qsizetype sign = -1;
        // A mention counts at the very start or after white space, so the "@bot" in "mail@bot" is
        // left alone.
        if (at == 0 && text[0] == u'@') {
            start = 0;
            sign = 0;
        } else if (isJsSpace(text[at]) && at + 1 < text.size() && text[at + 1] == u'@') {
            start = at;
            sign = at + 1;
        }
        if (start >= 0) {
            const auto name = botNameAt(text, sign + 1);
            const auto end = sign + 1 + name;
            if (name > 0 && isBotMentionEnd(text, end)) {
                out += QStringView(text).mid(copied, start - copied);
                out += u' ';
                // Goes on at the character after the name, not past it, because that blank may
                // open the next mention. In "@bot @bot x" the first match ends at 4, and the blank
                // there starts the second, which ends at 9.
                copied = at = end;
                continue;
            }
        }
        ++at;
    }
    // Nothing matched: the text itself, shared, without a copy.
    if (copied == 0) return text;
    out += QStringView(text).mid(copied);
    return out;
}

// Steps 4 and 5: each run of white space one blank, the ends trimmed.
QString collapseSpaces(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool inSpace = false;
    for (const QChar c : text) {
        if (isJsSpace(c)) {
            inSpace = true;
            continue;
        }
        // A blank is written only when another character follows and something stands before it,
        // which trims both ends without a second pass: "  a \n b " gives "a b".
        if (inSpace && !out.isEmpty()) out += u' ';
        inSpace = false;
        out += c;
    }
    return out;
}

// Does no conversion; the caller passes a time already in local time.
QString clockPart(const QDateTime& local) { return local.toString(QStringLiteral("HH:mm")); }

}  // namespace

QString feedbackStatusLabel(models::FeedbackCaseStatus status) { return models::label(status); }

BadgeVariant feedbackStatusVariant(models::FeedbackCaseStatus status) {
    using S = models::FeedbackCaseStatus;
    switch (status) {
    case S::newCase:
    case S::devInProgress:
    case S::testingReview:
        return BadgeVariant::primary;
    case S::triageReported:
    case S::triageReview2:
        return BadgeVariant::destructive;
    // Any status not named above gets the neutral badge, a newly added one too, and the default
    // keeps the compiler from pointing that out.
    default:
        return BadgeVariant::secondary;
    }
}

QString feedbackRoleLabel(models::FeedbackRole role) { return models::label(role); }

QString feedbackTagsLabel(const std::optional<QString>& tagsCsv) {
    if (!tagsCsv || tagsCsv->isEmpty()) return {};
    const QString unmarked = QStringLiteral("未标注");
    if (tagsCsv->trimmed().isEmpty()) return unmarked;
    QStringList labels;
    // Names are matched exactly after trimming. "bug, x,,feature" gives three labels with "x"
    // unchanged in the middle, while "Bug" is no known type and stays "Bug".
    for (const auto& part : tagsCsv->split(u',')) {
        const QString item = part.trimmed();
        if (item.isEmpty()) continue;
        if (item == u"bug")
            labels << models::label(models::FeedbackTagType::bug);
        else if (item == u"enhancement")
            labels << models::label(models::FeedbackTagType::enhancement);
        else if (item == u"feature")
            labels << models::label(models::FeedbackTagType::feature);
        else
            labels << item;
    }
    // Text of commas alone, such as ",,", passes the check for blanks above and ends up here with
    // no labels.
    return labels.isEmpty() ? unmarked : labels.join(QStringLiteral("、"));
}

QString cleanFeedbackText(const QString& text) {
    // The order matters: tags and placeholders leave a blank behind, which lets a bot mention
    // right after them be found. In "<at id=1>Bo</at>@bot hi" the "@" follows ">" at first and
    // follows a blank after the first pass, so the result is "hi".
    return collapseSpaces(removeBotMentions(removeUserPlaceholders(removeMentionTags(text))));
}

QString formatCaseActivityTime(const QDateTime& time, std::optional<QDateTime> now) {
    // Both times are made local before their dates are compared, because the calendar day decides
    // and not the hours passed: at 00:10, a time of 23:50 the evening before is "昨天".
    const QDateTime local = time.toLocalTime();
    const QDateTime current = now.value_or(platform::async::clock().currentDateTime()).toLocalTime();
    const QDate today = current.date();
    if (local.date() == today) return QStringLiteral("今天 ") + clockPart(local);
    const QDate yesterday = QDateTime(today, QTime(0, 0)).addSecs(-24 * 60 * 60).date();
    if (local.date() == yesterday) return QStringLiteral("昨天 ") + clockPart(local);
    // Month and day carry no leading zero and the year is left out: "3/1 09:05".
    return QStringLiteral("%1/%2 %3").arg(local.date().month()).arg(local.date().day()).arg(clockPart(local));
}

QString formatMessageTime(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString completenessText(double completenessScore) {
    // 0.625 becomes 62.5, then 63 after adding 0.5 and taking the floor.
    const auto percent = static_cast<long long>(std::floor(completenessScore * 100 + 0.5));
    return QStringLiteral("信息完整度 %1%").arg(percent);
}

}  // namespace community::feedback
