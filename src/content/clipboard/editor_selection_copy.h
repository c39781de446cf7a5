#pragma once

#include "content/clipboard/clipboard_export.h"
#include "content/clipboard/clipboard_ticket.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace platform::richtext {
class RichTextController;
}

namespace content::clipboard {

// What the view that registers the copy action gives.
struct CopyOptions {
    bool omitAuthorTodos = false;
    MediaUrlResolver imageResolver;
    MediaUrlResolver videoResolver;
};

// The copy protocol, in its order: the toolkit copies the selection (buffer
// and plain text; a collapsed selection ends here); the slice is filtered by
// the controller's policy; the plain text comes from the export when to-dos
// are omitted or a resolver is given, else from the toolkit; a blank text
// ends the copy; the HTML is exported, a ticket issued, HTML and text written
// (writeClipboardHtmlAndText), and a ticket recorded with
// requiresInternalHtmlMarker when the HTML was written, else
// allowMissingHtml. A cut then deletes the range selected when the copy
// began, mapped through the changes made meanwhile, and never in a read-only
// view. It never fails: failures go to the unhandled-error sink.
[[nodiscard]] QCoro::Task<> copyEditorSelection(std::shared_ptr<platform::richtext::RichTextController> controller,
                                                bool cut, CopyOptions options = {});

// Writes the framed HTML (wrapClipboardHtml) and the plain text as one
// clipboard entry when the bridge supports HTML and answers true; else, or
// when that fails, writes the plain text alone and answers false.
[[nodiscard]] QCoro::Task<bool> writeClipboardHtmlAndText(QString html, QString plainText, ClipboardProof proof);

}  // namespace content::clipboard
