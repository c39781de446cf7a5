#pragma once

namespace testing_support {
class LearningModel;
class TestServer;
}  // namespace testing_support

// The reader 13800000001's accesses (the readable physics spectrum as
// published, and the 5,000-node spectrum for scale), the reader
// 13800000006's single access (the first section's lecture ends with a
// clip this server serves) and the learning part
// of the control page at "/dev/learning": per access the degrade level,
// "学习信用 +20", "全部复习到期" and "清空学习进度". Prints the access ids.
void seedLearning(testing_support::LearningModel& model, testing_support::TestServer& server);
