/*
 * Carries out a paste by trying ways of inserting in a fixed order and stopping at the first that
 * inserts something. Both coroutine hooks hold the controller, await the session's reads, test the
 * controller again and then edit it, with no suspension between that test and the edit that
 * follows. An answer of false means nothing was inserted here, and the caller may go on with its
 * own paste. A trace object is filled along the way and sent out at each exit once it exists. The
 * two synchronous hooks touch no controller: they hand back the content in a changed form.
 */
#include "content/clipboard/paste_hooks.h"

#include "content/clipboard/clipboard_proof.h"
#include "content/clipboard/clipboard_text.h"
#include "content/clipboard/paste_activity.h"
#include "content/clipboard/paste_decisions.h"
#include "content/clipboard/paste_trace.h"
#include "content/clipboard/pasted_delta.h"
#include "content/clipboard/pasted_images.h"
#include "platform/richtext/copy_buffer.h"
#include "platform/richtext/paste_session.h"
#include "platform/richtext/rich_text_controller.h"

namespace content::clipboard {

namespace {

using platform::richtext::Delta;
using platform::richtext::PasteSession;
using platform::richtext::RichTextController;

// Tested before the first read and again after awaited reads, since the controller may be disposed
// or become read-only while the coroutine is suspended.
bool usable(const std::shared_ptr<RichTextController>& controller) {
    return controller && !controller->isDisposed() && !controller->isReadOnly();
}

// Counts one clipboard-paste hook out exactly once, however it leaves.
class PasteActivityGuard {
public:
    explicit PasteActivityGuard(qint64 id) : id_(id), count_(beginPasteActivity(id)) {}
    // A copy would run the destructor a second time for one begin and upset the count, hence no
    // copying.
    PasteActivityGuard(const PasteActivityGuard&) = delete;
    PasteActivityGuard& operator=(const PasteActivityGuard&) = delete;
    ~PasteActivityGuard() { endPasteActivity(id_); }
    [[nodiscard]] int count() const { return count_; }

private:
    qint64 id_;
    int count_;
};

// A trace record, assembled only when a sink listens.
class PasteTrace {
public:
    PasteTrace(const QString& hook, RichTextController& controller, qint64 controllerId)
        : enabled_(hasPasteTraceSink()) {
        // Whether to record is settled here once: a sink attached while the paste runs gets no
        // record of it, and no paste id is used up without a sink.
        if (!enabled_) return;
        record_.pasteId = nextPasteId();
        record_.controllerId = controllerId;
        record_.controllerTag = QStringLiteral("RichTextController@0x%1").arg(quintptr(&controller), 0, 16);
        record_.hook = hook;
        record_.selectionBase = controller.selection().base;
        record_.selectionExtent = controller.selection().extent;
        record_.documentLength = controller.length();
        // Taken in the constructor, before the hook's first await, because after a resumption the
        // stack would no longer show who started the paste.
        if (hook == QLatin1String("clipboard-paste")) record_.stack = currentStackLines();
    }

    void reads(const std::optional<QString>& text, const std::optional<QString>& html, const PasteSession& session) {
        if (!enabled_) return;
        record_.textPreview = text ? previewSnippet(*text) : QString();
        record_.htmlPreview = html ? previewSnippet(*html) : QString();
        record_.readFailures = session.readFailures();
    }
    void proof(const ClipboardProofCheck& check) {
        if (enabled_) record_.proof = check;
    }
    void image(const QByteArray& bytes) {
        if (enabled_) record_.imageHead = byteHead(bytes);
    }
    void fail(std::exception_ptr error) {
        if (enabled_) {
            record_.error = platform::describeException(error);
            record_.errorStack = failureStackLines(error);
        }
        finish(QStringLiteral("exception"));
    }
    // Sends the record at most once: after the emit the trace is switched off, so later calls on
    // it do nothing. Every exit after the trace is built has to come through here or through fail,
    // or its record is lost.
    void finish(const QString& outcome) {
        if (!enabled_) return;
        record_.outcome = outcome;
        emitPasteTrace(record_);
        enabled_ = false;
    }

private:
    bool enabled_;
    PasteTraceRecord record_;
};

// The formula-marker step of both hooks: text with math placeholders and no
// markup of its own in the HTML becomes text and formulas.
bool pasteMathMarkerText(RichTextController& controller, const platform::richtext::HtmlDocument* document,
                         const QString& normalized, const PasteEmbedPolicy& policy) {
    // The insertion runs only when the marker test passes. It can still answer false, for instance
    // when the policy filtered out everything, and the calling hook then goes on to its next step.
    return isPlainMathMarkerPaste(document, normalized) &&
           insertDeltaAtSelection(controller, convertMathPlaceholders(Delta().insert(normalized), policy));
}

}  // namespace

// The context is taken by value so that it lives in the coroutine frame across suspensions. The
// session is a reference and must outlive the task.
QCoro::Task<bool> handleClipboardPaste(PasteContext context, PasteSession& session) {
    // This shared pointer keeps the controller alive until the hook ends, even if its owner lets
    // go during an await. An empty getter counts as no controller.
    std::shared_ptr<RichTextController> controller = context.controllerOf ? context.controllerOf() : nullptr;
    if (!usable(controller)) co_return false;
    const qint64 id = clipboardDebugControllerId(*controller);
    PasteTrace trace(QStringLiteral("clipboard-paste"), *controller, id);
    // The guard also covers the early return below. A first paste counts 1; one started during its
    // awaits counts 2, answers false and counts only itself out, so the first goes on undisturbed.
    const PasteActivityGuard activity(id);
    if (activity.count() >= 2) {
        trace.finish(QStringLiteral("default-fallback"));
        co_return false;
    }
    try {
        const std::optional<QString> html = co_await session.html();
        const platform::richtext::HtmlDocument* document = co_await session.htmlDocument();
        const std::optional<QString> text = co_await session.text();
        trace.reads(text, html, session);
        if (!usable(controller)) {
            trace.finish(QStringLiteral("default-fallback"));
            co_return false;
        }
        const ClipboardProofCheck check = evaluateClipboardProof(html, document, text, *controller);
        trace.proof(check);

        const platform::richtext::CopiedContent& buffer = platform::richtext::copyBuffer();
        // The buffer is looked up after the last await, so it is the present copy that is compared
        // and not the one from when the hook began. An empty buffer can't be the source of the
        // paste and skips the match.
        if (!buffer.delta.isEmpty() &&
            copiedTextMatchesClipboard(check.strong && check.hasInternalHtmlMarker, buffer.plainText, text,
                                       check.accepted())) {
            // The copied content gets new formula ids first, then loses the embeds this
            // controller's policy refuses, then its refused links. A copy from a field with a
            // wider policy is thus cut down to what the target takes.
            const Delta delta = keepAllowedLinks(
                filterEmbedsByPolicy(prepareInternalDeltaForPaste(buffer.delta), context.policy));
            // False when nothing is left to insert after the filters, or without a valid
            // selection; the text step below is then tried.
            if (insertDeltaAtSelection(*controller, delta)) {
                trace.finish(QStringLiteral("internal-delta"));
                co_return true;
            }
        }

        if (text) {
            const QString normalized = normalizeClipboardText(*text);
            // The text of an editor's own copy (which writes formulas as
            // placeholders) is left to the toolkit, which pastes the copied
            // Delta with every embed instead of formulas read from LaTeX.
            const bool ownCopy = !buffer.delta.isEmpty() &&
                                 clipboardTextsMatch(normalizeClipboardText(buffer.plainText), normalized);
            if (!ownCopy && pasteMathMarkerText(*controller, document, normalized, context.policy)) {
                trace.finish(QStringLiteral("plain-math-marker"));
                co_return true;
            }
        }
        trace.finish(QStringLiteral("default-fallback"));
        co_return false;
    } catch (...) {
        // The trace only notes the failure. It is thrown on to whoever awaits the task, and the
        // activity guard counts the paste out while unwinding.
        trace.fail(std::current_exception());
        throw;
    }
}

// Unlike the hook above, this one neither counts paste activity nor consults the copy buffer.
QCoro::Task<bool> handleUnprocessedPaste(PasteContext context, PasteSession& session) {
    std::shared_ptr<RichTextController> controller = context.controllerOf ? context.controllerOf() : nullptr;
    if (!usable(controller)) co_return false;
    PasteTrace trace(QStringLiteral("unprocessed-paste"), *controller, clipboardDebugControllerId(*controller));
    try {
        const std::optional<QString> text = co_await session.text();
        const std::optional<QString> html = co_await session.html();
        const platform::richtext::HtmlDocument* document = co_await session.htmlDocument();
        trace.reads(text, html, session);
        // Collected as plain strings before the image is awaited, so the later steps don't need
        // the document any more.
        const QStringList sources = htmlImageSources(document);
        if (!usable(controller)) {
            trace.finish(QStringLiteral("default-fallback"));
            co_return false;
        }

        if (text && pasteMathMarkerText(*controller, document, normalizeClipboardText(*text), context.policy)) {
            trace.finish(QStringLiteral("plain-math-marker"));
            co_return true;
        }

        const auto image = co_await session.image();
        if (!usable(controller)) {
            trace.finish(QStringLiteral("default-fallback"));
            co_return false;
        }
        if (image) {
            trace.image(image->bytes);
            // The first HTML image is taken to be the clipboard's image.
            if (const auto uri = pasteImageBytesAsDataUri(image->bytes, image->mimeType)) {
                // The first source is left out because the bytes already stand for it. With three
                // sources the list is the data URI followed by those of the second and third that
                // may be pasted; with one source it is the data URI alone.
                const bool withHtml = sources.size() > 1;
                const QStringList list = withHtml ? QStringList{*uri} + collectPastableImageSources(sources.mid(1))
                                                  : QStringList{*uri};
                // A refusal by the policy isn't final here: control falls through to the HTML
                // images, which the same policy refuses again, and ends at the fallback.
                if (pasteImagesAtSelection(*controller, list, context.policy)) {
                    trace.finish(withHtml ? QStringLiteral("image-bytes+html") : QStringLiteral("image-bytes"));
                    co_return true;
                }
            }
        }

        if (!sources.isEmpty()) {
            // Without usable image bytes nothing stands for the first source, so here the whole
            // list is judged.
            const QStringList usableSources = collectPastableImageSources(sources);
            if (!usableSources.isEmpty() && pasteImagesAtSelection(*controller, usableSources, context.policy)) {
                trace.finish(QStringLiteral("html-images"));
                co_return true;
            }
        }
        trace.finish(QStringLiteral("default-fallback"));
        co_return false;
    } catch (...) {
        trace.fail(std::current_exception());
        throw;
    }
}

std::optional<Delta> handleDeltaPaste(const PasteEmbedPolicy& policy, const Delta& delta, bool external) {
    if (!external) return std::nullopt;
    // Placeholders are converted first so that the formulas they yield pass through the policy
    // too. A result is given even when no step changed the Delta.
    return keepAllowedLinks(keepPastableImages(convertMathPlaceholders(delta, policy)));
}

QString handlePlainTextPaste(const QString& text) { return normalizeClipboardText(text); }

}  // namespace content::clipboard
