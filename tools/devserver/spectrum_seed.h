#pragma once

#include <QString>

namespace testing_support {
class SpectrumModel;
class TestServer;
}  // namespace testing_support

// The stand-in's spectra: seeded into an empty store (or one being reset),
// the images of the readable spectrum served at "/api/media/", and the
// control page with a row of buttons per spectrum for trying the lock and
// conflict paths by hand. Prints what it seeded and the page's address.
void seedSpectra(testing_support::SpectrumModel& model, testing_support::TestServer& server, bool reset);

// The seeded authors, printed beside the sign-in accounts.
inline constexpr char kAuthorAuthUserId[] = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
inline constexpr char kSecondAuthorAuthUserId[] = "3f2504e0-4f89-41d3-9a0c-0305e82c3306";
