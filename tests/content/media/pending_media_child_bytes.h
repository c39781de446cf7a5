#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace media_testing {

// The bytes the kill test's child gives an upload, made from its id alone,
// so that the parent can tell a whole byte file from a torn one.
inline QByteArray childBytesFor(const QString& embedUuid) {
    const auto seed = qHash(embedUuid);
    QByteArray bytes(64 * 1024 + qsizetype(seed % 7) * 48 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char((seed >> (i % 24)) + i * 31);
    return bytes;
}

}  // namespace media_testing
