#pragma once

#include "platform/richtext/copy_buffer.h"
#include "platform/richtext/delta.h"
#include "platform/richtext/rich_text_controller.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

// The toolkit's own copy and paste on a controller, through its clipboard
// configuration and the process-wide clipboard bridge.
namespace platform::richtext {

// Replaces the selected range (read and clamped now; the final "\n" is never
// replaced) with `content` and puts a collapsed caret after it. False, and
// nothing changed, without a valid selection or content. A failing
// replacement throws and changes nothing.
bool replaceSelection(RichTextController& controller, const Delta& content);

// The plain text of a slice: its texts, and each embed as the
// configuration's plain text for it (U+FFFC without one).
[[nodiscard]] QString plainTextOfSlice(const RichTextController& controller, const Delta& slice);

// Copies the selection into the copy buffer (the slice and its plain text)
// and puts the plain text on the clipboard; none for a collapsed or invalid
// selection. A cut then deletes the range that was selected when the copy
// began, mapped through changes made while the clipboard was written; a
// read-only controller copies and deletes nothing. A failing write goes to
// the unhandled-error sink; the buffer keeps the copy and a cut deletes
// nothing.
[[nodiscard]] QCoro::Task<std::optional<CopiedContent>> copySelection(std::shared_ptr<RichTextController> controller,
                                                                      bool cut);

// The toolkit's paste, for an editable controller with a valid selection; the
// configuration's hooks are asked in their order:
//   1. onClipboardPaste; true ends the paste.
//   3. Readable HTML is converted (htmlToDelta), passed to onDeltaPaste with
//      the flag true and inserted; the paste ends when something was
//      inserted, and goes on when the HTML gave nothing.
//   5. Image bytes become a source through onImagePaste and are inserted
//      through the insertImages service.
//   6. Without plain text onUnprocessedPaste decides. Otherwise the text
//      passes onPlainTextPaste; when it is the text of the copy buffer
//      (copiedTextMatches), the buffer's Delta is pasted through
//      prepareCopiedDelta and filterByPolicy, else the text.
// True when the paste inserted something. A failure ends the paste with the
// document as the last whole replacement left it and goes to the
// unhandled-error sink.
[[nodiscard]] QCoro::Task<bool> paste(std::shared_ptr<RichTextController> controller);

}  // namespace platform::richtext
