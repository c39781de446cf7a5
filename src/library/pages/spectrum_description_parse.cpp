/*
 * Turns stored text into a Delta document by trying it as ops first and then as one plain-text
 * insert, so bad ops never lose the text.
 */
#include "library/pages/spectrum_description_parse.h"

#include "content/format/delta_readers.h"

namespace library::pages {

ParsedSpectrumDescription parseSpectrumDescription(const QString& stored) {
    const QString text = stored.trimmed();
    if (text.isEmpty()) return {};
    if (const auto ops = content::format::storedDeltaOpList(text)) {
        try {
            auto document = platform::richtext::Delta::fromJson(*ops);
            // Ops that parse but do not form a document fall through to plain text, just as a
            // throw does.
            if (document.isDocument()) return {std::move(document), false};
        } catch (...) {
            // Ops the document refuses: the text is kept as plain text below.
        }
    }
    platform::richtext::Delta document;
    document.insert(text.endsWith(u'\n') ? text : text + u'\n');
    return {std::move(document), true};
}

}  // namespace library::pages
