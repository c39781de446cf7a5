#pragma once

#include "content/clipboard/paste_embed_policy.h"
#include "platform/richtext/delta.h"
#include "platform/richtext/selection.h"

#include <memory>

namespace platform::richtext {
class RichTextController;
}

namespace content::editor {

// Every editor controller of the program is made here, so that each carries
// the program's clipboard handling and its paste policy: the clipboard
// configuration for the policy (its hooks reach the controller through a
// getter bound once it exists), the controller over the document and the
// selection, and the policy registered on it.
[[nodiscard]] std::shared_ptr<platform::richtext::RichTextController> createAppQuillController(
    platform::richtext::Delta document,
    platform::richtext::Selection selection = platform::richtext::Selection::collapsed(0),
    content::clipboard::PasteEmbedPolicy policy = {});

}  // namespace content::editor
