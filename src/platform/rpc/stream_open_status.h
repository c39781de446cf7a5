#pragma once

// What the server answers to "open_method_stream". The client, the
// in-process test server and the stand-in server all take the texts from
// here, so this header has no dependencies.
namespace platform::rpc {

inline constexpr char kStreamOpenSuccess[] = "success";
// The authorization was missing or refused: the client refreshes its key
// and opens once more.
inline constexpr char kStreamOpenUnauthorized[] = "unauthorized";
// No such endpoint or method.
inline constexpr char kStreamOpenNotFound[] = "notFound";
// The server could not start the stream.
inline constexpr char kStreamOpenFailed[] = "failed";

}  // namespace platform::rpc
