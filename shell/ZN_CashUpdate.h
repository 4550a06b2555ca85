#pragma once
// A coin or gem counter label: shows the balance when it first starts and after every later
// write of that balance (coins take precedence when both flags are set).

#include "engine/content/Schema.h"
#include "engine/ui/Text.h"

class ZN_CashUpdate : public engine::Component {
public:
    engine::Ref<engine::ui::Text> CashText;
    engine::Ref<engine::ui::Text> GemsText;
    bool cash = false;
    bool gems = false;

    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void updateCash();

    static void describe(engine::Schema<ZN_CashUpdate>& s);
};
