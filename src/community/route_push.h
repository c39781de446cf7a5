#pragma once

#include <QString>
#include <QWidget>

#include <any>

namespace community {

// Pushes `location` onto the router of the page `from` sits in; nothing
// outside a page host.
void pushRoute(const QWidget* from, const QString& location, std::any extra = {});

}  // namespace community
