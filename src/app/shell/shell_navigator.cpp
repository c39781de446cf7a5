/*
 * Sets up the shell's overlay layer around its child and finds the layer again from a widget
 * inside it.
 */
#include "app/shell/shell_navigator.h"

#include "platform/ui/surface.h"

namespace app::shell {

ShellNavigator::ShellNavigator(QWidget* child, QWidget* parent) : OverlayHost(parent) {
    setObjectName(QStringLiteral("shell-navigator"));
    setChild(child);
}

ShellNavigator* ShellNavigator::of(const QWidget* widget) { return platform::ui::nearestAncestor<ShellNavigator>(widget); }

}  // namespace app::shell
