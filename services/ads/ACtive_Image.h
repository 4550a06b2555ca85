#pragma once
// Turns on the image of its own object `time` seconds after it starts.

#include "engine/content/Schema.h"
#include "engine/core/Node.h"

class ACtive_Image : public engine::Component {
public:
    float time = 0.0f;

    void onStart() override;

    static void describe(engine::Schema<ACtive_Image>& s);
};
