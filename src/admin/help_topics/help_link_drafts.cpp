/*
 * Turns stored links or a kept request into editable text drafts, and turns the edited form back
 * into a save request. Drafts keep numbers as typed text, so bad input survives until
 * checkHelpTopicForm() reads it; that check goes field by field, then through
 * validateHelpLinkDraft() for each draft, and stops at the first error. A draft's isNew flag and
 * initial order text let the check tell a row nobody filled in, which is dropped, from one that
 * lacks its address, which is an error.
 */
#include "admin/help_topics/help_link_drafts.h"

#include "protocol/wire_enum.h"

#include <QUrl>

#include <algorithm>
#include <limits>

namespace admin {

namespace {

using protocol::models::HelpTopicLinkUpsertRequest;
using protocol::models::HelpTopicUpsertRequest;

// Compared with QString::size(), which counts UTF-16 units: a title of 80 Chinese characters in
// the basic plane passes, while 41 emoji of two units each make 82 and fail.
constexpr int kMaxTitle = 80;
constexpr int kMaxDescription = 1000;
constexpr int kMaxLabel = 32;
constexpr int kMaxUrl = 2048;

// The position in kHelpLinkChannels, 0 for bilibili to 3 for browser; a channel not listed there
// would give 4.
int channelOrder(HelpLinkChannel channel) {
    return int(std::find(kHelpLinkChannels.begin(), kHelpLinkChannels.end(), channel) - kHelpLinkChannels.begin());
}

}  // namespace

QString channelDisplayName(HelpLinkChannel channel) { return protocol::models::label(channel); }

QString channelDefaultLabel(HelpLinkChannel channel) {
    // No default case, so a compiler that checks enum switches can point out a channel added
    // without a label. isUntouchedDefaultDraft() compares with these texts as well.
    switch (channel) {
    case HelpLinkChannel::bilibili: return QStringLiteral("B 站观看");
    case HelpLinkChannel::douyin: return QStringLiteral("抖音观看");
    case HelpLinkChannel::xiaohongshu: return QStringLiteral("小红书查看");
    case HelpLinkChannel::browser: return QStringLiteral("浏览器打开");
    }
    return {};
}

std::optional<std::int64_t> readIntegerText(const QString& text) {
    QString rest = text;
    bool negative = false;
    // Only one sign is taken off, before the base prefix: "-0x10" reads as -16, while "+-5" fails
    // at its second sign.
    if (rest.startsWith(u'+') || rest.startsWith(u'-')) {
        negative = rest.startsWith(u'-');
        rest.remove(0, 1);
    }
    int base = 10;
    if (rest.startsWith(QLatin1String("0x")) || rest.startsWith(QLatin1String("0X"))) {
        base = 16;
        rest.remove(0, 2);
    }
    // Catches a bare sign or a bare "0x" as well as empty text.
    if (rest.isEmpty()) return std::nullopt;
    // Magnitudes up to 2^63 so that the most negative value reads too.
    const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1
                                         : std::uint64_t(std::numeric_limits<std::int64_t>::max());
    std::uint64_t value = 0;
    for (const QChar c : rest) {
        int digit = -1;
        if (c >= u'0' && c <= u'9') digit = c.unicode() - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f') digit = c.unicode() - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F') digit = c.unicode() - u'A' + 10;
        if (digit < 0) return std::nullopt;
        // Tests for overflow before multiplying. With the positive limit 9223372036854775807 and
        // 922337203685477580 read so far, a next digit 7 gives (limit - 7) / 10 =
        // 922337203685477580 and passes; a digit 8 gives 922337203685477579 and is refused.
        if (value > (limit - std::uint64_t(digit)) / std::uint64_t(base)) return std::nullopt;
        value = value * std::uint64_t(base) + std::uint64_t(digit);
    }
    // 2^63 doesn't fit a positive int64, so the lowest value is returned directly and not by
    // negating.
    if (negative) return value == limit ? std::numeric_limits<std::int64_t>::min() : -std::int64_t(value);
    return std::int64_t(value);
}

const QRegularExpression& topicKeyPattern() {
    // Compiled once, on the first call, and shared by later ones. The anchors make the match cover
    // the whole key, 2 to 64 characters long.
    static const QRegularExpression pattern(QStringLiteral("^[a-z][a-z0-9_\\-\\.]{1,63}$"));
    return pattern;
}

std::vector<HelpLinkDraft> draftsForTopic(const protocol::models::HelpTopicAdminDetail* topic) {
    std::vector<HelpLinkDraft> drafts;
    if (!topic) {
        for (const auto channel : kHelpLinkChannels) {
            // The order starts as the channel's list position, so the four new drafts read "0" to
            // "3".
            const QString order = QString::number(channelOrder(channel));
            drafts.push_back({.channel = channel,
                              .label = channelDefaultLabel(channel),
                              .sortOrderText = order,
                              .initialSortOrderText = order});
        }
        return drafts;
    }
    for (const auto& link : topic->links()) {
        // A deleted link gets no draft, so its channel can be added again as a new one.
        if (link->deletedAt()) continue;
        const QString order = QString::number(link->sortOrder());
        drafts.push_back({.channel = link->channel(),
                          .label = link->label(),
                          .url = link->url(),
                          .fallbackUrl = link->fallbackUrl(),
                          .enabled = link->enabled(),
                          .sortOrderText = order,
                          .initialSortOrderText = order,
                          .isNew = false});
    }
    // Sorts by number and not by text, so 2 comes before 10. The texts were just written from
    // numbers, so the fallback to 0 is only a formality.
    std::stable_sort(drafts.begin(), drafts.end(), [](const HelpLinkDraft& a, const HelpLinkDraft& b) {
        const auto orderA = readIntegerText(a.sortOrderText).value_or(0);
        const auto orderB = readIntegerText(b.sortOrderText).value_or(0);
        if (orderA != orderB) return orderA < orderB;
        return protocol::enumName(a.channel) < protocol::enumName(b.channel);
    });
    return drafts;
}

std::vector<HelpLinkDraft> draftsForRequest(const HelpTopicUpsertRequest& request,
                                            const protocol::models::HelpTopicAdminDetail* topic) {
    std::vector<HelpLinkDraft> drafts;
    for (const auto& link : request.links()) {
        // A channel whose link in the topic is deleted counts as new, the same as one the topic
        // never had.
        bool stored = false;
        if (topic) {
            for (const auto& held : topic->links())
                if (held->channel() == link->channel() && !held->deletedAt()) stored = true;
        }
        const QString order = QString::number(link->sortOrder());
        drafts.push_back({.channel = link->channel(),
                          .label = link->label(),
                          .url = link->url(),
                          .fallbackUrl = link->fallbackUrl(),
                          .enabled = link->enabled(),
                          .sortOrderText = order,
                          .initialSortOrderText = order,
                          .isNew = !stored});
    }
    // Kept in the request's order, without the sort that draftsForTopic() does.
    return drafts;
}

void addChannelDraft(std::vector<HelpLinkDraft>& drafts, HelpLinkChannel channel) {
    if (std::any_of(drafts.begin(), drafts.end(), [&](const HelpLinkDraft& d) { return d.channel == channel; })) return;
    // With two drafts present the new one gets "2". The same text goes into both order fields, so
    // the draft starts as untouched.
    const QString order = QString::number(drafts.size());
    drafts.push_back({.channel = channel,
                      .label = channelDefaultLabel(channel),
                      .sortOrderText = order,
                      .initialSortOrderText = order});
}

// The address isn't looked at: validateHelpLinkDraft() asks only after finding it blank. Spaces
// around the label or order don't count as a change, but switching the link off does, and so does
// a fallback that is set, even to blank text.
bool isUntouchedDefaultDraft(const HelpLinkDraft& draft) {
    return draft.isNew && draft.label.trimmed() == channelDefaultLabel(draft.channel) && !draft.fallbackUrl &&
           draft.enabled && draft.sortOrderText.trimmed() == draft.initialSortOrderText;
}

std::optional<QString> checkLinkUrl(const QString& text, const QString& prefix) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return prefix + QStringLiteral("不能为空");
    if (trimmed.size() > kMaxUrl) return prefix + QStringLiteral("不能超过%1个字符").arg(kMaxUrl);
    // Strict parsing refuses malformed text that Qt's tolerant mode would repair. The host is
    // tested apart because an address can parse without one.
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().trimmed().isEmpty())
        return prefix + QStringLiteral("必须是有效的 http/https 链接");
    return std::nullopt;
}

HelpLinkDraftCheck validateHelpLinkDraft(const HelpLinkDraft& draft) {
    const QString name = channelDisplayName(draft.channel);
    const QString label = draft.label.trimmed();
    const QString url = draft.url.trimmed();
    // Comes before the label checks so that an untouched row is skipped without an error. Any edit
    // to such a row, for example a new label, makes the missing address an error.
    if (url.isEmpty()) {
        if (isUntouchedDefaultDraft(draft)) return std::monostate{};
        return name + QStringLiteral(" 的渠道链接不能为空");
    }
    if (label.isEmpty()) return name + QStringLiteral(" 的按钮文案不能为空");
    if (label.size() > kMaxLabel) return name + QStringLiteral(" 的按钮文案不能超过%1个字符").arg(kMaxLabel);
    if (auto error = checkLinkUrl(url, name + QStringLiteral(" 的渠道链接"))) return *error;
    std::optional<QString> fallback;
    // A blank fallback is sent as none; only one with text has to pass the address check.
    if (draft.fallbackUrl && !draft.fallbackUrl->trimmed().isEmpty()) {
        fallback = draft.fallbackUrl->trimmed();
        if (auto error = checkLinkUrl(*fallback, name + QStringLiteral(" 的兜底链接"))) return *error;
    }
    const auto order = readIntegerText(draft.sortOrderText.trimmed());
    if (!order) return name + QStringLiteral(" 的渠道排序必须是整数");
    return HelpTopicLinkUpsertRequest::create({.channel = draft.channel,
                                               .label = label,
                                               .url = url,
                                               .fallbackUrl = fallback,
                                               .enabled = draft.enabled,
                                               .sortOrder = *order});
}

// Fields are checked on trimmed text, and the trimmed text is what the request carries, so outer
// spaces neither fail the key pattern nor get saved.
std::variant<protocol::models::Ptr<HelpTopicUpsertRequest>, QString> checkHelpTopicForm(const HelpTopicForm& form) {
    const QString key = form.topicKey.trimmed();
    if (!topicKeyPattern().match(key).hasMatch()) return QStringLiteral("帮助主题标识格式不合法");
    const QString title = form.title.trimmed();
    if (title.isEmpty()) return QStringLiteral("主题名称不能为空");
    if (title.size() > kMaxTitle) return QStringLiteral("主题名称不能超过%1个字符").arg(kMaxTitle);
    const QString description = form.description.trimmed();
    if (description.size() > kMaxDescription) return QStringLiteral("主题说明不能超过%1个字符").arg(kMaxDescription);
    const auto order = readIntegerText(form.sortOrder.trimmed());
    if (!order) return QStringLiteral("主题排序必须是整数");
    std::vector<protocol::models::Ptr<HelpTopicLinkUpsertRequest>> links;
    for (const auto& draft : form.drafts) {
        auto check = validateHelpLinkDraft(draft);
        // A skipped draft matches neither branch and adds no link, so a form with four untouched
        // drafts still makes a request, with an empty link list.
        if (auto* error = std::get_if<QString>(&check)) return *error;
        if (auto* link = std::get_if<protocol::models::Ptr<HelpTopicLinkUpsertRequest>>(&check))
            links.push_back(std::move(*link));
    }
    // A blank description is sent as none and not as an empty string.
    return HelpTopicUpsertRequest::create(
        {.topicKey = key,
         .title = title,
         .description = description.isEmpty() ? std::nullopt : std::optional<QString>(description),
         .enabled = form.enabled,
         .sortOrder = *order,
         .links = std::move(links)});
}

}  // namespace admin
