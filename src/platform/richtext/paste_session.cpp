/*
 * Reads the clipboard lazily through the bridge and caches the outcome per kind. Texts are cleaned
 * of unpaired surrogates before they are cached, so htmlDocument, which starts from html(), parses
 * the cleaned text. Long texts are cleaned and parsed on a worker, short ones in place. A failed
 * read adds a line to the shared failure list and is then cached as nothing.
 */
#include "platform/richtext/paste_session.h"

#include "platform/async/off_thread.h"
#include "platform/core/failure.h"

namespace platform::richtext {

namespace {

QString failureText(const char* what, std::exception_ptr error) {
    return QString::fromLatin1(what) + QStringLiteral(": ") + describeException(error);
}

// The check runs over every unit; for a large paste that is worker work too.
QCoro::Task<QString> withSurrogatesReplacedOffTheUiThreadWhenLarge(QString text) {
    // 131071 units are still handled here; 131072 go to the worker.
    if (text.size() < kOffThreadParseChars) co_return withUnpairedSurrogatesReplaced(std::move(text));
    co_return co_await platform::async::runOffThread(
        [text = std::move(text)]() mutable { return withUnpairedSurrogatesReplaced(std::move(text)); });
}

}  // namespace

QString withUnpairedSurrogatesReplaced(QString text) {
    const qsizetype size = text.size();
    // Fetched only at the first replacement, because QString::data() detaches shared text; text
    // that needs no change is not copied. Replacing one unit by one keeps size valid.
    QChar* data = nullptr;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate()) continue;
        // A high unit directly followed by a low one is a pair, and both are passed over. A high
        // unit before "a" is replaced alone, and a low unit followed by a high one at the end
        // gives two replacements.
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (!data) data = text.data();
        data[i] = QChar(QChar::ReplacementCharacter);
    }
    return text;
}

QCoro::Task<std::optional<QString>> PasteSession::text() {
    // The outer optional tells whether the outcome is known, the inner one whether there was a
    // text. An empty clipboard or a failed read is thus remembered too, and not tried again.
    if (!text_) {
        std::optional<QString> value;
        try {
            value = co_await bridge_.readText();
        } catch (...) {
            readFailures_ << failureText("text", std::current_exception());
        }
        if (value) value = co_await withSurrogatesReplacedOffTheUiThreadWhenLarge(std::move(*value));
        text_ = std::move(value);
    }
    // A copy: QCoro moves from an lvalue given to co_return.
    co_return std::optional<QString>(*text_);
}

QCoro::Task<std::optional<QString>> PasteSession::html() {
    if (!html_) {
        std::optional<QString> value;
        // Without support the outcome is none, with no entry in the failure list.
        if (bridge_.supportsHtml()) {
            try {
                value = co_await bridge_.readHtml();
            } catch (...) {
                readFailures_ << failureText("HTML", std::current_exception());
            }
        }
        if (value) value = co_await withSurrogatesReplacedOffTheUiThreadWhenLarge(std::move(*value));
        html_ = std::move(value);
    }
    co_return std::optional<QString>(*html_);
}

QCoro::Task<const HtmlDocument*> PasteSession::htmlDocument() {
    const std::optional<QString> source = co_await html();
    if (!documentParsed_) {
        documentParsed_ = true;
        // A large paste is parsed on a worker: under its limits the parse of
        // a few megabytes still takes seconds the window must not freeze for.
        if (source && source->size() >= kOffThreadParseChars) {
            document_ = co_await platform::async::runOffThread([html = *source] { return HtmlDocument::parse(html); });
        } else if (source) {
            document_ = HtmlDocument::parse(*source);
        }
    }
    // Points into the session, so it is valid no longer than the session itself.
    co_return document_ ? &*document_ : nullptr;
}

QCoro::Task<std::optional<ClipboardImage>> PasteSession::image() {
    if (!image_) {
        std::optional<ClipboardImage> value;
        if (bridge_.supportsImage()) {
            try {
                value = co_await bridge_.readImage();
            } catch (...) {
                readFailures_ << failureText("image", std::current_exception());
            }
        }
        // Exactly kMaxPastedImageBytes is still accepted. A rejected image is cached as none and
        // is not listed as a failure.
        if (value && (value->bytes.isEmpty() || value->bytes.size() > kMaxPastedImageBytes)) value.reset();
        image_ = std::move(value);
    }
    co_return std::optional<ClipboardImage>(*image_);
}

}  // namespace platform::richtext
