/*
 * Converts the formula markers of a draft between encoded and readable LaTeX; both directions
 * share one scan that copies the text between markers unchanged and rewrites only their inside.
 */
#include "solution_flow/segments/stem_draft_text.h"

#include "content/format/math_embed_data.h"
#include "content/format/uri_component.h"

#include <QRegularExpression>

namespace solution_flow::segments {

namespace {

const QString kOpen = QStringLiteral("[[math:");
const QString kClose = QStringLiteral("]]");

// Rewrites the inside of every "[[math:" … "]]" marker; the shortest inside
// wins, as the stored form never holds "]".
template <class Rewrite>
QString rewriteMarkers(const QString& text, Rewrite rewrite) {
    static const QRegularExpression marker(QStringLiteral(R"(\[\[math:(.+?)\]\])"));
    QString out;
    qsizetype next = 0;
    auto matches = marker.globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        out += text.mid(next, match.capturedStart() - next);
        out += kOpen + rewrite(match.captured(1)) + kClose;
        next = match.capturedEnd();
    }
    out += text.mid(next);
    return out;
}

}  // namespace

QString readableStemDraftText(const QString& stored) {
    return rewriteMarkers(stored, [](const QString& inside) {
        const QString latex = content::format::decodeMathPlaceholder(inside);
        // LaTeX such as "a]]b" keeps its encoded inside, since the decoded text would close the
        // marker after "a".
        return latex.contains(kClose) || latex.isEmpty() ? inside : latex;
    });
}

QString storedStemDraftText(const QString& shown) {
    return rewriteMarkers(shown, [](const QString& inside) {
        // Decoding and encoding again tells the two forms apart: "F%3Dma" comes back identical and
        // is kept, while "F=ma" comes back as "F%3Dma", so it is encoded.
        const QString encoded = content::format::encodeUriComponent(content::format::decodeMathPlaceholder(inside));
        return encoded == inside ? inside : content::format::encodeUriComponent(inside);
    });
}

}  // namespace solution_flow::segments
