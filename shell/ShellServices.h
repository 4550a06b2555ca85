#pragma once
// How the shell reaches the run-wide services that come from subsystems built on top of it (the
// ad orchestrator, the review prompt, the mission world's police spawner). Each provider installs
// itself in its slot; without one (a tool run, a test, a build without ads) the slot hands out a
// null implementation that does nothing and says so once in the log.

#include "shell/AdService.h"
#include "shell/PoliceService.h"
#include "shell/ReviewPromptService.h"
#include "shell/ServiceSlot.h"

struct ShellServices {
    static AdService& ads() { return adProvider().get(); }
    static ReviewPromptService& review() { return reviewProvider().get(); }
    static PoliceService& police() { return policeProvider().get(); }

    static ServiceSlot<AdService>& adProvider();
    static ServiceSlot<ReviewPromptService>& reviewProvider();
    static ServiceSlot<PoliceService>& policeProvider();

    /// Takes every provider out, and the null implementations log again (tests start from a run
    /// with no services).
    static void clear();
};
