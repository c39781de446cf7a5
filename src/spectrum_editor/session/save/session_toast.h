#pragma once

#include "app/dialogs/page_context.h"

#include <QString>

#include <memory>

namespace editor {

// A toast on the page while it is shown; nothing without one.
inline void toastOn(const std::shared_ptr<app::dialogs::PageContext>& page, const QString& text) {
    if (page && page->isShown()) page->toast(text);
}

}  // namespace editor
