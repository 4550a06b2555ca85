#pragma once
// The mission world's police car, provided by its police spawner: the gameplay controller shows it
// in police mode.

namespace engine {
class Node;
}

class PoliceService {
public:
    virtual ~PoliceService() = default;
    /// The police-car object, or nullptr when the spawner has none.
    virtual engine::Node* PoliceCar() = 0;
};
