/*
 * Runs a beam as a small state machine and, while it is on, casts a ray each frame to place the
 * line and report what it hits. The trigger methods only change state through SetBeamState, which
 * stamps a start time; afterUpdate turns the time since that stamp into a level and moves on to
 * the next state when a phase ends. SetBeamLevel passes the level to the line, the hit effect and
 * listeners. The current level also feeds back into the stamp, so an interrupted fade carries on
 * from where it was.
 */
#include "combat/beams/BeamController.h"

#include <algorithm>

#include "combat/DamageReceiver.h"
#include "combat/beams/BeamHitEffectController.h"
#include "engine/content/CodecJson.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/Collider.h"
#include "engine/physics/scene/Physics.h"
#include "engine/render/scene/LineRenderer.h"

namespace Halden::Skirmish {

namespace {
float now() {
    return static_cast<float>(engine::Time::time());
}
}  // namespace

// A root given before onStart is kept; onStart fills in the topmost ancestor only if this is still
// unset.
void BeamController::SetRootTransform(engine::Node* root) {
    rootTransform = engine::Ref<engine::Node>(root);
}

// The name is resolved once, so changing beamColorShaderProperty later has no effect on the fade.
void BeamController::onCreate() {
    beamColorId_ = engine::render::MaterialPropertyId(beamColorShaderProperty);
}

void BeamController::onStart() {
    if (!rootTransform) rootTransform = engine::Ref<engine::Node>(node()->topmost());
    SetBeamLevel(0.0f);
    setHitEffectActive(false);
}

void BeamController::setHitEffectActive(bool active) {
    if (beamHitEffectController) beamHitEffectController->SetActivation(active);
}

// Entering a fade back-dates the start time to match the current level, so the brightness does not
// jump. Retriggering at level 0.5 with a 0.33 s fade-in sets the start 0.165 s in the past, and
// afterUpdate continues from t = 0.5.
void BeamController::SetBeamState(BeamState newBeamState) {
    currentBeamState = newBeamState;
    switch (newBeamState) {
        case BeamState::Off:
            beamStateStartTime = now();
            onBeamStopped.invoke();
            break;
        case BeamState::FadingIn:
            beamStateStartTime = now() - beamLevel * beamFadeInTime;
            onBeamStarted.invoke();
            break;
        case BeamState::FadingOut:
            // The same idea in reverse: at level 0.75 a quarter of the fade-out counts as already
            // elapsed, so 1 - t begins at 0.75.
            beamStateStartTime = now() - (1.0f - beamLevel) * beamFadeOutTime;
            break;
        case BeamState::Sustaining:
            beamStateStartTime = now();
            break;
        // A pulse starts from the beginning of its curve whatever the current level is.
        case BeamState::Pulsing:
            beamStateStartTime = now();
            onBeamStarted.invoke();
            break;
    }
}

// Repeated calls while the trigger is held do nothing, because `firing` is already set; without
// that guard each call would raise onBeamStarted again.
void BeamController::StartTriggering() {
    if (!firing) {
        if (isPulsed) {
            // A press during a running pulse starts no new one, yet still counts as firing.
            // Holding the trigger gives a single pulse, since nothing restarts it when it ends.
            if (currentBeamState == BeamState::Off) SetBeamState(BeamState::Pulsing);
        } else {
            SetBeamState(BeamState::FadingIn);
        }
    }
    firing = true;
}

// A pulse is not cut short by release; it runs for its full duration.
void BeamController::StopTriggering() {
    if (firing && !isPulsed) SetBeamState(BeamState::FadingOut);
    firing = false;
}

// Unlike StartTriggering this does not check for Off, so a call during a pulse restarts it. It
// does nothing for a continuous beam or while the trigger is held.
void BeamController::TriggerOnce() {
    if (!firing && isPulsed) SetBeamState(BeamState::Pulsing);
}

void BeamController::afterUpdate() {
    const float elapsed = now() - beamStateStartTime;
    switch (currentBeamState) {
        case BeamState::Off:
            SetBeamLevel(0.0f);
            break;
        case BeamState::FadingIn: {
            const float t = elapsed / beamFadeInTime;
            if (t > 1.0f) {
                // The level is set to full before the switch because the last computed t may have
                // fallen short of 1.
                SetBeamLevel(1.0f);
                SetBeamState(BeamState::Sustaining);
            } else {
                SetBeamLevel(std::clamp(t, 0.0f, 1.0f));
            }
            break;
        }
        case BeamState::FadingOut: {
            const float t = elapsed / beamFadeOutTime;
            if (t > 1.0f) {
                SetBeamLevel(0.0f);
                SetBeamState(BeamState::Off);
                // No scan runs once the beam is off, so OnHitNotDetected will not hide the effect;
                // it has to be hidden here.
                setHitEffectActive(false);
            } else {
                SetBeamLevel(std::clamp(1.0f - t, 0.0f, 1.0f));
            }
            break;
        }
        case BeamState::Sustaining:
            SetBeamLevel(1.0f);
            break;
        case BeamState::Pulsing: {
            // The curve is sampled over 0 to 1 regardless of duration: 0.3 s into a 0.75 s pulse
            // reads it at 0.4.
            const float t = elapsed / pulseDuration;
            if (t > 1.0f) {
                SetBeamState(BeamState::Off);
                SetBeamLevel(0.0f);
            } else {
                SetBeamLevel(pulseCurve.evaluate(t));
            }
            break;
        }
    }
    // Tests the state after the switch, so a beam that ended this frame casts no further ray and
    // its line collapses at once.
    if (currentBeamState != BeamState::Off) {
        DoHitScan();
        OnBeamActive.invoke();
    } else if (beamLineRenderer) {
        // Off: the line collapses onto the muzzle so nothing is drawn.
        const glm::vec3 at = beamSpawn ? beamSpawn->position() : node()->position();
        UpdateBeamPositions(at, at);
    }
}

// Each level change passes through this clamp, so a sustained beam asking for 1.0 with
// maxBeamLevel 0.6 holds at 0.6. maxBeamLevel must not be negative, as std::clamp needs ordered
// bounds.
void BeamController::SetBeamLevel(float level) {
    beamLevel = std::clamp(level, 0.0f, maxBeamLevel);
    // A line has one colour property, its base colour: only that name fades it.
    if (beamLineRenderer && beamColorId_ == engine::render::property::color()) {
        beamLineRenderer->startColor.a = beamLevel;
        beamLineRenderer->endColor.a = beamLevel;
    }
    if (beamHitEffectController) beamHitEffectController->SetLevel(beamLevel);
    onBeamLevelSet.invoke(beamLevel);
}

// True for hits the beam should ignore: the collider's own node must carry a DamageReceiver whose
// root is this beam's root. A collider without a receiver stops the beam.
bool BeamController::passesOver(const engine::RaycastHit& hit) const {
    if (!ignoreHierarchyCollision || !rootTransform || !hit.collider) return false;
    const DamageReceiver* receiver = hit.collider->node()->getComponent<DamageReceiver>();
    return receiver && receiver->RootTransform() == rootTransform.get();
}

// Collects all hits along the ray because a single-hit query could end on the beam's own vehicle.
// Taking the first one not passed over relies on hits_ being ordered from near to far.
bool BeamController::DoHitScan() {
    const engine::Node* spawn = beamSpawn ? beamSpawn.get() : node();
    const glm::vec3 origin = spawn->position();
    const glm::vec3 forward = spawn->forward();
    hits_.clear();
    const auto triggers = ignoreTriggerColliders ? engine::QueryTriggerInteraction::Ignore
                                                 : engine::QueryTriggerInteraction::Collide;
    engine::Physics::RaycastAll(origin, forward, range, hits_, hitMask, triggers);
    for (const engine::RaycastHit& hit : hits_) {
        if (passesOver(hit)) continue;
        UpdateBeamPositions(origin, hit.point);
        OnHitDetected(hit);
        return true;
    }
    // Nothing was hit, so the line is drawn to full range.
    UpdateBeamPositions(origin, origin + forward * range);
    OnHitNotDetected();
    return false;
}

// Runs for every scan that hits, so onHitDetected repeats each frame the beam stays on a target.
void BeamController::OnHitDetected(const engine::RaycastHit& hit) {
    if (beamHitEffectController) {
        beamHitEffectController->SetActivation(true);
        beamHitEffectController->OnHit(hit);
    }
    onHitDetected.invoke(hit);
}

void BeamController::OnHitNotDetected() {
    setHitEffectActive(false);
    onHitNotDetected.invoke();
}

void BeamController::UpdateBeamPositions(const glm::vec3& start, const glm::vec3& end) {
    engine::render::LineRenderer* line = beamLineRenderer.get();
    if (!line) return;
    // Indices 0 and 1 must exist before they are written; a line with more points keeps its extra
    // ones.
    if (line->positionCount() < 2) line->setPositionCount(2);
    if (line->useWorldSpace) {
        line->SetPosition(0, start);
        line->SetPosition(1, end);
    } else {
        // Both points arrive in world space, so a line that uses local space needs them converted
        // through its own node.
        line->SetPosition(0, line->node()->inverseTransformPoint(start));
        line->SetPosition(1, line->node()->inverseTransformPoint(end));
    }
}

// State, level, firing flag and start time are left out as run-time values; the three trigger
// methods are exposed as operations.
void BeamController::describe(engine::Schema<BeamController>& s) {
    s.field("hitMask", &BeamController::hitMask)
        .field("ignoreTriggerColliders", &BeamController::ignoreTriggerColliders)
        .field("ignoreHierarchyCollision", &BeamController::ignoreHierarchyCollision)
        .field("beamLineRenderer", &BeamController::beamLineRenderer)
        .field("beamHitEffectController", &BeamController::beamHitEffectController)
        .field("beamSpawn", &BeamController::beamSpawn)
        .field("range", &BeamController::range)
        .field("maxBeamLevel", &BeamController::maxBeamLevel)
        .field("beamColorShaderProperty", &BeamController::beamColorShaderProperty)
        .field("beamFadeInTime", &BeamController::beamFadeInTime)
        .field("beamFadeOutTime", &BeamController::beamFadeOutTime)
        .field("isPulsed", &BeamController::isPulsed)
        .field("pulseDuration", &BeamController::pulseDuration)
        .field("pulseCurve", &BeamController::pulseCurve)
        .field("rootTransform", &BeamController::rootTransform)
        .event("onBeamStarted", &BeamController::onBeamStarted)
        .event("onBeamStopped", &BeamController::onBeamStopped)
        .event("OnBeamActive", &BeamController::OnBeamActive)
        .event("onBeamLevelSet", &BeamController::onBeamLevelSet)
        .event("onHitDetected", &BeamController::onHitDetected)
        .event("onHitNotDetected", &BeamController::onHitNotDetected)
        .operation("StartTriggering", &BeamController::StartTriggering)
        .operation("StopTriggering", &BeamController::StopTriggering)
        .operation("TriggerOnce", &BeamController::TriggerOnce);
}

}  // namespace Halden::Skirmish
