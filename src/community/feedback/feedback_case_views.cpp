/*
 * Builds the small widgets that show a case's status, tags and summary. The badges pass the text
 * worked out by the feedback text helpers to StatusBadge, and the summary puts them in a row with
 * the activity time above an optional preview. The case is read once, at construction, so a
 * changed case needs new widgets.
 */
#include "community/feedback/feedback_case_views.h"

#include "app/shared_views/help_topic_body.h"
#include "community/feedback/feedback_text.h"
#include "platform/ui/label.h"

#include <QVBoxLayout>

namespace community::feedback {

FeedbackStatusBadge::FeedbackStatusBadge(models::FeedbackCaseStatus status, QWidget* parent)
    : StatusBadge(feedbackStatusLabel(status), feedbackStatusVariant(status), status, 500, parent) {
    setObjectName(QStringLiteral("feedback-status-badge"));
}

FeedbackTagsBadge::FeedbackTagsBadge(const std::optional<QString>& tagsCsv, QWidget* parent)
    : StatusBadge(feedbackTagsLabel(tagsCsv), platform::ui::BadgeVariant::secondary, std::nullopt, 500, parent) {
    setObjectName(QStringLiteral("feedback-tags-badge"));
}

FeedbackCaseSummary::FeedbackCaseSummary(const models::FeedbackCase& feedbackCase, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* row = new app::shared_views::WrapRow(8);
    row->addWidget(new FeedbackStatusBadge(feedbackCase.status()));
    // The label is tested first, so a case without tags adds no child to the row.
    if (!feedbackTagsLabel(feedbackCase.tagsCsv()).isEmpty()) row->addWidget(new FeedbackTagsBadge(feedbackCase.tagsCsv()));
    auto* time = new platform::ui::Label(formatCaseActivityTime(feedbackCase.lastActivityAt().toDateTime()),
                                         platform::ui::TextRole::bodySmall, platform::ui::ColorRole::mutedForeground);
    time->setObjectName(QStringLiteral("feedback-case-activity"));
    row->addWidget(time);
    column->addWidget(row);
    // A missing preview counts as empty. The test comes after cleaning, so a message of which
    // nothing remains adds no label and no extra spacing.
    const QString preview = cleanFeedbackText(feedbackCase.lastMessagePreview().value_or(QString()));
    if (!preview.isEmpty()) {
        auto* text = new platform::ui::Label(preview, platform::ui::TextRole::bodySmall,
                                             platform::ui::ColorRole::mutedForeground);
        text->setObjectName(QStringLiteral("feedback-case-preview"));
        text->setMaxLines(2);
        text->setWordWrap(true);
        column->addWidget(text);
    }
}

}  // namespace community::feedback
