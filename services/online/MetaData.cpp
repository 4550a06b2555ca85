/*
 * Set replaces a match in place, so a key keeps its first position; new keys go last.
 */
#include "services/online/MetaData.h"

MetaData::MetaData(std::string categoryName) : category(std::move(categoryName)) {}

void MetaData::Set(const std::string& key, const std::string& value) {
    for (auto& entry : entries) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    entries.emplace_back(key, value);
}
