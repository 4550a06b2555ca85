#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "radar/TargetLocker.h"

namespace engine::audio {
class AudioSource;
}
namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {
class Team;
}

namespace Halden::Skirmish::Radar {

class Tracker;
class TargetSelector;

/// Lock sounds of one locker; content binds the locker's events to OnLockStateChanged with the
/// state as the constant argument.
class TargetLockerSoundEffectsController : public engine::Component {
public:
    engine::Ref<engine::audio::AudioSource> lockingAudioSource;
    engine::Ref<engine::audio::AudioSource> lockedAudioSource;

    virtual void OnLockStateChanged(LockState state);

    static void describe(engine::Schema<TargetLockerSoundEffectsController>& s);
};

}  // namespace Halden::Skirmish::Radar

namespace Halden::Skirmish {

/// Radar sounds of a vehicle: the alarm when the first hostile comes into tracking, a blip on
/// every new selection, a loop while any watched locker is locking and a tone when one locks.
/// When `tracker` and `targetSelector` are set it follows their events itself from its start
/// (content bindings carry no trackables, so this is how scenes wire it).
class RadarAudioController : public engine::Component {
public:
    engine::Ref<engine::audio::AudioSource> selectedTargetChangedAudio;
    std::vector<Team*> hostileTeams;
    engine::Ref<engine::audio::AudioSource> hostileTeamDetectedAudio;
    float hostileAlarmDelay = 0.25f;
    int numHostilesTracked = 0;
    engine::Ref<engine::audio::AudioSource> lockingAudioSource;
    engine::Ref<engine::audio::AudioSource> lockedAudioSource;
    std::vector<engine::Ref<Radar::TargetLocker>> targetLockers;
    engine::Ref<Radar::Tracker> tracker;
    engine::Ref<Radar::TargetSelector> targetSelector;

    virtual void OnStartedTrackingTarget(Radar::Trackable* t);
    virtual void PlayLockedAudio();
    virtual void OnTargetLockerLoaded(Radar::TargetLocker* locker);
    virtual void OnTargetLockerUnloaded(Radar::TargetLocker* locker);
    virtual void OnSelectedTargetChanged(Radar::Trackable* t);
    void update() override;
    void OnStoppedTrackingTarget(Radar::Trackable* t);

    void onStart() override;

    static void describe(engine::Schema<RadarAudioController>& s);

private:
    void onLockerLocked(Radar::Trackable*) { PlayLockedAudio(); }
    bool isHostile(const Radar::Trackable& t) const;
};

}  // namespace Halden::Skirmish
