/*
 * Keeps a crash file's upload history in its name alone, so the count outlives the program without
 * a second record. Failures move a file from x.json to x.retry1.json, then to x.retry2.json. The
 * third sets it aside as x.retry2.json.unsent, which no longer ends in ".json" and so drops out of
 * the upload.
 */
#include "app/crash/crash_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace app::crash {

namespace {

// One digit only: a ".retry10.json" name would not match and would count as 0, so
// kMaxUploadAttempts must not exceed 10.
const QRegularExpression& retryName() {
    static const QRegularExpression pattern(QStringLiteral(R"(^(.*)\.retry(\d)\.json$)"));
    return pattern;
}

// The file name without its ".retryN.json" or ".json".
QString baseNameOf(const QString& path) {
    const QRegularExpressionMatch match = retryName().match(path);
    if (match.hasMatch()) return match.captured(1);
    return path.endsWith(QStringLiteral(".json")) ? path.chopped(5) : path;
}

}  // namespace

int failedUploadsOf(const QString& path) {
    const QRegularExpressionMatch match = retryName().match(path);
    return match.hasMatch() ? match.captured(2).toInt() : 0;
}

void setCrashFileAside(const QString& path, const QString& why) {
    const QString base = path + u'.' + why;
    QString aside = base;
    // exists() follows links and is false for a dangling one, hence the second test; without it
    // rename() would replace that link.
    for (int n = 2; QFileInfo(aside).exists() || QFileInfo(aside).isSymLink(); ++n) aside = base + QStringLiteral("-%1").arg(n);
    // rename() moves a symbolic link itself, never what it points to.
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0) QFile::remove(path);
}

void countFailedUpload(const QString& path) {
    const int failed = failedUploadsOf(path) + 1;
    if (failed >= kMaxUploadAttempts) {
        setCrashFileAside(path, QStringLiteral("unsent"));
        return;
    }
    const QString next = baseNameOf(path) + QStringLiteral(".retry%1.json").arg(failed);
    // With the next name taken, the file keeps its present name and count.
    if (!QFileInfo::exists(next)) QFile::rename(path, next);
}

void removeStalePartials(const QString& directory) {
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(
        -std::chrono::duration_cast<std::chrono::seconds>(kStalePartialAge).count());
    const auto entries = QDir(directory).entryInfoList({QStringLiteral("*.partial")}, QDir::Files | QDir::System | QDir::Hidden);
    for (const auto& entry : entries) {
        if (entry.lastModified().toUTC() < limit) QFile::remove(entry.filePath());
    }
}

}  // namespace app::crash
