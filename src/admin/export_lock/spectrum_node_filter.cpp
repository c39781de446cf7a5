#include "admin/export_lock/spectrum_node_filter.h"

#include "protocol/models/admin_console.h"

namespace admin {

SpectrumNodeFilter::SpectrumNodeFilter(
    const std::vector<protocol::models::Ptr<protocol::models::AdminSpectrumNodeSummary>>& nodes) {
    titles_.reserve(nodes.size());
    ids_.reserve(nodes.size());
    for (const auto& node : nodes) {
        titles_.push_back(node ? node->title().toLower() : QString());
        ids_.push_back(node ? node->nodeId().toString().toLower() : QString());
    }
}

std::vector<int> SpectrumNodeFilter::matching(const QString& searchText) const {
    const QString query = searchText.trimmed().toLower();
    std::vector<int> rows;
    rows.reserve(titles_.size());
    for (std::size_t i = 0; i < titles_.size(); ++i)
        if (query.isEmpty() || titles_[i].contains(query) || ids_[i].contains(query)) rows.push_back(static_cast<int>(i));
    return rows;
}

QString SpectrumNodeFilter::detailLine(const protocol::models::AdminSpectrumNodeSummary& node) {
    return QStringLiteral("ID: ") + node.nodeId().toString() + QStringLiteral("    层级: ") +
           (node.depth() ? QString::number(*node.depth()) : QStringLiteral("-"));
}

}  // namespace admin
