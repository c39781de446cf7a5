#pragma once

class QImage;

namespace platform::ink {

// Blurs a premultiplied ARGB image in place with a separable Gaussian of the
// given sigma (kernel radius 3 sigma); other formats are converted first.
void gaussianBlur(QImage& image, double sigma);

}  // namespace platform::ink
