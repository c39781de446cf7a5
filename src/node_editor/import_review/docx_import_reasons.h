#pragma once

#include <QString>

#include <optional>

namespace node_editor::import_review {

// How much a review item of a Word import matters, by its severity key.
inline const QString kBlockingRisk = QStringLiteral("blockingRisk");
inline const QString kReviewRequired = QStringLiteral("reviewRequired");
inline const QString kInformationalWarning = QStringLiteral("informationalWarning");

struct DocxImportReason {
    QString label;
    QString defaultSeverity;
};

// The label and default severity of a reason code; an unknown code is
// "需人工核对", reviewRequired.
[[nodiscard]] DocxImportReason docxImportReason(const QString& reason);
inline const QString kUnknownReasonLabel = QStringLiteral("需人工核对");

// The item's own severity when it is not blank, else the reason's default.
[[nodiscard]] QString docxImportSeverityKey(const std::optional<QString>& severity, const QString& reason);

// One bullet's text: the label, "：" and the detail when there is one; an
// unknown reason without detail shows its raw code in brackets.
[[nodiscard]] QString docxImportItemText(const QString& reason, const std::optional<QString>& detail);

}  // namespace node_editor::import_review
