/*
 * Fills in a small help card for a topic; the topic key also serves as the card's key, so two
 * links to one topic share it.
 */
#include "spectrum_editor/views/staging/help_link.h"

#include "app/shared_views/help_topic_card.h"

namespace workspace {

QWidget* workspaceHelpLink(const QString& topicKey, const QString& title, const QString& body) {
    app::shared_views::HelpTopicCard::Options help;
    help.key = topicKey;
    help.title = title;
    help.body = body;
    help.topicKey = topicKey;
    help.iconSize = 16;
    help.label = QStringLiteral("查看说明");
    return new app::shared_views::HelpTopicCard(help);
}

}  // namespace workspace
