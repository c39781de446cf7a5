#pragma once

#include "protocol/models/doc_import.h"
#include "support/server/test_server.h"

#include <QByteArray>

namespace testing_support {

// The stand-in's Word import preview: it unpacks the .docx itself and
// converts it in process (there is no Pandoc here), answering the track,
// the converted Delta, the review items and the verdict.
class DocImportModel {
public:
    // Larger documents are refused before they are decoded.
    static constexpr qint64 kDocumentLimit = 100LL * 1024 * 1024;

    void install(TestServer& server);
    [[nodiscard]] int previewCount() const { return previews_; }

    // The preview of a document's bytes, as the call answers it.
    [[nodiscard]] static protocol::models::Ptr<protocol::models::DocImportPreviewResponse> preview(
        const QByteArray& document, bool dryRun, bool runOracleCompare);

private:
    int previews_ = 0;
};

}  // namespace testing_support
