/*
 * Brings clipboard texts into a comparable form and compares them at three strengths.
 * normalizeClipboardText evens out what may change in transit, and clipboardDigest hashes its
 * result. The two match functions do not normalise, so callers must do that first; the loose one
 * builds on the strict one and also forgives differences in object placeholders.
 */
#include "content/clipboard/clipboard_text.h"

#include <QRegularExpression>

#include <cstdint>

namespace content::clipboard {

namespace {

constexpr char16_t kObjectReplacement = 0xFFFC;
constexpr char16_t kReplacement = 0xFFFD;

bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

QString trimTrailingBreaks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0) {
        const char16_t c = text.at(end - 1).unicode();
        // NUL counts as a break, so "a\n\0" becomes "a"; breaks inside the text stay.
        if (c != u'\0' && c != u'\r' && c != u'\n') break;
        --end;
    }
    return text.left(end);
}

const QRegularExpression& mathPlaceholderPattern() {
    // At least one character must follow the colon, so "[[math:]]" is ordinary text.
    static const QRegularExpression pattern(QStringLiteral(R"(\[\[math:[^\]]+\]\])"));
    return pattern;
}

bool holdsObjectPlaceholder(const QString& text) {
    return text.contains(QChar(kObjectReplacement)) || text.contains(QChar(kReplacement)) ||
           mathPlaceholderPattern().match(text).hasMatch();
}

QString canonicalPlaceholders(QString text) {
    text.replace(mathPlaceholderPattern(), QString(QChar(kObjectReplacement)));
    text.replace(QChar(kReplacement), QChar(kObjectReplacement));
    return text;
}

}  // namespace

QString normalizeClipboardText(const QString& text) {
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'\r':
            out += QLatin1Char('\n');
            // Skips the second half of "\r\n", so the pair gives one break while "\r\r" gives two.
            if (i + 1 < size && text.at(i + 1) == QLatin1Char('\n')) ++i;
            break;
        case 0x2028:
        case 0x2029: out += QLatin1Char('\n'); break;
        case 0x200B:
        case 0xFEFF: break;
        default: out += QChar(c);
        }
    }
    // Percent escapes, on the text already freed of the removed characters.
    for (qsizetype i = 0; i + 2 < out.size(); ++i) {
        // Escapes are not decoded, only written in upper case, so "%2f" and "%2F" compare equal.
        if (out.at(i) != QLatin1Char('%') || !isHexDigit(out.at(i + 1)) || !isHexDigit(out.at(i + 2))) continue;
        out[i + 1] = out.at(i + 1).toUpper();
        out[i + 2] = out.at(i + 2).toUpper();
        i += 2;
    }
    return out;
}

// FNV-1a with 64 bits, fed whole UTF-16 units instead of bytes, after the normalised length. The
// empty text gives "0:cbf29ce484222325". Trailing breaks count here: "a" and "a\n" have different
// digests although clipboardTextsMatch accepts them.
QString clipboardDigest(const QString& text) {
    const QString normalized = normalizeClipboardText(text);
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const QChar unit : normalized) {
        hash ^= unit.unicode();
        // Unsigned overflow wraps, which the hash relies on.
        hash *= 0x100000001b3ULL;
    }
    return QString::number(normalized.size()) + QLatin1Char(':') +
           QStringLiteral("%1").arg(hash, 16, 16, QLatin1Char('0'));
}

bool clipboardTextsMatch(const QString& a, const QString& b) {
    if (a == b) return true;
    const QString trimmedA = trimTrailingBreaks(a);
    const QString trimmedB = trimTrailingBreaks(b);
    return trimmedA == b || a == trimmedB || trimmedA == trimmedB;
}

bool looseClipboardTextsMatch(const QString& a, const QString& b) {
    if (clipboardTextsMatch(a, b)) return true;
    if (!holdsObjectPlaceholder(a) || !holdsObjectPlaceholder(b)) return false;
    const QString canonicalA = canonicalPlaceholders(a);
    const QString canonicalB = canonicalPlaceholders(b);
    if (clipboardTextsMatch(canonicalA, canonicalB)) return true;
    const qsizetype countA = canonicalA.count(QChar(kObjectReplacement));
    const qsizetype countB = canonicalB.count(QChar(kObjectReplacement));
    // One placeholder may be lost or added: "x", U+FFFC, "y", U+FFFC against "x", U+FFFC, "y" has
    // counts 2 and 1, and both strip to "xy". A difference of two fails. Positions are not
    // compared.
    if (countA == 0 || countB == 0 || std::abs(countA - countB) > 1) return false;
    QString strippedA = canonicalA;
    QString strippedB = canonicalB;
    strippedA.remove(QChar(kObjectReplacement));
    strippedB.remove(QChar(kObjectReplacement));
    // Trimmed after stripping because a removed placeholder can leave a break at the end: "x\n"
    // plus U+FFFC becomes "x\n", then "x".
    return trimTrailingBreaks(strippedA) == trimTrailingBreaks(strippedB);
}

}  // namespace content::clipboard
