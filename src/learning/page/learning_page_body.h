#pragma once

#include "platform/ui/themed.h"

#include <QPointer>
#include <QWidget>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace learning::page {

class LearningProblemView;

// What the learning screen shows once the route's access is taken over:
// the mode picker while nothing is in front of the reader, the problem view
// while a node or a directory's gate is, the shared error view on failure.
class LearningPageBody : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit LearningPageBody(platform::state::Container& container, QWidget* parent = nullptr);
    [[nodiscard]] QWidget* shown() const { return shown_; }

private:
    void update();
    void show(QWidget* view);

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_;
    QPointer<QWidget> shown_;
    QPointer<LearningProblemView> problem_;
};

}  // namespace learning::page
