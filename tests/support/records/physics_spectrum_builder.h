#pragma once

#include "protocol/models/spectrum.h"
#include "protocol/uuid.h"

#include <QString>

#include <cstdint>
#include <vector>

// The readable physics spectrum that the stand-in server seeds and the tests
// open: 力学, 电磁学 and 热学 as directories, sections below them and problems
// with Chinese stems, formulas, tables and images (some problem nodes hold
// up to four problems), each problem with a solution flow (segments, edges, clues and node references). Built the same
// for the same inputs, so that every test and the development server see one
// spectrum; later features add what their checks need here.
namespace testing_support {

struct PhysicsSpectrumInputs {
    std::int64_t spectrumId = 1001;
    std::int64_t editSpectrumId = 5001;
    protocol::Uuid ownerId;
    // The image addresses' prefix, ending in "/" ("http://127.0.0.1:port/api/media/").
    QString mediaBaseUrl;
    std::int64_t spectrumVersion = 3;
    // The third problem of the first section carries the 300-segment seeded
    // flow: the stand-in's, for a large canvas by hand; the tests that load
    // this spectrum again and again leave it out.
    bool largeFlow = false;
};

struct PhysicsSpectrum {
    protocol::models::Ptr<protocol::models::EditSpectrum> editSpectrum;
    // The image files the contents refer to, by the name under mediaBaseUrl.
    std::vector<QString> mediaNames;
};

[[nodiscard]] PhysicsSpectrum buildPhysicsSpectrum(const PhysicsSpectrumInputs& inputs);

}  // namespace testing_support
