#pragma once

#include <memory>

namespace protocol::models {

// How every record is held: immutable and shared. Nested records and list
// elements are held the same way, so a record is an immutable tree whose
// unchanged parts several versions share; passing one around or keeping it
// in an undo snapshot copies pointers, never trees.
template <class R>
using Ptr = std::shared_ptr<const R>;

}  // namespace protocol::models
