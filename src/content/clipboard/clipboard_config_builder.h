#pragma once

#include "content/clipboard/paste_hooks.h"
#include "platform/richtext/clipboard_config.h"

namespace content::clipboard {

// The clipboard configuration of every editor controller of the program,
// for its policy. It is made before its controller, so the hooks reach the
// controller through `controllerOf`, bound once the controller exists.
//
// Hooks: handleClipboardPaste, handleDeltaPaste, pasteImageBytesAsDataUri,
// handlePlainTextPaste, handleUnprocessedPaste. Services: the policy filter,
// the image inserter bound to the policy (the toolkit's image step uses it
// too, so formula-only fields take no screenshot), and
// collectPastableImageSources. For the toolkit's own copy and plain-text
// step: the builders' embed texts, the copied-text match of the paste side
// and the copied Delta with fresh formula ids and safe links.
[[nodiscard]] platform::richtext::ClipboardConfig buildClipboardConfig(PasteEmbedPolicy policy,
                                                                       ControllerGetter controllerOf);

}  // namespace content::clipboard
