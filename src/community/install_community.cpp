#include "community/install_community.h"

#include "community/birth_date_picker_field.h"

namespace community {

void installCommunityViews() {
    account::pages::registerBirthDateField([] { return new BirthDatePickerField; });
}

}  // namespace community
