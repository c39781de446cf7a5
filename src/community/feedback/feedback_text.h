#pragma once

#include "platform/ui/badge.h"
#include "protocol/models/feedback.h"

#include <QDateTime>
#include <QString>

#include <optional>

// What the feedback pages show of a case's fields, without widgets.
namespace community::feedback {

namespace models = protocol::models;

[[nodiscard]] QString feedbackStatusLabel(models::FeedbackCaseStatus status);
[[nodiscard]] platform::ui::BadgeVariant feedbackStatusVariant(models::FeedbackCaseStatus status);
[[nodiscard]] QString feedbackRoleLabel(models::FeedbackRole role);

// The types of a case's comma-separated tags, joined with "、": empty for
// no text (no badge), "未标注" when nothing but blanks and commas is there;
// a name that is no type stays as it is, in its place.
[[nodiscard]] QString feedbackTagsLabel(const std::optional<QString>& tagsCsv);

// A message text without the chat bridge's markup: mention tags, "@_user_N"
// placeholders and mentions of the bot, each replaced by one blank, then
// every run of white space made one blank and the ends trimmed. White space
// is JavaScript's: U+3000, U+00A0, U+FEFF and the line separators count.
// Runs in time linear in the text's length, whatever it holds.
[[nodiscard]] QString cleanFeedbackText(const QString& text);

// "今天 HH:mm", "昨天 HH:mm" or "M/D HH:mm" of a time in local time, against
// `now` (the process clock's when not given).
[[nodiscard]] QString formatCaseActivityTime(const QDateTime& time, std::optional<QDateTime> now = std::nullopt);

// "yyyy-MM-dd HH:mm" in local time.
[[nodiscard]] QString formatMessageTime(const QDateTime& time);

// "信息完整度 N%": the score as a whole percentage, rounded half up, not
// clamped.
[[nodiscard]] QString completenessText(double completenessScore);

}  // namespace community::feedback
