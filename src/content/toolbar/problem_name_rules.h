#pragma once

#include <QString>

#include <optional>

namespace protocol::models {
class Problem;
}

namespace content::toolbar {

// A problem's name is held to 30 characters as a reader sees them
// (grapheme clusters: an emoji or a letter with its combining mark is one).
inline constexpr int kProblemNameLimit = 30;

[[nodiscard]] int graphemeCount(const QString& text);
// The first `count` grapheme clusters of the text.
[[nodiscard]] QString firstGraphemes(const QString& text, int count);

// "题目名称 · " and the name as stored, or "题目 " and the number from 1 when
// there is none or it is empty.
[[nodiscard]] QString problemNameTitle(const std::optional<QString>& name, int index);
[[nodiscard]] QString problemNameTitle(const protocol::models::Problem& problem, int index);

// The counter under the field. A name opened over the limit keeps its
// warning for the dialog's lifetime; otherwise the limit reached, else the
// count.
struct ProblemNameCounter {
    QString text;
    bool warning = false;  // shown in the destructive colour
    friend bool operator==(const ProblemNameCounter&, const ProblemNameCounter&) = default;
};
[[nodiscard]] ProblemNameCounter problemNameCounter(const QString& initialName, const QString& current);

// The field's input rule: a text within the limit stands; a longer one is
// cut to its first 30 characters with the caret at its end.
struct ProblemNameEdit {
    QString text;
    int caret = 0;
    friend bool operator==(const ProblemNameEdit&, const ProblemNameEdit&) = default;
};
class ProblemNameLengthFormatter {
public:
    [[nodiscard]] static std::optional<ProblemNameEdit> format(const QString& newText);
};

}  // namespace content::toolbar
