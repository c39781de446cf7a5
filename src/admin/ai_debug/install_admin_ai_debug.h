#pragma once

namespace admin {

// Registers the AI debugging page as the console's "adminAiPromptDebug"
// screen. Its own library sits above the console's, so it installs itself.
void installAdminAiDebug();

}  // namespace admin
