#pragma once

#include <QWidget>

namespace workspace {

// What an empty spectrum shows in place of its map: how to start a tree,
// pointing at the add button at the top right of the panel.
class EmptyTreeOnboarding : public QWidget {
    Q_OBJECT

public:
    explicit EmptyTreeOnboarding(QWidget* parent = nullptr);
};

}  // namespace workspace
