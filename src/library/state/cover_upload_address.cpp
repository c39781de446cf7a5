/*
 * Plain string helpers for the name and the stored address of a cover.
 */
#include "library/state/cover_upload_address.h"

namespace library::state {

QString coverFileExtension(const QString& fileName) {
    const auto dot = fileName.lastIndexOf(u'.');
    if (dot < 0) return QStringLiteral("jpg");
    // "a.b.PNG" gives "PNG", and ".png" gives "png".
    const QString extension = fileName.mid(dot + 1);
    return extension.isEmpty() ? QStringLiteral("jpg") : extension;
}

QString withoutQuery(const QString& address) { return address.section(u'?', 0, 0); }

}  // namespace library::state
