#include <QByteArray>
#include <QtGlobal>

namespace {

// Property runs are reproducible and bounded unless RC_PARAMS asks for
// another seed; RapidCheck reads it on the first property, after static
// initialisation.
[[maybe_unused]] const bool kSeeded = [] {
    if (qEnvironmentVariableIsEmpty("RC_PARAMS")) qputenv("RC_PARAMS", "seed=20260512 max_success=120");
    return true;
}();

}  // namespace
