/*
 * Decides where problem contents are fetched from: an explicit source wins, then previewOnly
 * disables the fetch, otherwise spectrumId is used.
 */
#include "learning/preview/preview_content_args.h"

namespace learning::preview {

ProblemContentSource PreviewContentArgs::effectiveContentSource() const {
    if (contentSource) return *contentSource;
    if (previewOnly) return {ProblemContentSourceKind::disabled, 0};
    return {ProblemContentSourceKind::ownedSpectrum, spectrumId};
}

}  // namespace learning::preview
