#pragma once

#include "protocol/models/records_fwd.h"

#include <QString>

#include <vector>

namespace admin {

// The node table's search: the query trimmed and in lower case matches a
// node whose title or id, in lower case, contains it; an empty query
// matches all. The lower-case texts are made once, when the list comes,
// so a keystroke costs one substring pass.
class SpectrumNodeFilter {
public:
    explicit SpectrumNodeFilter(const std::vector<protocol::models::Ptr<protocol::models::AdminSpectrumNodeSummary>>& nodes);

    // The rows (indices into the list) that match, in the list's order.
    [[nodiscard]] std::vector<int> matching(const QString& searchText) const;

    // "ID: <id>    层级: <depth or ->".
    [[nodiscard]] static QString detailLine(const protocol::models::AdminSpectrumNodeSummary& node);

private:
    std::vector<QString> titles_;
    std::vector<QString> ids_;
};

}  // namespace admin
