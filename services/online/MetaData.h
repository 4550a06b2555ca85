#pragma once
// A consent record for the secondary ad network: a category name and its key/value entries, in
// the order they were set. The network installs its setter; without it the record goes nowhere.

#include <string>
#include <utility>
#include <vector>

#include "shell/ServiceHook.h"

struct MetaData {
    explicit MetaData(std::string category);
    /// Sets `key` to `value`, replacing an earlier value of the same key.
    void Set(const std::string& key, const std::string& value);

    std::string category;
    std::vector<std::pair<std::string, std::string>> entries;
};

struct SecondaryNetworkConsent {
    /// The secondary network's metadata setter, installed by the ad orchestrator.
    static inline ServiceHook<void(const MetaData&)> SetMetaData;
};
