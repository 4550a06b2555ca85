#pragma once
// Hides its own object 0.95 s after each time it is shown (short-lived ad notices).

#include "engine/content/Schema.h"
#include "engine/core/Node.h"

class DisableAdUi : public engine::Component {
public:
    static constexpr float kSeconds = 0.95f;

    void onEnable() override;

    static void describe(engine::Schema<DisableAdUi>&) {}

private:
    engine::Sequence hideLater();
};
