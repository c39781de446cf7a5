/*
 * Registers the rich-content stored format before the tests of this program run and clears the
 * registration after them.
 */
#include "spectrum_editor/session/services/content_stored_format.h"

#include <gtest/gtest.h>

namespace {

// The tests run against the real rich-content format.
class StoredFormatEnvironment : public ::testing::Environment {
public:
    void SetUp() override { editor::registerStoredFormat(std::make_shared<editor::ContentStoredFormat>()); }
    void TearDown() override { editor::registerStoredFormat(nullptr); }
};

// Runs during static initialisation, before main; GoogleTest takes ownership of the environment
// and deletes it.
[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new StoredFormatEnvironment);

}  // namespace
