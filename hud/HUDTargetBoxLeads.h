#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine
namespace engine::ui {
class Image;
}

namespace Halden::Skirmish {

/// One lead marker of a target box: the marker where to aim and the line joining it to the box.
class HUDTargetBox_LeadTargetBoxController : public engine::Component {
public:
    engine::Ref<engine::ui::Image> box;
    engine::Ref<engine::ui::Image> line;

    virtual void Activate();
    virtual void Deactivate();
    /// Lays the line from the box centre to the marker: halfway, as long as the gap, along it.
    void UpdateLeadTargetBox();
    static void describe(engine::Schema<HUDTargetBox_LeadTargetBoxController>& s);
};

}  // namespace Halden::Skirmish

namespace Halden::Skirmish::Radar {

/// The lead markers of one target box, handed out in list order and cleared once a frame.
class HUDTargetBox_LeadTargetBoxesController : public engine::Component {
public:
    std::vector<engine::Ref<HUDTargetBox_LeadTargetBoxController>> leadTargetBoxes;
    int lastUsedIndex = -1;

    /// The next marker (shown), or nullptr once all are in use.
    HUDTargetBox_LeadTargetBoxController* GetLeadTargetBox();
    void ResetLeads();

    void onEnable() override;
    void update() override;
    static void describe(engine::Schema<HUDTargetBox_LeadTargetBoxesController>& s);
};

}  // namespace Halden::Skirmish::Radar
