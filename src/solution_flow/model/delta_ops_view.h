#pragma once

#include "solution_flow/model/flow_records.h"

#include <QString>

#include <optional>
#include <vector>

// What the reference and emptiness passes read of a stored text's ops: per
// op, whether it inserts, what, and whether it also retains or deletes.
// Reading a check's worth of texts through the full JSON reader dominates a
// check (every text of a 500-segment flow, twice per save), so the common
// stored form is scanned in place; anything the scan is not sure of is left
// to the reader, and both give the same view.
namespace solution_flow::model {

struct DeltaOpView {
    enum class Insert { absent, null, text, embed };
    bool object = true;
    Insert insert = Insert::absent;
    bool retainOrDelete = false;
    bool blankText = false;                     // Insert::text: nothing once trimmed
    std::optional<QString> directPayload;       // an embed {"proposition": text} alone
    std::optional<Json> embed;                  // any other embed, as read

    bool operator==(const DeltaOpView&) const = default;
};

struct DeltaOpsView {
    bool hasOps = false;  // a list, or an object whose "ops" is one
    std::vector<DeltaOpView> ops;

    bool operator==(const DeltaOpsView&) const = default;
};

// The view of decoded stored JSON: a list, or an object whose "ops" is one.
[[nodiscard]] DeltaOpsView deltaOpsViewOfJson(const Json& decoded);

// The view of a stored text without decoding it, when it is a list (or an
// object with "ops") of op objects whose inserts are null, text or embeds.
// None when the text is anything else, is no valid JSON, or comes near the
// stored-format caps: the caller then reads it with the stored-format
// decoder, which gives the same view wherever this one gives any.
[[nodiscard]] std::optional<DeltaOpsView> scanDeltaOpsView(const QString& text);

// The view of a stored text, scanned when it can be, else read; a text that
// cannot be read has no ops.
[[nodiscard]] DeltaOpsView deltaOpsViewOfText(const QString& text);

// propositionIdOfEmbedValue of a clue embed's payload text, the payload
// object scanned in place where it can be.
[[nodiscard]] std::optional<QString> payloadPropositionId(const QString& payload);

}  // namespace solution_flow::model
