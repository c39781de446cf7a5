#pragma once

#include "protocol/models/spectrum.h"

// Author to-dos in the seeded physics spectrum, so that the to-do list has
// something to show: in the first section's lecture, in the stems of its
// fourth and fifth problems and in a step of the fourth problem's flow; one
// resolved (never listed) and one without a creation time or content, of a
// type that no longer exists. Each node's to-do count matches what it holds.
namespace testing_support {

struct TodoSeedIds {
    QString sectionTodo, stemTodo, resolvedTodo, undatedTodo, flowTodo;
};
[[nodiscard]] TodoSeedIds todoSeedIds();

protocol::models::Ptr<protocol::models::EditSpectrum> withTodoSeed(
    const protocol::models::Ptr<protocol::models::EditSpectrum>& editSpectrum);

}  // namespace testing_support
