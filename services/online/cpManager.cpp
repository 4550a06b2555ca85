/*
 * Fetches the cross-promotion links and the ad status texts when the run starts and keeps them for
 * other code to read. The first instance survives scene loads and owns the analytics sink; later
 * copies destroy themselves. Settings overrides are applied first, then pictures and link texts
 * are fetched in two separate chains, each entry requested from the answer to the one before. The
 * ad status requests depend on a switch. Answers write into the fields as they arrive, so readers
 * must expect entries that are still empty.
 */
#include "services/online/cpManager.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/net/WebRequests.h"
#include "engine/platform/PrintableText.h"
#include "services/online/Analytics.h"
#include "services/online/AnalyticsFileSink.h"
#include "services/online/OnlineSettings.h"

namespace {

engine::net::WebRequests* webRequests(engine::Runtime* runtime) {
    return runtime ? runtime->service<engine::net::WebRequests>() : nullptr;
}

// std::from_chars accepts no leading blanks, and parseNumber refuses leftover characters, so a
// status text such as "1.5" with a line break at its end needs this first.
std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

cpManager* cpManager::instance(const engine::Runtime& runtime) {
    return runtime.singleIfAny<cpManager>();
}

void cpManager::Links::describe(engine::Schema<Links>& s) {
    s.field("name", &Links::name).field("TextUrl", &Links::TextUrl).field("ImageUrl", &Links::ImageUrl);
}

void cpManager::onCreate() {
    // Looked up before joining the live list, so that the first instance does not take itself for
    // a duplicate.
    if (instance(*runtime())) {
        duplicate_ = true;
        node()->destroy();
        return;
    }
    live_.join(*this);
    runtime()->keepAcrossLoads(*node());
    // The run's analytics go to the data directory; a run with no store on disk reports nowhere.
    const auto dir = onlineDataDirectory();
    if (!dir.empty()) Analytics::setSink(std::make_unique<AnalyticsFileSink>(dir));
}

void cpManager::onStart() {
    // Destroying the node in onCreate may not keep the start call from coming, so the flag stops a
    // copy from sending requests of its own.
    if (duplicate_) return;
    // Must come before the fetches, which read the addresses and the link list that it may
    // replace.
    applySettings(onlineSettings());
    // Both chains run whatever isAdBackendCall says; the switch governs only what follows it.
    fetchPicture(0);
    fetchLink(0);
    if (!isAdBackendCall) return;
    fetchAdStatus();
    fetchBannerSwitch();
    // "1.2" gives 1.2, while "1.2.3" is refused at its second dot and leaves versionID as it was.
    if (!parsePlainDecimal(appVersion, versionID))
        engine::log::info("App version \"{}\" is not a plain decimal number; versionID stays {}",
                          engine::platform::printableText(appVersion), versionID);
}

void cpManager::onDestroy() {
    // A duplicate never joined the list, and must not take away the sink that the first instance
    // installed.
    if (!live_.listed()) return;
    live_.leave();
    Analytics::setSink(nullptr);
}

void cpManager::applySettings(const OnlineSettings& settings) {
    if (settings.isAdBackendCall) isAdBackendCall = *settings.isAdBackendCall;
    if (settings.AdsStatusLink) AdsStatusLink = *settings.AdsStatusLink;
    if (settings.bannerAdLink) bannerAdLink = *settings.bannerAdLink;
    if (settings.links) {
        // The override replaces the scene's list as a whole instead of merging by name, so an
        // empty list in the settings removes the links.
        _links.clear();
        for (const auto& l : *settings.links)
            _links.push_back(Links{l.name, l.TextUrl, l.ImageUrl, {}, {}});
    }
}

// With three links, ids 0 to 2 give an entry, and -1 or 3 gives null. The pointer leads into the
// vector, so it must not be kept across a change of _links.
cpManager::Links* cpManager::entry(int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= _links.size()) return nullptr;
    return &_links[static_cast<std::size_t>(id)];
}

// Requests one picture and continues from its answer, so the chain has one request in flight at a
// time. With two links it runs for index 0 and 1 and stops at 2; an empty list sends nothing.
void cpManager::fetchPicture(std::size_t index) {
    auto* web = webRequests(runtime());
    if (!web || index >= _links.size()) return;
    // The answer may arrive after this component is gone, so the callback holds a Ref and tests it
    // rather than capturing the bare pointer.
    engine::Ref<cpManager> self(this);
    web->getPicture(_links[index].ImageUrl, [self, index](const engine::net::WebResponse& r) {
        if (!self) return;
        // The index is checked again because the list may have changed while the request was under
        // way.
        if (r.ok && !r.picture.empty() && index < self->_links.size())
            self->_links[index].CpTexture = r.picture;
        // Stands outside the success check, so one failed picture does not hold back the ones
        // after it.
        self->fetchPicture(index + 1);
    });
}

// Works like fetchPicture, but as a chain of its own: an entry's text and picture can arrive in
// either order, and one can be there without the other.
void cpManager::fetchLink(std::size_t index) {
    auto* web = webRequests(runtime());
    if (!web || index >= _links.size()) return;
    engine::Ref<cpManager> self(this);
    web->getText(_links[index].TextUrl, [self, index](const engine::net::WebResponse& r) {
        if (!self) return;
        if (r.ok && index < self->_links.size()) {
            engine::log::debug("{}", engine::platform::printableText(r.text));
            // The answer is stored as received, without trimming; only the logged copy goes
            // through printableText.
            self->_links[index].Link = r.text;
        }
        self->fetchLink(index + 1);
    });
}

void cpManager::fetchAdStatus() {
    auto* web = webRequests(runtime());
    if (!web) return;
    engine::Ref<cpManager> self(this);
    web->getText(AdsStatusLink, [self](const engine::net::WebResponse& r) {
        if (!self) return;
        // A failed request hands over its (empty) text like any other: it cannot parse, so the
        // number stays.
        const std::string& text = r.ok ? r.text : std::string();
        engine::log::debug("{}", engine::platform::printableText(text));
        self->getAdsStatus = text;
        parseNumber(text, self->AdsVersionID);
    });
}

void cpManager::fetchBannerSwitch() {
    auto* web = webRequests(runtime());
    if (!web) return;
    engine::Ref<cpManager> self(this);
    web->getText(bannerAdLink, [self](const engine::net::WebResponse& r) {
        if (!self || !r.ok) return;  // no answer: the scene's switch stays in force
        engine::log::debug("{}", engine::platform::printableText(r.text));
        // Kept as raw text; unlike the ad status, it is not parsed here.
        self->getBannerStatus = r.text;
    });
}

// Accepts text that is one finite number apart from surrounding blanks, and writes `out` only on
// success, so callers keep their earlier value. "1.5 beta" fails because characters are left over.
bool cpManager::parseNumber(std::string_view text, float& out) {
    const std::string_view t = trimmed(text);
    if (t.empty()) return false;
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // from_chars also reads "inf" and "nan" without an error, hence the separate test for a finite
    // value.
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Stricter than parseNumber, which would also take a sign, an exponent or blanks. "12" and "1.2"
// pass; ".5" fails for want of a digit before the dot, "1." for want of anything after it. Empty
// text fails as well, as no digit was seen.
bool cpManager::parsePlainDecimal(std::string_view text, float& out) {
    bool digits = false, dot = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !dot && digits && i + 1 < text.size()) {
            dot = true;
        } else {
            return false;
        }
    }
    return digits && parseNumber(text, out);
}

void cpManager::describe(engine::Schema<cpManager>& s) {
    s.field("_links", &cpManager::_links)
        .field("isAdBackendCall", &cpManager::isAdBackendCall)
        .field("AdsStatusLink", &cpManager::AdsStatusLink)
        .field("getAdsStatus", &cpManager::getAdsStatus)
        .field("bannerAdLink", &cpManager::bannerAdLink)
        .field("getBannerStatus", &cpManager::getBannerStatus)
        .field("AdsVersionID", &cpManager::AdsVersionID)
        .field("versionID", &cpManager::versionID);
}
