#pragma once

#include <QString>

// The embed types of stored content and the keys editors pick embed views
// by. A custom embed ({"custom": JSON text of {custom type: payload}}) is
// picked by its custom type.
namespace content::format::embed_types {

inline const QString image = QStringLiteral("image");
inline const QString video = QStringLiteral("video");
inline const QString custom = QStringLiteral("custom");
inline const QString math = QStringLiteral("math");
inline const QString table = QStringLiteral("table");
inline const QString authorTodo = QStringLiteral("author_todo");
inline const QString proposition = QStringLiteral("proposition");
inline const QString nodes = QStringLiteral("nodes");
// Deprecated scope references; content is saved without them.
inline const QString solutionFlow = QStringLiteral("solution_flow");
inline const QString problemPath = QStringLiteral("problem_path");
// Keys of fallback views, used by no stored embed.
inline const QString unknownMathFallback = QStringLiteral("_unknown_math_embed");
inline const QString restrictedFinalAnswerFallback = QStringLiteral("_restricted_final_answer_unknown_embed");

}  // namespace content::format::embed_types
