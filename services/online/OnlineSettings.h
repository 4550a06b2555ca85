#pragma once
// The tester's overrides of the online services' addresses: services.json in the game's data
// directory, whose keys are the scene objects' field names. Only the keys present override the
// scene settings. A bad file is one clear error (file, JSON path, value) and no override applies.
//
//   {"isAdBackendCall": true, "AdsStatusLink": "http://127.0.0.1:8080/status.txt",
//    "bannerAdLink": "http://127.0.0.1:8080/banner.txt",
//    "links": [{"name": "Arena", "TextUrl": "http://...", "ImageUrl": "http://..."}],
//    "PrivacyPolicyLink": "https://..."}
//
// Fetched addresses may be "http:" or "https:"; the privacy-policy address is opened by the
// system browser and must be "https:".

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct OnlineSettings {
    struct Link {
        std::string name;
        std::string TextUrl;
        std::string ImageUrl;
    };

    std::optional<bool> isAdBackendCall;
    std::optional<std::string> AdsStatusLink;
    std::optional<std::string> bannerAdLink;
    std::optional<std::vector<Link>> links;
    std::optional<std::string> PrivacyPolicyLink;
};

struct OnlineSettingsResult {
    OnlineSettings settings;
    /// Empty on success, else "<file> <json path>: <what is wrong>, got <value>".
    std::string error;

    bool ok() const { return error.empty(); }
};

/// The name of the file in the data directory.
inline constexpr const char* kOnlineSettingsFile = "services.json";

/// Parses settings text named `sourceName` (used in errors). On error no override is kept.
OnlineSettingsResult parseOnlineSettings(std::string_view text, std::string_view sourceName);

/// Reads a settings file. A missing file is no error (no overrides); a bad one is logged as an
/// error and gives no overrides.
OnlineSettingsResult loadOnlineSettings(const std::filesystem::path& path);

/// The game's data directory: the folder of the current store; empty when the run has no store
/// on disk.
std::filesystem::path onlineDataDirectory();

/// The overrides of the current data directory, read once per directory.
const OnlineSettings& onlineSettings();
