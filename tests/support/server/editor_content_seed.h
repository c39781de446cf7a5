#pragma once

#include "protocol/models/spectrum.h"
#include "protocol/uuid.h"

#include <QString>

#include <cstdint>

// What the node editors' formula dialog, problem names and to-dos meet on
// the seeded physics spectrum, beside its bare-LaTeX formulas and node
// references: in "牛顿运动定律 例7" the first problem's stem gains formulas
// stored with their visual trees (a nested fraction, a 3 × 3 matrix, a cases
// grid), one at size 30, one whose LaTeX does not parse, and an open and a
// resolved author to-do; its second problem is unnamed and its third has a
// name of 35 characters.
namespace testing_support {

struct EditorContentSeed {
    // The node that holds it all.
    QString nodeTitle;
    // The stored formulas in stem order, each with its id.
    QString nestedFractionId, matrixId, casesId, largeId, brokenId;
    QString brokenLatex;
    QString longProblemName;
    // The author whose to-dos these are (their "author_id" is this author's
    // number) and the to-do types they name.
    QString todoAuthorId;
    std::int64_t openTodoType = 0, resolvedTodoType = 0;
};
[[nodiscard]] const EditorContentSeed& editorContentSeed();

protocol::models::Ptr<protocol::models::EditSpectrum> withEditorContentSeed(
    const protocol::models::Ptr<protocol::models::EditSpectrum>& editSpectrum);

}  // namespace testing_support
