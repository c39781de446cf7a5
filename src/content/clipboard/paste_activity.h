#pragma once

#include <QtGlobal>

namespace platform::richtext {
class RichTextController;
}

// Pastes in progress per controller, so that a second paste that starts
// while the first waits for the clipboard leaves the system's own paths to
// the first.
namespace content::clipboard {

// The controller's debug id: drawn from a process-wide counter on first use
// and kept as its attachment "clipboardDebugControllerId".
[[nodiscard]] qint64 clipboardDebugControllerId(platform::richtext::RichTextController& controller);

// Counts a paste in for a debug id; gives the new count. By id, not by
// controller: a controller disposed meanwhile has lost its attachments.
int beginPasteActivity(qint64 controllerId);
// Counts it out; the entry goes at zero. Gives the new count.
int endPasteActivity(qint64 controllerId);

// How many controllers have a paste in progress.
[[nodiscard]] int controllersWithPasteActivity();

}  // namespace content::clipboard
