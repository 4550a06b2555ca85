/*
 * Turns a distance into a ready-made label by indexing one of two static tables. BuildTables
 * copies an instance's settings into the statics and fills the tables from them, so the index
 * arithmetic in Lookup matches the way they were filled. Until that has run, both tables are empty
 * and Lookup returns the out-of-range label.
 */
#include "hud/HUDDistanceLookup.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/content/Schema.h"

namespace Halden::Skirmish {

HUDDistanceLookup* HUDDistanceLookup::Instance = nullptr;

float HUDDistanceLookup::SnapResolution(float resolution) {
    const float clamped = std::clamp(resolution, 0.001f, 1.0f);
    // Rounds the number of entries, not the step: 0.3 gives 1 / 0.3 = 3.33, hence 3 entries and a
    // step of 0.333.
    return 1.0f / std::round(1.0f / clamped);
}

const std::string& HUDDistanceLookup::Lookup(float distanceInMetres) {
    const float m = std::max(distanceInMetres, 0.0f);
    std::size_t index;
    const std::vector<std::string>* table;
    if (m < static_cast<float>(s_ThresholdKM)) {
        index = static_cast<std::size_t>(m);
        table = &s_DistanceLookupMetres;
    } else {
        const float km = m / 1000.0f;
        const float whole = std::floor(km);
        // A small tolerance keeps 1.2 km from reading 1.1 after the float division.
        const float step = (km - whole) / s_KilometreResolution + 1e-4f;
        // For 1200 m, whole is 1 and 0.2 / 0.1 makes step 2, so the index is 2 + 1 * 10 = 12,
        // which holds "1.2 KM".
        index = static_cast<std::size_t>(step) + static_cast<std::size_t>(whole) * s_NumEntriesPerKilometre;
        table = &s_DistanceLookupKilometres;
    }
    return index < table->size() ? (*table)[index] : s_OutOfRangeLabel;
}

void HUDDistanceLookup::BuildTables() {
    s_OutOfRangeLabel = outOfRangeLabel;
    s_KilometreResolution = SnapResolution(kilometreResolution);
    s_NumEntriesPerKilometre = static_cast<int>(std::round(1.0f / s_KilometreResolution));
    s_ThresholdKM = thresholdKM;
    s_DistanceLookupKilometres.clear();
    s_DistanceLookupMetres.clear();
    if (maxRangeInMetres >= 1000) {
        // Integer division drops a started kilometre: a range of 10500 m gets labels for 10 km.
        for (int i = 0; i < maxRangeInMetres / 1000; ++i) {
            for (int j = 0; j < s_NumEntriesPerKilometre; ++j)
                s_DistanceLookupKilometres.push_back(fmt::format(
                    "{:.1f} KM", s_KilometreResolution * static_cast<float>(j) + static_cast<float>(i)));
        }
    }
    for (int m = 0; m < thresholdKM; ++m)
        s_DistanceLookupMetres.push_back(fmt::format("{} M", m));
}

void HUDDistanceLookup::onCreate() {
    if (Instance && Instance != this) {
        destroy();
        return;
    }
    Instance = this;
    BuildTables();
}

void HUDDistanceLookup::onDestroy() {
    // A surplus instance being destroyed must not unset the one in charge.
    if (Instance == this) Instance = nullptr;
}

void HUDDistanceLookup::describe(engine::Schema<HUDDistanceLookup>& s) {
    s.field("maxRangeInMetres", &HUDDistanceLookup::maxRangeInMetres)
        .field("outOfRangeLabel", &HUDDistanceLookup::outOfRangeLabel)
        .field("kilometreResolution", &HUDDistanceLookup::kilometreResolution)
        .field("thresholdKM", &HUDDistanceLookup::thresholdKM);
}

}  // namespace Halden::Skirmish
