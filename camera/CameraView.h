#pragma once

#include <string>

#include "engine/content/Asset.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::CameraSystem {

/// A named way of looking at a camera target (behind the mech, aiming...). Shared and compared
/// by address.
class CameraView final : public engine::Asset {
public:
    std::string m_ID = "Camera View";

    const std::string& ID() const { return m_ID; }

    static void describe(engine::Schema<CameraView>& s);
};

}  // namespace Halden::CameraSystem
