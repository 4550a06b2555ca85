#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// Distance labels built once, so that no label is formatted per frame: "0 M" … below the
/// threshold, then kilometres with one decimal ("0.2 KM"), and "OutOfRange" past the range.
/// The tables are process-wide; the first instance of a run builds them.
class HUDDistanceLookup : public engine::Component {
public:
    int maxRangeInMetres = 10000;
    std::string outOfRangeLabel = "OutOfRange";
    float kilometreResolution = 0.1f;
    /// A distance in metres below which labels read in metres.
    int thresholdKM = 200;

    static inline std::string s_OutOfRangeLabel = "OutOfRange";
    static inline float s_KilometreResolution = 0.1f;
    static inline int s_NumEntriesPerKilometre = 10;
    static inline int s_ThresholdKM = 200;
    static inline std::vector<std::string> s_DistanceLookupKilometres;
    static inline std::vector<std::string> s_DistanceLookupMetres;
    static HUDDistanceLookup* Instance;

    /// The label of a distance; never formats.
    static const std::string& Lookup(float distanceInMetres);
    /// Clamps the resolution to 0.001 … 1 and snaps it to 1 / a whole number of entries.
    static float SnapResolution(float resolution);

    /// The first instance takes charge and builds the tables; a later one removes itself.
    void onCreate() override;
    void onDestroy() override;

    static void describe(engine::Schema<HUDDistanceLookup>& s);

private:
    void BuildTables();
};

}  // namespace Halden::Skirmish
