#pragma once

#include <QStringList>

namespace platform::ui {

// `families` without the named families this system does not have, in their
// order; generic names ("sans-serif", "serif", "monospace") stay. Qt passes
// over a missing family too, but first asks fontconfig for a sorted fallback
// list for it, about a millisecond for each style and script a screen shows.
// When none of them is installed, `families` is returned as it is. The
// answer for the last list asked is kept for the thread.
[[nodiscard]] QStringList installedFontFamilies(const QStringList& families);

}  // namespace platform::ui
