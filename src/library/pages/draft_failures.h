#pragma once

#include <QString>

#include <exception>
#include <optional>

// How the draft dialogs tell their failures apart: the server's refusal
// (account::pages::serverExceptionMessage), a state error (the list or the
// server's answer is not what the dialog expected), anything else.
namespace platform::state {
class Container;
}

namespace library::pages {

[[nodiscard]] bool isStateError(const std::exception_ptr& error);

// A step after the server created a spectrum failed: the library loads
// again (the index first, which the list reads), so the new spectrum shows
// and a retry does not create a second one unseen.
void reloadLibraryAfterCreate(platform::state::Container& container);

}  // namespace library::pages
