#pragma once

namespace testing_support {
class ObjectStoreModel;
class PendingMediaCalls;
class TestServer;
}  // namespace testing_support

// The stand-in's media page (/dev/media): slow uploads, a failing next
// upload, and what the object store holds with the fees charged.
void installMediaControlPage(testing_support::TestServer& server, testing_support::ObjectStoreModel& objects,
                             testing_support::PendingMediaCalls& media);
