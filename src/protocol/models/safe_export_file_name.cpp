#include "protocol/models/safe_export_file_name.h"

#include "protocol/models/admin_console.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace protocol::models {

namespace {

// Linux refuses a file name longer than 255 bytes; the extension is ASCII.
constexpr qsizetype kMaxNameBytes = 255;
const QString kExtension = QStringLiteral(".json");

bool isRefused(char32_t c) {
    if (c < 0x20 || (c >= 0x7f && c < 0xa0)) return true;  // control characters
    // Embeddings, overrides and isolates would let "evil\u202Enosj.exe"
    // show as something it is not in the save dialog and the file manager.
    if ((c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069)) return true;
    switch (c) {
    case U'<': case U'>': case U':': case U'"': case U'|': case U'?': case U'*':
        return true;
    default:
        return false;
    }
}

bool isTrimmed(char32_t c) { return c == U'.' || QChar::isSpace(c); }

// Dots and white space off the end, or off both ends, by code points.
std::u32string trimmedEnd(std::u32string text) {
    while (!text.empty() && isTrimmed(text.back())) text.pop_back();
    return text;
}

std::u32string trimmed(std::u32string text) {
    text = trimmedEnd(std::move(text));
    std::size_t begin = 0;
    while (begin < text.size() && isTrimmed(text[begin])) ++begin;
    return text.substr(begin);
}

qsizetype utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// The longest start of `text` that fits `limit` bytes of UTF-8 and ends on a
// character boundary, so an emoji or an accented letter is never split.
std::u32string cutToBytes(const std::u32string& text, qsizetype limit) {
    qsizetype bytes = 0;
    std::size_t fits = 0;
    while (fits < text.size() && bytes + utf8Length(text[fits]) <= limit) bytes += utf8Length(text[fits++]);
    if (fits == text.size()) return text;
    const QString whole = QString::fromStdU32String(text);
    const qsizetype cutAt = QString::fromStdU32String(text.substr(0, fits)).size();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, whole);
    graphemes.setPosition(cutAt);
    if (!graphemes.isAtBoundary()) graphemes.toPreviousBoundary();
    const qsizetype boundary = std::max<qsizetype>(graphemes.position(), 0);
    return whole.left(boundary).toStdU32String();
}

bool endsWithExtension(const std::u32string& text) {
    if (text.size() < 5) return false;
    const QString tail = QString::fromStdU32String(text.substr(text.size() - 5));
    return tail.compare(kExtension, Qt::CaseInsensitive) == 0;
}

}  // namespace

QString safeExportFileName(const QString& proposed, std::int64_t spectrumId) {
    const qsizetype slash = std::max(proposed.lastIndexOf(QLatin1Char('/')), proposed.lastIndexOf(QLatin1Char('\\')));
    std::u32string name;
    for (const char32_t c : proposed.mid(slash + 1).toStdU32String())
        if (!isRefused(c)) name.push_back(c);
    name = trimmedEnd(std::move(name));

    // The extension is kept aside, so that cutting a long name keeps it and
    // a name that is only an extension counts as empty.
    std::u32string extension = U".json";
    if (endsWithExtension(name)) {
        extension = name.substr(name.size() - 5);
        name.resize(name.size() - 5);
    }
    name = trimmed(std::move(name));
    name = trimmed(cutToBytes(name, kMaxNameBytes - kExtension.size()));
    if (name.empty()) return QStringLiteral("spectrum_%1.json").arg(spectrumId);
    return QString::fromStdU32String(name + extension);
}

QString safeExportFileName(const AdminSpectrumExportItem& item) {
    return safeExportFileName(item.fileName(), item.spectrumId());
}

}  // namespace protocol::models
