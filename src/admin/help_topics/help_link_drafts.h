#pragma once

#include "protocol/models/help_guides.h"

#include <QRegularExpression>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace admin {

using protocol::models::HelpLinkChannel;

// The channels in the order everything lists them.
inline constexpr std::array<HelpLinkChannel, 4> kHelpLinkChannels = {
    HelpLinkChannel::bilibili, HelpLinkChannel::douyin, HelpLinkChannel::xiaohongshu, HelpLinkChannel::browser};

// "B 站", "抖音", "小红书", "浏览器兜底".
[[nodiscard]] QString channelDisplayName(HelpLinkChannel channel);
// The label of a new draft: "B 站观看", "抖音观看", "小红书查看", "浏览器打开".
[[nodiscard]] QString channelDefaultLabel(HelpLinkChannel channel);

// The editable draft of one channel's link, as typed.
struct HelpLinkDraft {
    HelpLinkChannel channel = HelpLinkChannel::bilibili;
    QString label;
    QString url;
    std::optional<QString> fallbackUrl;  // trimmed, none when blank
    bool enabled = true;
    QString sortOrderText;
    QString initialSortOrderText;
    // Made in the dialog, not read from a stored link.
    bool isNew = true;
};

// A draft's check: the link request, an error text, or neither (skipped).
using HelpLinkDraftCheck =
    std::variant<std::monostate, protocol::models::Ptr<protocol::models::HelpTopicLinkUpsertRequest>, QString>;

// An optional sign and decimal digits, or "0x"/"0X" and hexadecimal ones,
// within 64 bits; anything else (an empty text too) is no integer.
[[nodiscard]] std::optional<std::int64_t> readIntegerText(const QString& text);

// The whole key: a lower-case letter, then 1 to 63 of a-z, 0-9, "_", "-", ".".
[[nodiscard]] const QRegularExpression& topicKeyPattern();

// Without a topic: one new draft per channel with its default label. With
// one: its links that are not deleted, sorted by order, then wire name.
[[nodiscard]] std::vector<HelpLinkDraft> draftsForTopic(const protocol::models::HelpTopicAdminDetail* topic);
// The drafts of a request that failed to save, so the editor opens with it
// again; links of channels the topic holds are not new.
[[nodiscard]] std::vector<HelpLinkDraft> draftsForRequest(const protocol::models::HelpTopicUpsertRequest& request,
                                                          const protocol::models::HelpTopicAdminDetail* topic);
// Appends a new draft of `channel` (order text: the number of drafts before
// it) unless one exists.
void addChannelDraft(std::vector<HelpLinkDraft>& drafts, HelpLinkChannel channel);

[[nodiscard]] bool isUntouchedDefaultDraft(const HelpLinkDraft& draft);
// An error text for a link that is empty, longer than 2048 or not http(s)
// with a host, each behind `prefix`; none for a good one.
[[nodiscard]] std::optional<QString> checkLinkUrl(const QString& text, const QString& prefix);
[[nodiscard]] HelpLinkDraftCheck validateHelpLinkDraft(const HelpLinkDraft& draft);

// The editor's fields as typed.
struct HelpTopicForm {
    QString topicKey;
    QString title;
    QString description;
    QString sortOrder;
    bool enabled = true;
    std::vector<HelpLinkDraft> drafts;
};
// The save check: the first failure's text, or the request.
[[nodiscard]] std::variant<protocol::models::Ptr<protocol::models::HelpTopicUpsertRequest>, QString> checkHelpTopicForm(
    const HelpTopicForm& form);

}  // namespace admin
