#pragma once
// A consent record for the secondary ad network: a category name and its key/value entries, in
// the order they were set. The network installs its setter; without it the record goes nowhere.

#include <optional>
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
    /// The record given this run, for an orchestrator that arrives after it was given (the
    /// consent screen passes through at start, before the splash shows the orchestrator).
    static inline std::optional<MetaData> given;

    /// Keeps `record` and hands it to the network when one is installed.
    static void hand(const MetaData& record) {
        given = record;
        if (SetMetaData) SetMetaData(record);
    }
};
