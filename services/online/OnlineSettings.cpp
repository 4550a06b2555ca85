/*
 * Reads the online services' settings from a JSON file beside the store and caches them.
 * onlineSettings finds the directory and calls loadOnlineSettings, which reads the text and hands
 * it to parseOnlineSettings; there read checks each field and throws at the first bad one. Parsing
 * is all or nothing: an error yields default settings plus a message, not the fields read so far.
 * Keys absent from the file keep their defaults.
 */
#include "services/online/OnlineSettings.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/JsonFieldChecks.h"
#include "engine/platform/OpenAddress.h"
#include "engine/store/Store.h"

namespace {

using json = nlohmann::json;

// Thrown inside the parser only; carries the JSON path and the message.
using SettingsError = engine::platform::SettingsFieldError;

using engine::platform::checkFields;

[[noreturn]] void fail(const std::string& path, std::string_view expected, const json& value) {
    engine::platform::failField(path, expected, value);
}

// The prefix must be given in lower case, since only the text's letters are folded. Folding covers
// ASCII alone and does not depend on the locale.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != prefix[i]) return false;
    }
    return true;
}

/// An address the web requests may fetch: "http://" or "https://" and a host, no spaces or
/// control characters.
bool isFetchAddress(std::string_view a) {
    std::size_t scheme = 0;
    if (startsWithNoCase(a, "http://"))
        scheme = 7;
    else if (startsWithNoCase(a, "https://"))
        scheme = 8;
    else
        return false;
    if (a.size() == scheme || a[scheme] == '/') return false;
    // Where char is signed, bytes from 0x80 up are negative and would count as control characters
    // without the cast.
    for (char c : a)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

std::string fetchAddress(const json& value, const std::string& path) {
    if (!value.is_string() || !isFetchAddress(value.get<std::string>()))
        fail(path, "an \"http://\" or \"https://\" address", value);
    return value.get<std::string>();
}

std::string text(const json& value, const std::string& path) {
    if (!value.is_string()) fail(path, "a string", value);
    return value.get<std::string>();
}

OnlineSettings read(const json& root) {
    checkFields(root, "", {"isAdBackendCall", "AdsStatusLink", "bannerAdLink", "links", "PrivacyPolicyLink"});
    OnlineSettings s;
    if (auto it = root.find("isAdBackendCall"); it != root.end()) {
        if (!it->is_boolean()) fail("/isAdBackendCall", "true or false", *it);
        s.isAdBackendCall = it->get<bool>();
    }
    if (auto it = root.find("AdsStatusLink"); it != root.end())
        s.AdsStatusLink = fetchAddress(*it, "/AdsStatusLink");
    if (auto it = root.find("bannerAdLink"); it != root.end())
        s.bannerAdLink = fetchAddress(*it, "/bannerAdLink");
    if (auto it = root.find("PrivacyPolicyLink"); it != root.end()) {
        if (!it->is_string() || !engine::platform::isOpenableAddress(it->get<std::string>()))
            fail("/PrivacyPolicyLink", "an \"https://\" address", *it);
        s.PrivacyPolicyLink = it->get<std::string>();
    }
    if (auto it = root.find("links"); it != root.end()) {
        if (!it->is_array()) fail("/links", "an array of links", *it);
        std::vector<OnlineSettings::Link> links;
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& entry = (*it)[i];
            // The index goes into the path, so a bad image address in the second link is reported
            // at "/links/1/ImageUrl".
            const std::string path = "/links/" + std::to_string(i);
            checkFields(entry, path, {"name", "TextUrl", "ImageUrl"});
            OnlineSettings::Link link;
            // The name is optional, while both addresses are required.
            if (auto f = entry.find("name"); f != entry.end()) link.name = text(*f, path + "/name");
            auto textUrl = entry.find("TextUrl");
            auto imageUrl = entry.find("ImageUrl");
            if (textUrl == entry.end() || imageUrl == entry.end())
                fail(path, "an object with \"TextUrl\" and \"ImageUrl\"", entry);
            link.TextUrl = fetchAddress(*textUrl, path + "/TextUrl");
            link.ImageUrl = fetchAddress(*imageUrl, path + "/ImageUrl");
            links.push_back(std::move(link));
        }
        s.links = std::move(links);
    }
    return s;
}

}  // namespace

OnlineSettingsResult parseOnlineSettings(std::string_view source, std::string_view sourceName) {
    json root;
    std::string error;
    // Syntax errors come back as text; only the field checks below report by throwing.
    if (!engine::parseJsonText(source, root, error))
        return {{}, fmt::format("{}: not valid JSON ({})", sourceName, error)};
    try {
        return {read(root), {}};
    } catch (const SettingsError& e) {
        // An empty path means the root itself, shown as "/".
        return {{}, fmt::format("{} {}: {}", sourceName, e.path.empty() ? "/" : e.path, e.message)};
    }
}

OnlineSettingsResult loadOnlineSettings(const std::filesystem::path& path) {
    std::error_code ec;
    // Having no file is a normal case: defaults are returned and nothing is logged.
    if (!std::filesystem::exists(path, ec)) return {};
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    OnlineSettingsResult result =
        in ? parseOnlineSettings(content.str(), path.string())
           : OnlineSettingsResult{{}, fmt::format("{}: cannot read", path.string())};
    if (!result.ok()) engine::log::error("online services: {}; using the scene settings", result.error);
    return result;
}

// Empty when there is no current store or it has no path; onlineSettings then uses defaults
// without touching the disk.
std::filesystem::path onlineDataDirectory() {
    const engine::Store* store = engine::Store::current();
    if (!store || store->path().empty()) return {};
    return store->path().parent_path();
}

// Loads on the first call and again only when the data directory changes, so edits to the file in
// the same directory are not picked up during a run. A failed load is cached too, which keeps its
// error from being logged on every call. The returned reference stays valid, but a reload replaces
// what it refers to, so callers should not keep pointers into its links.
const OnlineSettings& onlineSettings() {
    static std::filesystem::path loadedFrom;
    static OnlineSettings settings;
    static bool loaded = false;
    const std::filesystem::path dir = onlineDataDirectory();
    if (!loaded || dir != loadedFrom) {
        settings = dir.empty() ? OnlineSettings{} : loadOnlineSettings(dir / kOnlineSettingsFile).settings;
        loadedFrom = dir;
        loaded = true;
    }
    return settings;
}
