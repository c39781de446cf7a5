#pragma once

namespace testing_support {
class ObjectStoreModel;
class SpectrumModel;
class TestServer;
}  // namespace testing_support

// The author's library on the stand-in: seven more drafts beside the
// editing session's two (display orders with gaps and one absent, one demo
// draft, one without a cover, one whose cover picture is missing), the
// covers drawn afresh at every start into the object store, the signed
// cover addresses, and the control page's "在其他设备上新建草稿", which adds a
// draft behind the client's back so that its next reorder meets the
// conflict. The cover addresses themselves are SpectrumCoverCalls'.
void seedLibrary(testing_support::SpectrumModel& model, testing_support::ObjectStoreModel& store,
                 testing_support::TestServer& server);
