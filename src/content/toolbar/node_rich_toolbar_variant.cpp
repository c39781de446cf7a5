/*
 * Decides whether a toolbar may offer table insertion, by variant first and by focus scope second.
 */
#include "content/toolbar/node_rich_toolbar_variant.h"

namespace content::toolbar {

bool isTableInsertAllowed(std::optional<app::dialogs::AppFocusScope> focusScope, NodeRichToolbarVariant variant) {
    if (variant != NodeRichToolbarVariant::content && variant != NodeRichToolbarVariant::section) return false;
    using app::dialogs::AppFocusScope;
    // An absent scope allows insertion, so nullopt with section gives true, while answer has
    // already returned false.
    return !focusScope || *focusScope == AppFocusScope::contentEditor || *focusScope == AppFocusScope::sectionEditor;
}

}  // namespace content::toolbar
