/*
 * Keeps one process-wide builder for the birth-date field, empty until registration, so that a
 * page can create the field without knowing the class that implements it.
 */
#include "account/pages/birth_date_field.h"

namespace account::pages {

namespace {

// Created at the first call, so registration works even during static initialisation elsewhere.
BirthDateFieldBuilder& fieldBuilder() {
    static BirthDateFieldBuilder builder;
    return builder;
}

}  // namespace

void registerBirthDateField(BirthDateFieldBuilder builder) {
    fieldBuilder() = std::move(builder);
}

bool hasBirthDateField() { return static_cast<bool>(fieldBuilder()); }

BirthDateField* createBirthDateField() {
    const auto& builder = fieldBuilder();
    return builder ? builder() : nullptr;
}

}  // namespace account::pages
