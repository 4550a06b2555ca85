#pragma once
// Turns its node about the vertical axis at a steady rate (robots on the selection podium).

#include "engine/content/Schema.h"
#include "engine/core/Component.h"

class Turntable : public engine::Component {
public:
    float degreesPerSecond = 30.0f;

    void update() override;

    static void describe(engine::Schema<Turntable>& s);
};
