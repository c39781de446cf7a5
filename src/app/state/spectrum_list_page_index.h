#pragma once

#include "platform/state/provider.h"
#include "platform/state/provider_options.h"
#include "platform/state/ref.h"

#include <QString>

#include <algorithm>
#include <optional>
#include <utility>

namespace app::state {

// What the library page's index needs of the author's list and of the
// selection. The library names them when it declares its provider:
//
//     struct SpectrumListAccess {
//         using List = SpectrumEditList;
//         using Selection = SpectrumSelectionState;
//         static const std::vector<EditSpectrum>& items(const SpectrumEditList& list);
//         static std::optional<qint64> idOf(const EditSpectrum& item);
//         static std::optional<qint64> selectedId(const SpectrumSelectionState& selection);
//         static int selectedIndex(const SpectrumSelectionState& selection);
//     };
template <class T>
concept SpectrumListAccess = requires(const typename T::List& list, const typename T::Selection& selection) {
    { T::selectedIndex(selection) } -> std::convertible_to<int>;
    { T::idOf(*std::begin(T::items(list))) == T::selectedId(selection) } -> std::convertible_to<bool>;
};

// 0 for an empty list; the index of the selected id when the list holds it;
// else the selected index clamped to the list.
template <SpectrumListAccess T, class Items>
[[nodiscard]] int resolveSelectedSpectrumIndex(const Items& items, const typename T::Selection& selection) {
    const int count = int(std::size(items));
    if (count == 0) return 0;
    if (const auto selected = T::selectedId(selection)) {
        int index = 0;
        for (const auto& item : items) {
            if (T::idOf(item) == selected) return index;
            ++index;
        }
    }
    return std::clamp(T::selectedIndex(selection), 0, count - 1);
}

// The index of the selected spectrum in the author's list; 0 while the list
// has no value (loading or failed).
template <SpectrumListAccess T, class ListProvider, class SelectionProvider>
[[nodiscard]] auto makeSpectrumListPageIndexProvider(QString name, ListProvider list, SelectionProvider selection) {
    return platform::state::Provider<int>(
        std::move(name),
        [list, selection](platform::state::Ref& ref) {
            const auto spectra = ref.watch(list);
            const auto selected = ref.watch(selection);
            if (!spectra.hasValue()) return 0;
            return resolveSelectedSpectrumIndex<T>(T::items(spectra.value()), selected);
        },
        platform::state::kAutoDispose);
}

}  // namespace app::state
