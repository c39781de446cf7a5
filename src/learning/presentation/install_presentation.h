#pragma once

namespace learning {

// Registers the presentation page as the screen of "/presentation/:spectrumId".
void installPresentation();

}  // namespace learning
