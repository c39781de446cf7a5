#pragma once

#include "app/shared_views/small_shared_views.h"
#include "protocol/models/feedback.h"

#include <QWidget>

namespace community::feedback {

namespace models = protocol::models;

// A case's status as a badge of its label and variant, weight 500.
class FeedbackStatusBadge : public app::shared_views::StatusBadge {
    Q_OBJECT

public:
    explicit FeedbackStatusBadge(models::FeedbackCaseStatus status, QWidget* parent = nullptr);
};

// A case's types as a secondary badge; nothing for no tags.
class FeedbackTagsBadge : public app::shared_views::StatusBadge {
    Q_OBJECT

public:
    explicit FeedbackTagsBadge(const std::optional<QString>& tagsCsv, QWidget* parent = nullptr);
};

// Under a case's title in the list: the badges and the activity time, then
// the cleaned last message in at most two lines when it says anything.
class FeedbackCaseSummary : public QWidget {
    Q_OBJECT

public:
    explicit FeedbackCaseSummary(const models::FeedbackCase& feedbackCase, QWidget* parent = nullptr);
};

}  // namespace community::feedback
