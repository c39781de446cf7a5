#pragma once

#include <string_view>

// The names under which the server publishes its sign-in modules. A module's
// wire prefix is its name and a point: it stands in front of the class names
// of the module's records ("zoruviruv_oroz_adu_zuru.SmsLoginException"), and
// a module endpoint travels as the module name, ".", the endpoint name
// ("auth_core.status"). The client, the in-process test server and the
// stand-in server all take the names from here. No dependencies, so that any
// target can include it.
namespace protocol::modules {

// The server framework's two modules.
inline constexpr std::string_view kAuthCoreModule = "auth_core";
inline constexpr std::string_view kAuthIdpModule = "auth_idp";
// The system's own four.
inline constexpr std::string_view kSmsCoreModule = "zoruviruv_oroz_adu_zuru";
inline constexpr std::string_view kSmsHashModule = "zezevuzor_iviv_uru_vara";
inline constexpr std::string_view kSmsCryptoModule = "revuravaz_udav_era_vadove";
inline constexpr std::string_view kWechatCoreModule = "vazidozez_idud_adoroz_odoz";

inline constexpr std::string_view kAuthCorePrefix = "auth_core.";
inline constexpr std::string_view kAuthIdpPrefix = "auth_idp.";
inline constexpr std::string_view kSmsCorePrefix = "zoruviruv_oroz_adu_zuru.";
inline constexpr std::string_view kSmsHashPrefix = "zezevuzor_iviv_uru_vara.";
inline constexpr std::string_view kSmsCryptoPrefix = "revuravaz_udav_era_vadove.";
inline constexpr std::string_view kWechatCorePrefix = "vazidozez_idud_adoroz_odoz.";

}  // namespace protocol::modules
