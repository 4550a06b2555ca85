#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class Schema;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace Halden::Skirmish::Radar {

class TargetLocker;

/// The lock of the vehicle's locking weapon in the weapon list: its name with "LOCKING" and a
/// bar filling over the locking time, then "LOCKED" with the bar full, or "NO LOCK". Shown while
/// the vehicle shows a weapon with a target locker; with several, the one closest to a lock.
class HUDLockReadout : public engine::Component {
public:
    /// The vehicle's root; its lockers are found below it when the HUD starts.
    engine::Ref<engine::Node> vehicle;
    /// Shown while a locking weapon is mounted.
    engine::Ref<engine::Node> panel;
    engine::Ref<engine::ui::Text> label;
    engine::Ref<engine::ui::Image> progressFill;
    std::string noLockLabel = "NO LOCK";
    std::string lockingLabel = "LOCKING";
    std::string lockedLabel = "LOCKED";

    void onStart() override;
    void afterUpdate() override;

    static void describe(engine::Schema<HUDLockReadout>& s);

private:
    struct Entry {
        engine::Ref<TargetLocker> locker;
        std::string texts[3];  // by lock state, written once so no frame formats a string
    };
    const Entry* Leading() const;

    std::vector<Entry> entries_;
};

}  // namespace Halden::Skirmish::Radar
