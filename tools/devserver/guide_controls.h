#pragma once

#include "support/server/test_server.h"
#include "support/server/user_guide_model.h"

// The spectra control page's guide links: "重置首次引导" forgets every
// user's completed guides, "下一次引导查询失败" fails the next guide query.
void installGuideControls(testing_support::UserGuideModel& guides, testing_support::TestServer& server);
