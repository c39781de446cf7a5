#pragma once

// Everything a user of the state container needs.
#include "platform/state/async_notifier.h"
#include "platform/state/async_value.h"
#include "platform/state/container.h"
#include "platform/state/dependency_cycle_error.h"
#include "platform/state/family.h"
#include "platform/state/future_provider.h"
#include "platform/state/key_text.h"
#include "platform/state/make_family.h"
#include "platform/state/notifier.h"
#include "platform/state/provider.h"
#include "platform/state/ref.h"
#include "platform/state/stream_notifier.h"
