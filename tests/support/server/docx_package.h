#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <variant>

namespace testing_support {

// The parts of a Word document the stand-in's converter reads, unpacked
// from the zip: "word/document.xml", its relationships, "word/numbering.xml",
// the comments and footnotes, and every "word/media/*" file.
struct DocxPackage {
    std::map<QString, QByteArray> parts;
    [[nodiscard]] const QByteArray* part(const QString& name) const {
        const auto found = parts.find(name);
        return found == parts.end() ? nullptr : &found->second;
    }
};

// Why a package was not read: not a zip, no document part, or over the
// guards (a zip bomb must not fill the stand-in's memory).
struct DocxPackageRefusal {
    enum class Kind { notZip, noDocument, tooLarge } kind;
    QString message;
};

inline constexpr qint64 kDocxUnpackedLimit = 200LL * 1024 * 1024;
inline constexpr int kDocxEntryLimit = 10'000;

// The package, or why not. The unpacked sizes are checked against the
// central directory first and again while each part is read, since the
// directory's figures are the sender's word.
[[nodiscard]] std::variant<DocxPackage, DocxPackageRefusal> readDocxPackage(const QByteArray& bytes);

}  // namespace testing_support
