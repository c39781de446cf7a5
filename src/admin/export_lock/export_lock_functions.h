#pragma once

#include "platform/json/json.h"
#include "protocol/models/records_fwd.h"
#include "protocol/uuid.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace admin {

// One Spectrum.id as the page's fields hold it: the trimmed text, ASCII
// decimal digits with an optional "+", within 64 bits, at least 1. "0x10",
// "1e3" and "１２" are not ids.
[[nodiscard]] std::optional<std::int64_t> parseSpectrumId(const QString& text);

// The ids of a batch list: split at every run of blanks, commas and
// semicolons ("[\s,;]+", a full-width comma does not split), each piece
// read as one id; pieces that are none are dropped, and so are repeats
// (the first appearance keeps its place).
[[nodiscard]] std::vector<std::int64_t> parseSpectrumIdList(const QString& text);

// The subtree root field: none when blank, the UUID in lower case when it is
// one in the standard form (either case), invalid otherwise.
struct InvalidNodeUuid {};
using OptionalNodeUuid = std::variant<std::monostate, protocol::Uuid, InvalidNodeUuid>;
[[nodiscard]] OptionalNodeUuid parseOptionalNodeUuid(const QString& text);

// "spectrum_<count>_yyyyMMdd_HHmmss.json" of a local time.
[[nodiscard]] QString batchExportFileName(std::int64_t count, const QDateTime& localTime);

// The batch file of an answer: "meta", "exports", "problemContents",
// "problemContentIds", "problemContentCount", "failures" in that order.
// Every payload is parsed once; one that is not JSON goes in as its text.
// The first problem content of each id wins.
[[nodiscard]] platform::json::Json buildBatchExportJson(const protocol::models::AdminSpectrumExportBatchResponse& answer);

// The same file as indented text (two blanks a level, characters beyond
// ASCII as they are), written in one pass without building the whole
// document: each payload is parsed once and written from there.
[[nodiscard]] std::string encodeBatchExportFile(const protocol::models::AdminSpectrumExportBatchResponse& answer);

}  // namespace admin
