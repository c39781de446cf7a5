#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace platform::ui {

class RegionMark;

enum class RegionKind { interactive, blocking };

// The keys of the views of a canvas that take pointers themselves
// (interactive) or keep them from the canvas (blocking). Views register
// through a `RegionMark`; the registry outlives none of them by accident:
// destroying it detaches its marks.
class InteractiveRegionRegistry {
public:
    InteractiveRegionRegistry() = default;
    InteractiveRegionRegistry(const InteractiveRegionRegistry&) = delete;
    InteractiveRegionRegistry& operator=(const InteractiveRegionRegistry&) = delete;
    ~InteractiveRegionRegistry();

    [[nodiscard]] bool contains(RegionKind kind, const QString& key) const;
    [[nodiscard]] QSet<QString> keys(RegionKind kind) const;

private:
    friend class RegionMark;
    void add(RegionKind kind, const QString& key);
    void remove(RegionKind kind, const QString& key);

    // Counted, so that two views that share a key do not unregister each other.
    QHash<QString, int> counts_[2];
    QSet<RegionMark*> marks_;
};

// A view's registration of its key as interactive or blocking. The view calls
// `update` whenever its dependencies change, with the nearest registry above
// it (none when there is none); the mark moves its key when the registry (or
// the key) changed. A destroyed mark removes its key, so a vanished view never
// leaves its region interactive.
class RegionMark {
public:
    explicit RegionMark(RegionKind kind) : kind_(kind) {}
    RegionMark(const RegionMark&) = delete;
    RegionMark& operator=(const RegionMark&) = delete;
    ~RegionMark();

    void update(InteractiveRegionRegistry* nearest, const QString& key);
    [[nodiscard]] InteractiveRegionRegistry* registry() const { return registry_; }

private:
    friend class InteractiveRegionRegistry;
    void detach();

    RegionKind kind_;
    QString key_;
    InteractiveRegionRegistry* registry_ = nullptr;
};

}  // namespace platform::ui
