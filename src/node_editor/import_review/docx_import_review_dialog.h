#pragma once

#include "protocol/models/doc_import.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

namespace platform::ui {
class Dialog;
}

namespace node_editor::import_review {

// What the server's import preview reported, top to bottom: the fallback
// notice, the track, the images, the conversion warnings, the status line,
// the review items grouped by severity and the blocking issues. Each part
// only when it has something to say.
class DocxImportReviewView : public QWidget {
    Q_OBJECT

public:
    explicit DocxImportReviewView(const protocol::models::DocImportPreviewResponse& response, QWidget* parent = nullptr);
};

// The dialog around the view: its title by status, "取消" and, when writing
// is allowed, "确认写入" (or "仍要写入" for a reply that needs review).
[[nodiscard]] platform::ui::Dialog* docxImportReviewDialog(
    bool writingAllowed, const protocol::models::Ptr<protocol::models::DocImportPreviewResponse>& response);

// True only when writing is allowed and the author chose to write.
QCoro::Task<bool> showDocxImportReviewDialog(bool writingAllowed, QWidget* view,
                                             protocol::models::Ptr<protocol::models::DocImportPreviewResponse> response);

// The track's label: "Pandoc 主轨", the degraded local extraction, "参考样例占位".
[[nodiscard]] QString docxImportTrackLabel(protocol::models::DocImportPrimaryTrack track);

}  // namespace node_editor::import_review
