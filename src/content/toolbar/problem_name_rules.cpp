/*
 * Counts and cuts names by grapheme cluster, and builds from that the title, the counter text and
 * the field's length rule.
 */
#include "content/toolbar/problem_name_rules.h"

#include "protocol/models/spectrum.h"

#include <QTextBoundaryFinder>

namespace content::toolbar {

// The finder returns -1 past the last boundary, so an empty text counts 0.
int graphemeCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0) ++count;
    return count;
}

QString firstGraphemes(const QString& text, int count) {
    if (count <= 0) return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    qsizetype end = 0;
    while (seen < count) {
        const qsizetype next = finder.toNextBoundary();
        // The text has fewer clusters than asked for, so it is returned whole.
        if (next < 0) return text;
        end = next;
        ++seen;
    }
    return text.left(end);
}

QString problemNameTitle(const std::optional<QString>& name, int index) {
    const QString shown = name && !name->isEmpty() ? *name : QStringLiteral("题目 %1").arg(index + 1);
    return QStringLiteral("题目名称 · ") + shown;
}

QString problemNameTitle(const protocol::models::Problem& problem, int index) {
    return problemNameTitle(problem.name(), index);
}

ProblemNameCounter problemNameCounter(const QString& initialName, const QString& current) {
    // Judged by the initial name alone, so shortening the text does not clear this warning.
    // Otherwise 29 clusters show "29 / 30" and 30 show the limit warning.
    if (graphemeCount(initialName) > kProblemNameLimit)
        return {QStringLiteral("当前名称已超过 30 字，确认后将按原样保存"), true};
    const int count = graphemeCount(current);
    if (count >= kProblemNameLimit) return {QStringLiteral("已达 30 字上限"), true};
    return {QStringLiteral("%1 / %2").arg(count).arg(kProblemNameLimit), false};
}

// No value means the text may stand. The caret is in UTF-16 code units, as QLineEdit expects, so
// 30 emoji of two units each give 60.
std::optional<ProblemNameEdit> ProblemNameLengthFormatter::format(const QString& newText) {
    if (graphemeCount(newText) <= kProblemNameLimit) return std::nullopt;
    const QString cut = firstGraphemes(newText, kProblemNameLimit);
    return ProblemNameEdit{cut, int(cut.size())};
}

}  // namespace content::toolbar
