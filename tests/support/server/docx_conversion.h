#pragma once

#include "platform/json/json.h"
#include "support/server/docx_package.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace testing_support {

// One place of the converted content a person should look at: the review
// item's reason code and what it says about that place.
struct DocxReviewNote {
    QString reason;
    QString detail;
};

// A Word document as the stand-in's converter reads it: the Delta
// operations of its body, the review notes in document order and the
// conversion warnings.
struct DocxConversion {
    platform::json::Json ops = platform::json::Json::array();
    std::vector<DocxReviewNote> notes;
    QStringList warnings;
    // False when the body holds no text, image, table or formula.
    bool hasContent = false;
};

// Paragraphs and runs (bold, italic, underline, strike) become text inserts;
// headings and list items become plain paragraphs (lists with their numbers
// or bullets written out); tables become table embeds, spans kept; PNG,
// JPEG, GIF, WebP and BMP images become data addresses; OMML fractions,
// scripts, radicals and runs become formulas. Comments and footnotes are
// dropped and counted. The XML reader resolves no external entity.
[[nodiscard]] DocxConversion convertDocx(const DocxPackage& package);

}  // namespace testing_support
