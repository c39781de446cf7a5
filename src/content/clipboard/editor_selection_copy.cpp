/*
 * Copies or cuts a controller's selection as a coroutine. copyEditorSelection is the outer
 * boundary that reports whatever copySteps throws; copySteps makes the texts and the ticket, hands
 * them to writeToClipboard and uses its three-way answer to choose the recorded ticket's mode and
 * to decide whether a cut may delete. The controller can be disposed while a step is suspended, so
 * copySteps checks it again after each await.
 */
#include "content/clipboard/editor_selection_copy.h"

#include "content/clipboard/clipboard_proof.h"
#include "content/clipboard/paste_embed_policy.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/clipboard_actions.h"
#include "platform/richtext/clipboard_bridge.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/tracked_range.h"

namespace content::clipboard {

namespace {

using platform::richtext::RichTextController;

bool usable(const std::shared_ptr<RichTextController>& controller) { return controller && !controller->isDisposed(); }

// A cut needs text told apart from nothing, because it may delete after the first but not after
// the second.
enum class Written { htmlAndText, text, nothing };

// The parameters are taken by value so that they live in the coroutine's frame; references could
// dangle once the caller goes on during a suspension.
QCoro::Task<Written> writeToClipboard(QString html, QString plainText, ClipboardProof proof) {
    platform::richtext::ClipboardBridge& bridge = platform::richtext::clipboardBridge();
    if (bridge.supportsHtml()) {
        bool written = false;
        try {
            co_await bridge.writeHtmlAndText(wrapClipboardHtml(html, proof), plainText);
            written = true;
        } catch (...) {
            platform::async::reportUnhandledError(std::current_exception(), QStringLiteral("writeClipboardHtmlAndText"));
        }
        // A failed HTML write goes on to the plain text below. That second write cannot stand in
        // the handler, as C++ forbids co_await there.
        if (written) co_return Written::htmlAndText;
    }
    try {
        co_await bridge.writeText(plainText);
        co_return Written::text;
    } catch (...) {
        platform::async::reportUnhandledError(std::current_exception(), QStringLiteral("writeClipboardHtmlAndText"));
    }
    // Reached when the plain text write threw, whether or not HTML was tried before it.
    co_return Written::nothing;
}

QCoro::Task<> copySteps(std::shared_ptr<RichTextController> controller, bool cut, CopyOptions options) {
    if (!usable(controller)) co_return;
    const auto selection = controller->selection();
    // Leaves before the clipboard or a ticket is touched. The end tracked below is held to
    // length() - 1, so that a cut spares the document's closing newline: in a length of 10, a
    // selection from 4 to 10 is tracked from 4 to 9.
    if (!selection.isValid() || selection.isCollapsed()) co_return;
    // The range a cut deletes, followed through what is typed while the
    // clipboard is written.
    platform::richtext::TrackedRange range(controller, selection.start(),
                                           std::min(selection.end(), controller->length() - 1));

    // 1. The toolkit's own copy: the buffer and the plain text.
    const auto copied = co_await platform::richtext::copySelection(controller, false);
    if (!copied || !usable(controller)) co_return;

    // 2. The slice as the controller's policy lets it go.
    platform::richtext::Delta slice = copied->delta;
    if (const auto policy = pasteEmbedPolicyOf(*controller)) slice = filterEmbedsByPolicy(slice, *policy);

    // 3, 4. The plain text; a blank one ends the copy.
    const bool exported = options.omitAuthorTodos || options.imageResolver || options.videoResolver;
    const QString plainText = exported ? plainTextOfDeltaSelection(slice, options.omitAuthorTodos,
                                                                   options.imageResolver, options.videoResolver)
                                       : copied->plainText;
    // Trimming serves the test alone; a text that passes is written with its blanks. Leaving here
    // issues no ticket, so those of an earlier copy stay in place.
    if (plainText.trimmed().isEmpty()) co_return;

    // 5 to 8. HTML, the ticket, the write and the recorded ticket.
    const QString html =
        deltaToClipboardHtml(slice, options.omitAuthorTodos, options.imageResolver, options.videoResolver);
    // Issued before the write because the framed HTML carries the proof made from this ticket.
    const InternalClipboardTicket ticket = issueClipboardTicket(*controller, plainText);
    const Written written = co_await writeToClipboard(html, plainText, ClipboardProof::fromTicket(ticket));
    if (!usable(controller)) co_return;
    // Recorded after the write because the mode depends on its outcome, so the 10000 ms run from
    // here and not from the start of the copy. A write that reached nothing is recorded as
    // allowMissingHtml too.
    recordClipboardTicket(*controller,
                          written == Written::htmlAndText ? LegacyCompatMode::requiresInternalHtmlMarker
                                                          : LegacyCompatMode::allowMissingHtml,
                          plainText);

    // 9. The cut; not when nothing reached the clipboard, which would lose
    // the text.
    if (cut && written != Written::nothing && !controller->isReadOnly() && range.end() > range.start())
        controller->replace(range.start(), range.end() - range.start(), platform::richtext::Delta(),
                            platform::richtext::Selection::collapsed(range.start()));
}

}  // namespace

QCoro::Task<> copyEditorSelection(std::shared_ptr<RichTextController> controller, bool cut, CopyOptions options) {
    try {
        // Awaited inside the try, so that an exception thrown after a suspension is caught here as
        // well.
        co_await copySteps(std::move(controller), cut, std::move(options));
    } catch (...) {
        platform::async::reportUnhandledError(std::current_exception(), QStringLiteral("copyEditorSelection"));
    }
}

QCoro::Task<bool> writeClipboardHtmlAndText(QString html, QString plainText, ClipboardProof proof) {
    co_return co_await writeToClipboard(std::move(html), std::move(plainText), std::move(proof)) == Written::htmlAndText;
}

}  // namespace content::clipboard
