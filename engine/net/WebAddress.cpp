#include "engine/net/WebAddress.h"

#include <cctype>

#include "engine/platform/PrintableText.h"

namespace engine::net {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

/// Where the user name and password of `url` sit: from after "://" up to the last '@' of the
/// authority (which ends at the first '/', '?', '#' or '\'). Empty when there are none.
struct UserInfo {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool present() const { return end > begin; }
};

UserInfo findUserInfo(std::string_view url) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return {};
    const std::size_t begin = schemeEnd + 3;
    std::size_t authorityEnd = url.find_first_of("/?#\\", begin);
    if (authorityEnd == std::string_view::npos) authorityEnd = url.size();
    const std::size_t at = url.substr(begin, authorityEnd - begin).rfind('@');
    if (at == std::string_view::npos) return {};
    return {begin, begin + at + 1};
}

}  // namespace

bool hasWebScheme(std::string_view url) {
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

bool carriesCredentials(std::string_view url) {
    return findUserInfo(url).present();
}

std::string displayAddress(std::string_view url) {
    const UserInfo info = findUserInfo(url);
    if (!info.present()) return platform::printableText(url);
    std::string shown(url.substr(0, info.begin));
    shown += "***@";
    shown += url.substr(info.end);
    return platform::printableText(shown);
}

}  // namespace engine::net
