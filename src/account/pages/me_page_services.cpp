#include "account/pages/me_page_services.h"

namespace account::pages {

namespace {

MePageServices& services() {
    static MePageServices registered;
    return registered;
}

}  // namespace

void registerMePageServices(MePageServices next) {
    services() = std::move(next);
}

const MePageServices& mePageServices() {
    return services();
}

}  // namespace account::pages
