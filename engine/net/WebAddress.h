#pragma once
// What the web requests check in an address before fetching it, and how they show it in messages.

#include <string>
#include <string_view>

namespace engine::net {

/// True for http:// and https:// addresses (the scheme in any case); nothing else is fetched.
bool hasWebScheme(std::string_view url);

/// True when the address carries a user name or password ("https://user:secret@host/...").
bool carriesCredentials(std::string_view url);

/// The address made safe for an error or a log line: any user name and password replaced by
/// "***", control bytes escaped, overly long addresses cut.
std::string displayAddress(std::string_view url);

}  // namespace engine::net
