#pragma once

#include "app/dialogs/active_scope.h"

#include <optional>

namespace content::toolbar {

// Which field a node rich toolbar serves: a problem stem or a flow
// segment's body, a problem's final answer, or a section body or a
// directory's guide text.
enum class NodeRichToolbarVariant { content, answer, section };

// "插入表格" is offered only to the stem and section toolbars, and only for
// their own editors' scopes (or where the host does not know the scope).
[[nodiscard]] bool isTableInsertAllowed(std::optional<app::dialogs::AppFocusScope> focusScope,
                                        NodeRichToolbarVariant variant);

}  // namespace content::toolbar
