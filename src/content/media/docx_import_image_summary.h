#pragma once

#include <QString>
#include <QStringList>

namespace content::media {

// The image counts a document import's review shows before it writes the
// content; the importable images become pending uploads.
struct DocxImportImageSummary {
    int importable = 0;
    int unparsable = 0;
    int oversized = 0;
    int pendingUploadWarnings = 0;
    int unsupportedWarnings = 0;
    int referenced = 0;
    friend bool operator==(const DocxImportImageSummary&, const DocxImportImageSummary&) = default;
};

// `deltaJson` is the imported Delta (a list, or a map with "ops");
// `warningKinds` the kinds of the preview's warnings. A walk that fails
// keeps the counts made so far.
[[nodiscard]] DocxImportImageSummary summarizeDocxImportImages(const QString& deltaJson, const QStringList& warningKinds);

}  // namespace content::media
