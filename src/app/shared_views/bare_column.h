#pragma once

#include <QVBoxLayout>

namespace app::shared_views {

// A column without margins: the views here set every gap themselves.
inline QVBoxLayout* bareColumn(QWidget* host, int spacing = 0) {
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

}  // namespace app::shared_views
