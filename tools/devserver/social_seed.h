#pragma once

namespace testing_support {
class AccessRequestModel;
class NotificationModel;
class SocialModel;
class TestServer;
}  // namespace testing_support

// The social side's seed, when the models hold nothing yet (a first start,
// or --reset): the author's three contacts, two received requests (one
// accepted) and one sent, the reader's pending request from the second
// author, about 45 notifications of the author over today, yesterday,
// earlier this year and last year (8 unread), and one pending and one
// rejected access request for the author's product. The author and the
// reader 13800000001 are not contacts, so the two can befriend each other.
// Also the control page at "/dev/social" for a person alone at the machine.
void seedSocial(testing_support::SocialModel& social, testing_support::NotificationModel& notifications,
                testing_support::AccessRequestModel& access, testing_support::TestServer& server);
