#pragma once

namespace testing_support {
class AccountModel;
class AnalyticsModel;
class LearningModel;
class SmsModel;
}  // namespace testing_support

// The generated readers 13800001002 to 13800001060 (13800001001 is seeded
// with the named accounts), who sign in by SMS.
void seedGeneratedReaders(testing_support::AccountModel& accounts, testing_support::SmsModel& sms);

// 51 generated readers learn the author's published physics product, each
// with a history of visits, drill-downs and learned nodes over the last 40
// days, so that the author's data page shows figures worth reading. A
// reader's stored progress wins over the seed after the first start.
void seedReaderActivity(testing_support::LearningModel& learning);

// One of those readers drills far more than they learn; the author's reader
// list marks them "异常学习".
void markAnomalousReader(testing_support::AnalyticsModel& analytics);
