/*
 * Builds the escaped copy in a single pass over the input, so the ampersand of a reference just
 * written is never escaped again.
 */
#include "platform/richtext/html_escape.h"

namespace platform::richtext {

QString escapeHtml(const QString& text) {
    QString out;
    // An eighth is spare room; the string still grows when references need more.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        case '/': out += QLatin1String("&#47;"); break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace platform::richtext
