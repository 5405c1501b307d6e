#pragma once
// Build configuration. The log-export pairs are obfuscation for the receiver, not protection.
#include <array>
#include <utility>

namespace BuildConfig {
inline constexpr std::array<std::pair<const char *, const char *>, 14> errorLogKeys{{
    {"1d98f1122eb2a2395c8e495ec977b365", "f82440fb3d63cbdb8f82d81518d2f969"},
    {"49c0a9a6b9e26ae25ffafc941a86bb90", "7c368248d89cad2911a2c5637e47dfce"},
    {"13aecdc6bee888579ce0d078628e73f3", "40e29425aadd5710d030eeec0cce7203"},
    {"8322a5a93d24c13035e68e2d39516581", "f4a939ccb53482a5afc08bd7ceccb20b"},
    {"6017f9350b005de5ce065059a2429e73", "bd3b9e9b262b9e5b8bab1295aaa76e07"},
    {"b34b0824d70fc5968b03111d8e8e7bf7", "54dae419e2a23867ff944bcc75d96c6b"},
    {"881f85f68dff1ff393ec6543c9dcfc47", "1f10b9d48ccfc6e4aa76e0fd052d43bb"},
    {"81a1b731cab08e1f38659c895fbb706b", "3a58c2f6eab292bd0e1ac233a40a9bc3"},
    {"e94afa9d35b866c1f0fc72ac7ea0866d", "fa995c49f4c5961b724a3920ae2eea60"},
    {"529042c2e2e885c708681a5a7d489c0f", "6b3ed2676f5acff3ef9bf4eb877efca2"},
    {"91c0cec2c0a2876606b09bb8cf1473f2", "b1d15866751e1713cfc9a0f86e764ca3"},
    {"f18a9f9956e3b07c050d13c570a041a9", "f8c468639695d14d1543d09f72d0dfd1"},
    {"5c287ac931c0cd16ea39beaa54804ce0", "4da69032961433fa9187018bb5ad7655"},
    {"bf54dcd6639b2a13c7066285d4eb0dcb", "533201949c38e2e2bc7569a199605110"},
}};
// Usage analytics keys: empty, so nothing is ever sent anywhere.
inline constexpr const char *analyticsKey1 = "";
inline constexpr const char *analyticsKey2 = "";
// Search-suggestion service: off while the address is empty.
inline constexpr const char *suggestionUrl = "";
inline constexpr const char *suggestionSalt = "";
// Built-in video sources point at hosts that cannot resolve.
inline constexpr const char *builtinSourceDomain = "invalid";
// The feedback link shown on the settings page; empty hides it.
inline constexpr const char *feedbackUrl = "";
} // namespace BuildConfig
