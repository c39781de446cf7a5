/*
 * Pure helpers between the export panel's fields and its requests and texts: two read typed ids,
 * giving none for bad input, and three build what is shown or copied.
 */
#include "admin/ai_debug/prompt_context_lines.h"

#include "protocol/models/ai_draft.h"
#include "protocol/wire_enum.h"

#include <QRegularExpression>

namespace admin {

// Surrounding space is dropped, so " 42 " gives 42. Empty text, "4.2" and numbers too large for 64
// bits fail the conversion; "0" and "-3" fail the range check.
std::optional<std::int64_t> readSpectrumId(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 1) return std::nullopt;
    return value;
}

std::optional<QString> readStandardUuid(const QString& text) {
    // \z accepts no trailing newline, which $ would let through. Nothing is trimmed, so a space at
    // either end gives none.
    static const QRegularExpression pattern(QStringLiteral(
        "\\A[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z"));
    if (!pattern.match(text).hasMatch()) return std::nullopt;
    return text.toLower();
}

QStringList parentNodeLines(const std::vector<protocol::models::Ptr<protocol::models::AdminSpectrumNodeSummary>>& nodes) {
    constexpr std::size_t kShown = 12;
    QStringList lines;
    for (std::size_t i = 0; i < nodes.size() && i < kShown; ++i) {
        const auto& node = *nodes[i];
        // A missing or negative depth counts as 0, so the indent's length cannot go below zero.
        const int depth = static_cast<int>(std::max<std::int64_t>(0, node.depth().value_or(0)));
        lines << QString(depth * 2, u' ') + node.title() + QStringLiteral(" · ") + node.nodeId().toString();
    }
    // With 15 nodes, 12 lines are followed by one that counts the other 3.
    if (nodes.size() > kShown)
        lines << QStringLiteral("还有 ") + QString::number(nodes.size() - kShown) + QStringLiteral(" 个节点未显示");
    return lines;
}

QString promptContextSummary(const protocol::models::AdminAiPromptContextResponse& context) {
    // The stats must be present; they are dereferenced unchecked.
    const auto& stats = *context.stats();
    return QStringLiteral("mode=") + protocol::enumName(context.mode()) + QStringLiteral("，节点 ") +
           QString::number(stats.nodeCount()) + QStringLiteral(" 个，题目 ") + QString::number(stats.problemCount()) +
           QStringLiteral(" 个，正文 ") + QString::number(stats.problemContentCount()) + QStringLiteral(" 个，flow ") +
           QString::number(stats.solutionFlowCount()) + QStringLiteral(" 个，约 ") +
           QString::number(stats.estimatedJsonChars()) + QStringLiteral(" 字符。");
}

QString promptCopyText(const QString& prompt, const QString& instruction) {
    // An instruction of spaces alone adds no heading; the prompt itself is not trimmed.
    const QString trimmed = instruction.trimmed();
    if (trimmed.isEmpty()) return prompt;
    return prompt + QStringLiteral("\n\n## 用户指令\n\n") + trimmed;
}

}  // namespace admin
