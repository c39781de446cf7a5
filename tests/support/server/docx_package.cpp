/*
 * Unpacks a docx held in memory into a map of named parts, or stops with a refusal kind and a
 * message for the user. The checks run from cheap to costly: opening the zip, the entry count, the
 * declared sizes, then the bytes that unpacking yields. The test for the body part comes last
 * because it needs the finished map.
 */
#include "support/server/docx_package.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QBuffer>

namespace testing_support {

namespace {

bool isWanted(const QString& name) {
    static const QStringList kParts{QStringLiteral("word/document.xml"), QStringLiteral("word/_rels/document.xml.rels"),
                                    QStringLiteral("word/numbering.xml"), QStringLiteral("word/comments.xml"),
                                    QStringLiteral("word/footnotes.xml")};
    return kParts.contains(name) || (name.startsWith(QStringLiteral("word/media/")) && !name.endsWith(u'/'));
}

DocxPackageRefusal tooLarge() {
    return {DocxPackageRefusal::Kind::tooLarge, QStringLiteral("文档解压后超过 200MB 或文件条目超过 10000，已拒绝处理")};
}

}  // namespace

std::variant<DocxPackage, DocxPackageRefusal> readDocxPackage(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return DocxPackageRefusal{DocxPackageRefusal::Kind::notZip, QStringLiteral("文件不是有效的 docx（zip）文档")};
    if (zip.getEntriesCount() > kDocxEntryLimit) return tooLarge();
    qint64 declared = 0;
    for (const auto& info : zip.getFileInfoList64()) {
        // Sums all entries, also those isWanted skips later; the second total, unpacked, counts
        // just the parts that are read.
        declared += qint64(info.uncompressedSize);
        if (declared > kDocxUnpackedLimit) return tooLarge();
    }
    DocxPackage package;
    qint64 unpacked = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName();
        if (!isWanted(name)) continue;
        QuaZipFile file(&zip);
        // A part that cannot be opened is left out of the map; if it is word/document.xml, the
        // call ends as noDocument.
        if (!file.open(QIODevice::ReadOnly)) continue;
        QByteArray content;
        char chunk[64 * 1024];
        for (qint64 got; (got = file.read(chunk, sizeof chunk)) > 0;) {
            unpacked += got;
            // Tested before the append and summed across parts, so the parts together hold at most
            // 200 MB.
            if (unpacked > kDocxUnpackedLimit) return tooLarge();
            content.append(chunk, got);
        }
        package.parts[name] = std::move(content);
    }
    if (!package.part(QStringLiteral("word/document.xml")))
        return DocxPackageRefusal{DocxPackageRefusal::Kind::noDocument,
                                  QStringLiteral("文档中缺少 word/document.xml，不是 Word（docx）文档")};
    return package;
}

}  // namespace testing_support
