/*
 * Holds one process-wide pointer to the bridge in use, where null stands for the system clipboard.
 */
#include "platform/richtext/clipboard_bridge.h"

#include "platform/richtext/qt_clipboard_bridge.h"

namespace platform::richtext {

namespace {

ClipboardBridge*& current() {
    static ClipboardBridge* bridge = nullptr;
    return bridge;
}

}  // namespace

ClipboardBridge& clipboardBridge() {
    static QtClipboardBridge system;
    ClipboardBridge* bridge = current();
    return bridge ? *bridge : system;
}

void setClipboardBridge(ClipboardBridge* bridge) { current() = bridge; }

// Overrides must end in reverse order, since each puts back just the pointer it found.
ClipboardBridgeOverride::ClipboardBridgeOverride(ClipboardBridge& bridge) : previous_(current()) {
    current() = &bridge;
}

ClipboardBridgeOverride::~ClipboardBridgeOverride() { current() = previous_; }

}  // namespace platform::richtext
