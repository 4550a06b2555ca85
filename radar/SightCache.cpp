#include "radar/SightCache.h"

namespace Halden::Skirmish::Radar {

void SightCache::record(std::size_t id, bool visible, std::uint64_t frame, double now, bool newly,
                        double lifetime) {
    Entry& e = entries_[id];
    e.visible = visible;
    e.checkedFrame = frame;
    const double next = e.due + lifetime;
    e.due = (newly || next <= now) ? now + lifetime * phase(id) : next;
}

double SightCache::phase(std::size_t id) const {
    // A multiplicative hash of the pair spreads consecutive IDs over the interval.
    const std::uint32_t h = (static_cast<std::uint32_t>(id) ^ seed_) * 2654435761u;
    return static_cast<double>((h >> 22) + 1) / 1024.0;
}

}  // namespace Halden::Skirmish::Radar
