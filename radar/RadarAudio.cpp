/*
 * Turns lock states, tracking events and selections into sound. The per-locker controller acts
 * just on the states passed to it, while the vehicle-wide controller mixes two styles: events
 * start one-shot sounds, and a poll in update keeps the locking loop in step with the watched
 * lockers. onStart connects the tracker and selector events; lockers join and leave through the
 * loaded and unloaded calls, which must come in pairs for the list and the subscriptions to match.
 */
#include "radar/RadarAudio.h"

#include <algorithm>

#include "combat/Team.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "radar/TargetSelector.h"
#include "radar/Trackable.h"
#include "radar/Tracker.h"

namespace Halden::Skirmish::Radar {
namespace {
void play(const engine::Ref<engine::audio::AudioSource>& source) {
    if (engine::audio::AudioSource* s = source.get()) s->Play();
}
void stop(const engine::Ref<engine::audio::AudioSource>& source) {
    if (engine::audio::AudioSource* s = source.get()) s->Stop();
}
}  // namespace

// Leaving Locking in either direction ends the loop, while the locked tone is not cut off when the
// lock is lost.
void TargetLockerSoundEffectsController::OnLockStateChanged(LockState state) {
    switch (state) {
        case LockState::NoLock:
            stop(lockingAudioSource);
            break;
        case LockState::Locking:
            play(lockingAudioSource);
            break;
        case LockState::Locked:
            stop(lockingAudioSource);
            play(lockedAudioSource);
            break;
    }
}

void TargetLockerSoundEffectsController::describe(engine::Schema<TargetLockerSoundEffectsController>& s) {
    s.field("lockingAudioSource", &TargetLockerSoundEffectsController::lockingAudioSource)
        .field("lockedAudioSource", &TargetLockerSoundEffectsController::lockedAudioSource)
        .operation("OnLockStateChanged", &TargetLockerSoundEffectsController::OnLockStateChanged);
}

}  // namespace Halden::Skirmish::Radar

namespace Halden::Skirmish {
namespace {
// A source on an inactive node is treated like a missing one, so its one-shot sound is skipped.
bool playable(const engine::audio::AudioSource* s) {
    return s && s->node()->activeInHierarchy();
}
}  // namespace

// A trackable without a team is not hostile, even if the list holds a null entry.
bool RadarAudioController::isHostile(const Radar::Trackable& t) const {
    return t.team && std::find(hostileTeams.begin(), hostileTeams.end(), t.team) != hostileTeams.end();
}

void RadarAudioController::onStart() {
    if (Radar::Tracker* t = tracker.get()) {
        t->onStartedTracking.add(this, &RadarAudioController::OnStartedTrackingTarget);
        t->onStoppedTracking.add(this, &RadarAudioController::OnStoppedTrackingTarget);
    }
    if (Radar::TargetSelector* s = targetSelector.get())
        s->onSelectedTargetChanged.add(this, &RadarAudioController::OnSelectedTargetChanged);
}

void RadarAudioController::OnStartedTrackingTarget(Radar::Trackable* t) {
    if (!t || !isHostile(*t)) return;
    engine::audio::AudioSource* alarm = hostileTeamDetectedAudio.get();
    // Just the step from 0 to 1 sounds the alarm: a second hostile arriving at count 1 is silent,
    // and the alarm can sound again once the count is back at 0. The count rises even when no
    // alarm can play.
    if (numHostilesTracked == 0 && playable(alarm)) alarm->PlayDelayed(hostileAlarmDelay);
    ++numHostilesTracked;
}

// Undoes one OnStartedTrackingTarget; the count balances as long as the trackable's team and
// hostileTeams stay the same between the two events.
void RadarAudioController::OnStoppedTrackingTarget(Radar::Trackable* t) {
    if (t && isHostile(*t)) --numHostilesTracked;
}

void RadarAudioController::OnSelectedTargetChanged(Radar::Trackable* t) {
    engine::audio::AudioSource* s = selectedTargetChangedAudio.get();
    if (t && playable(s)) s->Play();
}

void RadarAudioController::OnTargetLockerLoaded(Radar::TargetLocker* locker) {
    if (!locker) return;
    // The locked tone needs this subscription, the locking loop needs the list entry below.
    locker->onLocked.add(this, &RadarAudioController::onLockerLocked);
    targetLockers.emplace_back(locker);
}

void RadarAudioController::OnTargetLockerUnloaded(Radar::TargetLocker* locker) {
    if (!locker) return;
    locker->onLocked.remove(this, &RadarAudioController::onLockerLocked);
    auto it = std::find(targetLockers.begin(), targetLockers.end(), engine::Ref<Radar::TargetLocker>(locker));
    if (it != targetLockers.end()) targetLockers.erase(it);
}

void RadarAudioController::PlayLockedAudio() {
    engine::audio::AudioSource* s = lockedAudioSource.get();
    if (playable(s)) s->Play();
}

void RadarAudioController::update() {
    engine::audio::AudioSource* s = lockingAudioSource.get();
    if (!s) return;
    // One locking locker is enough, so the loop runs on when another one locks first; references
    // to lockers that are gone are skipped.
    const bool anyLocking = std::any_of(targetLockers.begin(), targetLockers.end(), [](const auto& l) {
        return l && l->lockState == Radar::LockState::Locking;
    });
    // Testing isPlaying keeps Play from being called again on every frame of the same lock
    // attempt.
    if (anyLocking && !s->isPlaying()) {
        s->Play();
    } else if (!anyLocking && s->isPlaying()) {
        s->Stop();
    }
}

// The tracker and selector handlers are not operations; onStart connects them in code.
void RadarAudioController::describe(engine::Schema<RadarAudioController>& s) {
    s.field("selectedTargetChangedAudio", &RadarAudioController::selectedTargetChangedAudio)
        .field("hostileTeams", &RadarAudioController::hostileTeams)
        .field("hostileTeamDetectedAudio", &RadarAudioController::hostileTeamDetectedAudio)
        .field("hostileAlarmDelay", &RadarAudioController::hostileAlarmDelay)
        .field("numHostilesTracked", &RadarAudioController::numHostilesTracked)
        .field("lockingAudioSource", &RadarAudioController::lockingAudioSource)
        .field("lockedAudioSource", &RadarAudioController::lockedAudioSource)
        .field("targetLockers", &RadarAudioController::targetLockers)
        .field("tracker", &RadarAudioController::tracker)
        .field("targetSelector", &RadarAudioController::targetSelector)
        .operation("PlayLockedAudio", &RadarAudioController::PlayLockedAudio);
}

}  // namespace Halden::Skirmish
