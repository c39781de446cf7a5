/*
 * Counts up from a static zero, so the first key is 1.
 */
#include "app/root/app_key_provider.h"

namespace app::root {

AppKey nextAppKey() {
    static AppKey last = 0;
    return ++last;
}

}  // namespace app::root
