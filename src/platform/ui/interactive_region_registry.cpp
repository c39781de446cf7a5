/*
 * Counts registrations for each kind and key, and lets a registry and its marks be destroyed in
 * either order, since each side clears its link to the other.
 */
#include "platform/ui/interactive_region_registry.h"

namespace platform::ui {

InteractiveRegionRegistry::~InteractiveRegionRegistry() {
    for (auto* mark : std::as_const(marks_)) mark->registry_ = nullptr;
}

bool InteractiveRegionRegistry::contains(RegionKind kind, const QString& key) const {
    return counts_[int(kind)].contains(key);
}

QSet<QString> InteractiveRegionRegistry::keys(RegionKind kind) const {
    QSet<QString> keys;
    for (auto it = counts_[int(kind)].cbegin(); it != counts_[int(kind)].cend(); ++it) keys.insert(it.key());
    return keys;
}

void InteractiveRegionRegistry::add(RegionKind kind, const QString& key) { ++counts_[int(kind)][key]; }

void InteractiveRegionRegistry::remove(RegionKind kind, const QString& key) {
    auto& counts = counts_[int(kind)];
    const auto it = counts.find(key);
    if (it == counts.end()) return;
    // Erasing at zero lets contains() and keys() test mere presence. Two marks on one key count 2;
    // removing one leaves 1 and the key stays listed.
    if (--it.value() <= 0) counts.erase(it);
}

RegionMark::~RegionMark() { detach(); }

void RegionMark::update(InteractiveRegionRegistry* nearest, const QString& key) {
    if (nearest == registry_ && key == key_) return;
    // Must come before key_ changes, because detach() takes back the count under the old key.
    detach();
    key_ = key;
    if (!nearest) return;
    registry_ = nearest;
    registry_->marks_.insert(this);
    registry_->add(kind_, key_);
}

void RegionMark::detach() {
    if (!registry_) return;
    registry_->remove(kind_, key_);
    registry_->marks_.remove(this);
    registry_ = nullptr;
}

}  // namespace platform::ui
