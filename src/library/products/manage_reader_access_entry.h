#pragma once

#include "account/user_state.h"
#include "library/products/author_published_spectrum_menu.h"

#include <qcoro/qcorotask.h>

namespace platform::state {
class Container;
}

// The published menu's way to the seat page: "管理读者访问" under
// "学习与访问", enabled when the item has a product and a spectrum and the
// signed-in user is an author.
namespace library::products {

// The user's record when the state holds one, null when it failed, else the
// awaited record (null if that fails).
[[nodiscard]] QCoro::Task<account::UserValue> currentUserOrNull(platform::state::Container& container);

// The product the seat page is opened with, built from the item and the user.
[[nodiscard]] models::Ptr<models::SpectrumProduct> seatGrantProductOf(const models::AuthorSpectrumIndexItem& item,
                                                                      const models::User& user);

[[nodiscard]] PublishedMenuEntry manageReaderAccessEntry(platform::state::Container& container, const ItemPtr& item);

}  // namespace library::products
