/*
 * Moves document slices, images and text between a controller's selection, the clipboard bridge
 * and the copy buffer. A copy keeps the formatted slice in the buffer but writes just its plain
 * text to the clipboard; a paste that reads that text back can then insert the slice with its
 * formatting. The paste tries one kind of content after another until one is inserted. Both tasks
 * hold the controller by shared_ptr and check its state again after a wait before they change it,
 * since it can be disposed or become read-only meanwhile.
 */
#include "platform/richtext/clipboard_actions.h"

#include "platform/async/unawaited.h"
#include "platform/richtext/clipboard_bridge.h"
#include "platform/richtext/clipboard_config.h"
#include "platform/richtext/html_to_delta.h"
#include "platform/richtext/paste_session.h"
#include "platform/richtext/tracked_range.h"

namespace platform::richtext {

namespace {

// One UTF-16 unit, the length an embed has in a Delta, so text built with it lines up with the
// slice.
const QChar kObjectReplacement(0xFFFC);

bool usable(const std::shared_ptr<RichTextController>& controller) {
    return controller && !controller->isDisposed();
}

bool editable(const std::shared_ptr<RichTextController>& controller) {
    return usable(controller) && !controller->isReadOnly() && controller->selection().isValid();
}

// Each image gets a line break of its own: two sources give embed, "\n", embed, "\n", a length of
// 4.
Delta imagesDelta(const QStringList& sources) {
    Delta delta;
    for (const QString& source : sources) {
        delta.insertEmbed(platform::json::Json{{"image", source.toStdString()}});
        delta.insert(QStringLiteral("\n"));
    }
    return delta;
}

// `session` is a reference into the frame of paste(), which waits for this task and so outlives
// it. Exceptions are left to paste() as well.
QCoro::Task<bool> pasteSteps(std::shared_ptr<RichTextController> controller, PasteSession& session) {
    // The configuration is read again after each wait: the controller may
    // have been disposed (and its attachments dropped) meanwhile.
    const auto config = [&]() -> const ClipboardConfig* {
        // Stands in when nothing is installed, so that after a passed editable() check config()
        // can be used without a null test.
        static const ClipboardConfig none;
        if (!usable(controller)) return nullptr;
        const ClipboardConfig* installed = clipboardConfigOf(*controller);
        return installed ? installed : &none;
    };

    // 1. The clipboard-paste hook.
    if (const auto* c = config(); c && c->onClipboardPaste) {
        // Called through a copy: the configuration that holds the hook may be dropped while the
        // hook's task is still waiting.
        const auto hook = c->onClipboardPaste;
        if (co_await hook(session)) co_return true;
    }
    if (!editable(controller)) co_return false;

    // 3. HTML.
    if (const HtmlDocument* document = co_await session.htmlDocument(); document && document->isReadable()) {
        Delta delta = htmlToDelta(*document);
        if (!editable(controller)) co_return false;
        if (!delta.isEmpty()) {
            if (const auto* c = config(); c->onDeltaPaste)
                if (auto adjusted = c->onDeltaPaste(delta, true)) delta = std::move(*adjusted);
            // False when onDeltaPaste left an empty Delta; the paste then goes on to the image
            // bytes.
            if (replaceSelection(*controller, delta)) co_return true;
        }
    }

    // 5. Image bytes.
    if (const auto image = co_await session.image()) {
        if (!editable(controller)) co_return false;
        const auto* c = config();
        std::optional<QString> source;
        // Without this hook there is no source, and the bytes are passed over in favour of the
        // plain text.
        if (c->onImagePaste) source = c->onImagePaste(image->bytes, image->mimeType);
        if (source) {
            const QStringList sources{*source};
            // A refusal by insertImages is not retried with the toolkit's own insertion; the plain
            // text comes next.
            const bool inserted =
                c->insertImages ? c->insertImages(*controller, sources) : replaceSelection(*controller, imagesDelta(sources));
            if (inserted) co_return true;
        }
    }

    // 6. Plain text.
    const std::optional<QString> text = co_await session.text();
    if (!editable(controller)) co_return false;
    if (!text || text->isEmpty()) {
        const auto* c = config();
        if (!c->onUnprocessedPaste) co_return false;
        const auto hook = c->onUnprocessedPaste;
        co_return co_await hook(session);
    }
    const auto* c = config();
    const QString pasted = c->onPlainTextPaste ? c->onPlainTextPaste(*text) : *text;
    const CopiedContent& buffer = copyBuffer();
    // The comparison uses the text after onPlainTextPaste. With "abc" copied and a hook that
    // returns "ABC", plain equality fails and "ABC" goes in as unformatted text.
    const bool fromBuffer = !buffer.delta.isEmpty() &&
                            (c->copiedTextMatches ? c->copiedTextMatches(buffer.plainText, pasted)
                                                  : buffer.plainText == pasted);
    if (fromBuffer) {
        Delta delta = c->prepareCopiedDelta ? c->prepareCopiedDelta(buffer.delta) : buffer.delta;
        if (c->filterByPolicy) delta = c->filterByPolicy(delta);
        // When the policy filter leaves nothing of the slice, the plain text below is inserted
        // instead.
        if (replaceSelection(*controller, delta)) co_return true;
    }
    co_return replaceSelection(*controller, Delta().insert(pasted));
}

}  // namespace

bool replaceSelection(RichTextController& controller, const Delta& content) {
    const Selection selection = controller.selection();
    if (!selection.isValid() || content.isEmpty()) return false;
    // Keeps the final "\n" out of reach: with length 6 and everything selected (0 to 6), `last` is
    // 5 and positions 0 to 5 are replaced.
    const qint64 last = std::max<qint64>(controller.length() - 1, 0);
    const qint64 start = std::clamp<qint64>(selection.start(), 0, last);
    // `start` as the lower bound keeps the replaced length from going negative.
    const qint64 end = std::clamp<qint64>(selection.end(), start, last);
    controller.replace(start, end - start, content, Selection::collapsed(start + content.length()));
    return true;
}

QString plainTextOfSlice(const RichTextController& controller, const Delta& slice) {
    const ClipboardConfig* config = clipboardConfigOf(controller);
    QString text;
    // Retains and deletes have no text and add nothing.
    for (const auto& op : slice.ops()) {
        if (op.isText()) text += op.text();
        else if (op.isEmbed())
            text += config && config->embedPlainText ? config->embedPlainText(op.embed()) : QString(kObjectReplacement);
    }
    return text;
}

QCoro::Task<std::optional<CopiedContent>> copySelection(std::shared_ptr<RichTextController> controller, bool cut) {
    if (!usable(controller)) co_return std::nullopt;
    const Selection selection = controller->selection();
    if (!selection.isValid() || selection.isCollapsed()) co_return std::nullopt;
    const qint64 start = selection.start();
    // A selection of just the final "\n" (5 to 6 at length 6) shrinks to nothing here and copies
    // nothing.
    const qint64 end = std::min(selection.end(), controller->length() - 1);
    if (end <= start) co_return std::nullopt;
    // Has to exist before the wait below, or edits made during it would not move the range.
    TrackedRange range(controller, start, end);
    CopiedContent copied{controller->document().slice(start, end), {}};
    copied.plainText = plainTextOfSlice(*controller, copied.delta);
    setCopyBuffer(copied);
    bool written = true;
    try {
        co_await clipboardBridge().writeText(copied.plainText);
    } catch (...) {
        written = false;
        async::reportUnhandledError(std::current_exception(), QStringLiteral("copySelection"));
    }
    // A cut whose text never reached the clipboard deletes nothing: the text
    // would be gone from everywhere but this program's buffer.
    if (cut && written && usable(controller) && !controller->isReadOnly() && range.end() > range.start()) {
        // Caught separately, so that a failing deletion still returns the copied content to the
        // caller.
        try {
            // replaceSelection would not do here: it refuses empty content and reads the current
            // selection, not the tracked range.
            controller->replace(range.start(), range.end() - range.start(), Delta(),
                                Selection::collapsed(range.start()));
        } catch (...) {
            async::reportUnhandledError(std::current_exception(), QStringLiteral("copySelection"));
        }
    }
    co_return copied;
}

QCoro::Task<bool> paste(std::shared_ptr<RichTextController> controller) {
    if (!editable(controller)) co_return false;
    PasteSession session(clipboardBridge());
    try {
        // Awaited inside the try, so that a failure after a suspension also reaches the handler.
        co_return co_await pasteSteps(controller, session);
    } catch (...) {
        async::reportUnhandledError(std::current_exception(), QStringLiteral("paste"));
    }
    co_return false;
}

}  // namespace platform::richtext
