#pragma once

#include <QString>

class QWidget;

namespace workspace {

// "查看说明" beside a control of the workspace: the help topic's card with
// its title and body, at the workspace's text size.
[[nodiscard]] QWidget* workspaceHelpLink(const QString& topicKey, const QString& title, const QString& body);

}  // namespace workspace
