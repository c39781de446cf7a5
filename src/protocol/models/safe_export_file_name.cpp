#include "protocol/models/safe_export_file_name.h"

#include "protocol/models/admin_console.h"

#include <algorithm>

namespace protocol::models {

namespace {

constexpr qsizetype kMaxCharacters = 100;
const QString kExtension = QStringLiteral(".json");

bool isRefused(char32_t c) {
    if (c < 0x20 || (c >= 0x7f && c < 0xa0)) return true;  // control characters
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
    if (name.size() > static_cast<std::size_t>(kMaxCharacters)) name = trimmed(name.substr(0, kMaxCharacters));
    if (name.empty()) return QStringLiteral("spectrum_%1.json").arg(spectrumId);
    return QString::fromStdU32String(name + extension);
}

QString safeExportFileName(const AdminSpectrumExportItem& item) {
    return safeExportFileName(item.fileName(), item.spectrumId());
}

}  // namespace protocol::models
