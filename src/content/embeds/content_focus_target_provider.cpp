/*
 * Defines the one provider object through which readers and writers share the pending jump.
 */
#include "content/embeds/content_focus_target_provider.h"

namespace content::embeds {

const platform::state::NotifierProvider<ContentFocusTargetNotifier> contentFocusTargetProvider{
    QStringLiteral("contentFocusTargetProvider")};

}  // namespace content::embeds
