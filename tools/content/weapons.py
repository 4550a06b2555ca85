#!/usr/bin/env python3
"""Writes the weapon content: projectiles, their effects and the five weapon modules
(content/templates/projectiles, effects and weapons). Run after changing it:

    python3 tools/content/build.py      (or this file alone; --check compares)

The files are committed; the content test checks that every one of them loads cleanly.
"""
import sys

import generated
from scene_kit import node

GENERATOR = "tools/content/weapons.py"
SFX = "audio/sfx/"


def bind(target, call, arg=None):
    b = {"target": target, "call": call}
    if arg is not None:
        b["arg"] = arg
    return b


def particles(**settings):
    p = {"type": "ParticleSystem", "looping": False, "rateOverTime": 0, "maxParticles": 32, "additive": True}
    p.update(settings)
    return p


def lifetime(seconds):
    return {"type": "DeactivateAfterLifetime", "lifeTime": seconds}


# --- effects --------------------------------------------------------------------------------

def muzzle_flash(name, size, colour):
    return node(name, [lifetime(0.12)], [
        node("Flash", [particles(duration=0.06, startLifetime=0.06, startSpeed=0, startSize=size, startColor=colour,
                                 endColor="#FF802000", bursts=[{"time": 0, "count": 2}], radius=0, maxParticles=4)]),
        node("Sparks", [particles(duration=0.08, startLifetime=0.12, startSpeed=14, startSize=size * 0.12,
                                  startColor=colour, endColor="#FF601000", bursts=[{"time": 0, "count": 6}],
                                  angle=14, radius=0.02, maxParticles=8)]),
    ])


# Trigger volumes that gather receivers (blasts, proximity fuses) sit on the layer rays pass
# through: a shot or missile meeting one would burst in mid-air, and a salvo would set itself off.
IGNORE_RAYCAST = 2


def explosion(name, radius, damage, size):
    """A blast: fireball, sparks, smoke, a sound and a rumble; area damage once its sphere has
    gathered the receivers inside it."""
    return node(name, [
        {"type": "SphereCollider", "radius": radius, "isTrigger": True},
        {"type": "DamageReceiverScanner"},
        {"type": "HealthModifier", "defaultDamageValue": damage, "healthModifierType": "asset:health_modifier_types/explosion",
         "areaDamageReceiverScanner": "/#DamageReceiverScanner", "damageFalloffCurve": [[0, 1], [1, 0.2]]},
        {"type": "Detonator", "detonateAfterLifetime": True, "lifeTime": 0.05,
         "onDetonating": [bind("/#HealthModifier", "EmitDamage")]},
        {"type": "AudioSource", "clip": SFX + "explosion.wav", "playOnAwake": True, "spatialBlend": 1,
         "minDistance": 10, "maxDistance": 400, "volume": 0.9},
        {"type": "AddRumble", "maxRumbleLevel": min(1.0, 0.25 + radius * 0.08), "decayTime": 0.8},
        lifetime(2.5),
    ], [
        node("Fireball", [particles(duration=0.2, startLifetime=0.45, startSpeed=size * 2.2, startSize=size,
                                    startColor="#FFC860F0", endColor="#B0300000", bursts=[{"time": 0, "count": 18}],
                                    shape="Sphere", radius=size * 0.2, maxParticles=24)]),
        node("Sparks", [particles(duration=0.2, startLifetime=0.7, startSpeed=size * 9, startSize=size * 0.08,
                                  startColor="#FFE6A0FF", endColor="#FF500000", gravityModifier=1.0,
                                  bursts=[{"time": 0, "count": 24}], shape="Sphere", radius=0.1, maxParticles=32)]),
        node("Smoke", [particles(duration=0.6, startLifetime=2.0, startSpeed=size * 0.8, startSize=size * 1.4,
                                 startColor="#3A38348C", endColor="#6060600A", gravityModifier=-0.06, rateOverTime=20,
                                 shape="Sphere", radius=size * 0.3, maxParticles=24, additive=False)]),
    ], layer=IGNORE_RAYCAST)


# --- projectiles ----------------------------------------------------------------------------

def shot(name, speed, damage, trail, impact, life=2.0, falloff=0.4):
    """A pooled projectile: flies straight, scans its path, damages what it hits and detonates
    there in two stages, then switches itself off (back to its pool)."""
    width, colour = trail
    return node(name, [
        # No collider: the scanner's rays find what a shot hits, so shots never touch each other.
        {"type": "Rigidbody", "mass": 0.05, "useGravity": False, "drag": 0, "angularDrag": 0},
        {"type": "Projectile"},
        {"type": "RigidbodyMover", "velocity": [0, 0, speed]},
        {"type": "CollisionScanner",
         "onHitDetected": [bind("/#HealthModifier", "RaycastHitDamage"), bind("/#Detonator", "DetonateAtHit")]},
        {"type": "HealthModifier", "defaultDamageValue": damage, "healthModifierType": "asset:health_modifier_types/bullet",
         "damageFalloffCurve": [[0, 1], [1, falloff]], "maxEffectDistance": speed * life},
        {"type": "Detonator", "usePoolManager": True, "detonatingDuration": 0.05,
         "detonatingStateSpawnObjects": [f"template:effects/{impact[0]}"],
         "detonatedStateSpawnObjects": [f"template:effects/{impact[1]}"],
         "onDetonating": [bind("/#Projectile", "SetVelocity", [0, 0, 0])],
         "onDetonated": [bind("/", "setActive", False)]},
        lifetime(life),
    ], [
        node("Tracer", [{"type": "TrailRenderer", "time": 0.05, "startWidth": width, "endWidth": 0.0,
                         "startColor": colour, "endColor": "#FF601000"}]),
    ], layer=2)


def missile():
    """A guided missile: locks what the pod locked, steers onto its lead point, and explodes by
    proximity or on contact."""
    return node("Missile", [
        {"type": "Rigidbody", "mass": 1, "useGravity": False, "drag": 3, "angularDrag": 4},
        {"type": "Missile", "targetLocker": "/#TargetLocker"},
        {"type": "RigidbodyMover", "velocity": [0, 0, 35]},
        {"type": "VehicleEngines3D", "defaultMovementForces": [60, 60, 240], "defaultSteeringForces": [9, 9, 14]},
        {"type": "GuidanceController", "engines": "/#VehicleEngines3D", "maxRotationAngles": [60, 360, 60],
         "steeringPIDController": {"controllerXAxis": {"proportionalCoefficient": 0.05},
                                   "controllerYAxis": {"proportionalCoefficient": 0.05},
                                   "controllerZAxis": {"proportionalCoefficient": 0.02}}},
        {"type": "TargetLocker", "lockingEnabled": False, "lockingRange": 600,
         "onLocked": [bind("/#TargetLeader", "SetTarget"), bind("/Fuse#TargetProximityTrigger", "SetTarget"),
                      bind("/#GuidanceController", "SetGuidanceEnabled", True)],
         "onNoLock": [bind("/#GuidanceController", "SetGuidanceEnabled", False)]},
        {"type": "TargetLeader", "interceptSpeed": 80,
         "onLeadTargetPositionUpdated": [bind("/#GuidanceController", "SetTargetPosition")]},
        {"type": "CollisionScanner", "onHitDetected": [bind("/#Detonator", "DetonateAtHit")]},
        {"type": "Detonator", "usePoolManager": True, "detonatingStateSpawnObjects": ["template:effects/explosion"],
         "onDetonating": [bind("/#Projectile", "SetVelocity", [0, 0, 0])],
         "onDetonated": [bind("/", "setActive", False)]},
        lifetime(6.0),
    ], [
        node("Fuse", [
            {"type": "SphereCollider", "radius": 3.5, "isTrigger": True},
            {"type": "DamageReceiverScanner"},
            {"type": "TargetProximityTrigger", "scanner": "/Fuse#DamageReceiverScanner", "m_rigidbody": "/#Rigidbody",
             "onTriggered": [bind("/#Detonator", "Detonate")]},
        ], layer=IGNORE_RAYCAST),
        node("Body", [{"type": "MeshRenderer", "mesh": "Capsule", "size": [0.24, 1.1, 0.24], "castShadows": False,
                       "material": {"_Color": "#D8D8D0"}}], rotation=[90, 0, 0]),
        node("Smoke", [{"type": "TrailRenderer", "time": 0.9, "startWidth": 0.35, "endWidth": 1.2,
                        "startColor": "#E6E2DAB0", "endColor": "#9A989400"}]),
        node("Flame", [particles(looping=True, playOnAwake=True, startLifetime=0.12, startSpeed=-6, startSize=0.35,
                                 startColor="#FFC060F0", endColor="#FF400000", rateOverTime=60, angle=6, radius=0.05,
                                 maxParticles=16)], position=[0, 0, -0.6]),
    ], layer=2)


# --- weapon modules -------------------------------------------------------------------------

def barrel(length, radius, colour="#2E3238"):
    return node("Barrel", [{"type": "MeshRenderer", "mesh": "Cylinder", "size": [radius * 2, length, radius * 2],
                            "material": {"_Color": colour, "_Glossiness": 0.5}}],
                position=[0, 0, length / 2], rotation=[90, 0, 0])


def aim_node(length, muzzle, barrel_colour="#2E3238", radius=0.08):
    """The part the aim assist turns: the barrel and the muzzle at its end."""
    return node("Aim", children=[barrel(length, radius, barrel_colour), muzzle])


def aim_assist():
    """Points the barrel where the crosshair is, or onto the target's lead point when that lies
    within a few degrees of where the module points. AI pilots have no crosshair: for them it
    follows the lead point by itself."""
    return {"type": "AimAssist", "independentUpdate": True, "angleReferenceTransform": "/", "aimTransform": "/Aim",
            "targetLeader": "/#TargetLeader", "aimAssistAngle": 8}


def fire_control(repeater, shoot, trigger=0):
    """Triggerable → repeater → the module's shot actions."""
    rep = {"type": "Repeater", "OnAction": shoot}
    rep.update(repeater)
    return [
        {"type": "Triggerable", "defaultTrigger": trigger,
         "onStartTriggering": [bind("/#Repeater", "StartTriggering")],
         "onStopTriggering": [bind("/#Repeater", "StopTriggering")],
         "onTriggerOnce": [bind("/#Repeater", "TriggerOnce")]},
        rep,
    ]


def gun_module(name, label, description, repeater, projectile, speed, flash, sound, length, radius, trigger=0):
    shoot = [bind("/Aim/Muzzle#ProjectileLauncher", "LaunchProjectile"),
             bind("/Aim/Muzzle#ObjectInstantiator", "InstantiateAll"),
             bind("/#AudioSource", "PlayOneShot", SFX + sound)]
    return node(name, [
        {"type": "Module", "label": label, "description": description, "moduleType": "asset:module_types/gun"},
        *fire_control(repeater, shoot, trigger),
        {"type": "GunWeapon"},
        {"type": "TargetLeader", "interceptSpeed": speed, "targetVelocityKey": "Velocity"},
        aim_assist(),
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 8, "maxDistance": 300,
         "volume": 0.7},
    ], [
        aim_node(length, node("Muzzle", [
            {"type": "ProjectileLauncher", "projectileTemplate": f"template:projectiles/{projectile}",
             "usePoolManager": True},
            {"type": "ObjectInstantiator", "objectsToInstantiate": [f"template:effects/{flash}"], "usePoolManager": True},
        ], position=[0, 0, length]), radius=radius),
    ])


def laser():
    return node("Laser", [
        {"type": "Module", "label": "Laser", "description": "A cutting beam that burns while it rests on a target.",
         "moduleType": "asset:module_types/gun"},
        {"type": "Triggerable", "defaultTrigger": 0,
         "onStartTriggering": [bind("/Aim/Muzzle#BeamController", "StartTriggering")],
         "onStopTriggering": [bind("/Aim/Muzzle#BeamController", "StopTriggering")],
         "onTriggerOnce": [bind("/Aim/Muzzle#BeamController", "TriggerOnce")]},
        {"type": "GunWeapon"},
        # A beam arrives at once: its lead point is the target's aim point.
        {"type": "TargetLeader", "interceptSpeed": 100000},
        aim_assist(),
        {"type": "HealthModifier", "defaultDamageValue": 15, "timeBased": True,
         "healthModifierType": "asset:health_modifier_types/beam", "maxEffectDistance": 400,
         "damageFalloffCurve": [[0, 1], [1, 0.5]]},
    ], [
        aim_node(1.1, node("Muzzle", [
            {"type": "BeamController", "beamLineRenderer": "./Beam#LineRenderer", "beamSpawn": ".",
             "beamHitEffectController": "/HitGlow#ExampleBeamHitEffectController", "range": 400,
             "beamFadeInTime": 0.15, "beamFadeOutTime": 0.25,
             "onHitDetected": [bind("/#HealthModifier", "RaycastHitDamage")],
             "onBeamLevelSet": [bind("/Audio#BeamAudioController", "OnBeamLevelSet")],
             "onBeamStarted": [bind("/Audio#BeamAudioController", "PlayBeamStarted")]},
        ], [
            node("Beam", [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 0]], "startWidth": 0.18,
                           "endWidth": 0.1, "startColor": "#FF5A4C00", "endColor": "#FF9A5000"}]),
        ], position=[0, 0, 1.1]), "#3A4048", 0.14),
        node("HitGlow", [
            {"type": "ExampleBeamHitEffectController", "maxGlowSize": 1.4, "maxSparkSize": 0.12,
             "glowParticleSystem": "./Glow#ParticleSystem", "sparkParticleSystem": "./Sparks#ParticleSystem"},
        ], [
            node("Glow", [particles(looping=True, playOnAwake=True, startLifetime=0.1, startSpeed=0, startSize=1.4,
                                    startColor="#FF6A40FF", endColor="#FF200000", rateOverTime=40, radius=0,
                                    maxParticles=8)]),
            node("Sparks", [particles(looping=True, playOnAwake=True, startLifetime=0.3, startSpeed=7, startSize=0.12,
                                      startColor="#FFD080FF", endColor="#FF500000", gravityModifier=1.0,
                                      rateOverTime=50, angle=50, radius=0.05, maxParticles=24)]),
        ]),
        node("Audio", [{"type": "BeamAudioController", "beamStartedAudio": "./Start#AudioSource",
                        "beamOngoingAudio": "./Hum#AudioSource", "maxBeamOngoingAudioVolume": 0.8}], [
            node("Start", [{"type": "AudioSource", "clip": SFX + "missile_launch.wav", "playOnAwake": False,
                            "spatialBlend": 1, "pitch": 1.8, "volume": 0.5}]),
            node("Hum", [{"type": "AudioSource", "clip": SFX + "beam_loop.wav", "playOnAwake": True, "loop": True,
                          "spatialBlend": 1, "volume": 0}]),
        ]),
    ])


def missile_pod():
    shoot = [bind("/Launcher#ProjectileLauncher", "LaunchProjectile"),
             bind("/#AudioSource", "PlayOneShot", SFX + "missile_launch.wav")]
    return node("MissilePod", [
        {"type": "Module", "label": "Missile Pod", "description": "Locks on, then fires a salvo of guided missiles.",
         "moduleType": "asset:module_types/missile_launcher"},
        *fire_control({"mode": "Burst", "burstSize": 4, "interval": 0.16}, shoot, trigger=1),
        {"type": "TargetLocker", "lockingTime": 1.5, "lockingAngle": 12, "lockingRange": 450,
         "onLocked": [bind("/#AudioSource", "PlayOneShot", SFX + "lock_beep.wav")]},
        {"type": "MissileWeapon", "targetLocker": "/#TargetLocker", "triggerable": "/#Triggerable",
         "repeater": "/#Repeater", "projectileLauncher": "/Launcher#ProjectileLauncher"},
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 8, "maxDistance": 300},
    ], [
        node("Box", [{"type": "MeshRenderer", "mesh": "Box", "size": [0.9, 0.6, 1.0],
                      "material": {"_Color": "#4A5058", "_Glossiness": 0.4}}], position=[0, 0, 0.2]),
        node("Launcher", [{"type": "ProjectileLauncher", "projectileTemplate": "template:projectiles/missile",
                           "usePoolManager": True}], position=[0, 0.1, 0.8], rotation=[-8, 0, 0]),
    ])


def files():
    yellow, orange, white = "#FFE08CFF", "#FFA040FF", "#FFF2D0FF"
    return {
        "effects/muzzle_flash": muzzle_flash("MuzzleFlash", 0.5, yellow),
        "effects/cannon_flash": muzzle_flash("CannonFlash", 1.2, orange),
        "effects/explosion": explosion("Explosion", 4.0, 25, 1.6),
        "effects/shell_blast": explosion("ShellBlast", 2.5, 10, 1.0),
        "projectiles/bullet": shot("Bullet", 220, 2.5, (0.06, yellow), ("impact_sparks", "impact_smoke")),
        "projectiles/rifle_round": shot("RifleRound", 260, 4.5, (0.05, white), ("impact_sparks", "impact_smoke")),
        "projectiles/cannon_shell": shot("CannonShell", 150, 17, (0.16, orange), ("shell_blast", "impact_smoke"),
                                         life=3.0, falloff=0.6),
        "projectiles/missile": missile(),
        "weapons/machine_gun": gun_module("MachineGun", "Machine Gun", "Automatic fire that chews through armour.",
                                          {"mode": "Automatic", "interval": 0.09}, "bullet", 220, "muzzle_flash",
                                          "gun_shot.wav", 1.3, 0.08),
        "weapons/burst_rifle": gun_module("BurstRifle", "Burst Rifle", "Three quick rounds per pull.",
                                          {"mode": "Burst", "burstSize": 3, "interval": 0.08, "repeatBurst": True,
                                           "burstInterval": 0.45}, "rifle_round", 260, "muzzle_flash", "gun_shot.wav",
                                          1.6, 0.07),
        "weapons/cannon": gun_module("Cannon", "Cannon", "One heavy shell at a time.",
                                     {"mode": "Single", "interval": 0.9}, "cannon_shell", 150, "cannon_flash",
                                     "explosion.wav", 1.9, 0.16, trigger=1),
        "weapons/laser": laser(),
        "weapons/missile_pod": missile_pod(),
    }


def outputs():
    return [(f"templates/{name}.json", generated.json_bytes(GENERATOR, tree)) for name, tree in files().items()]


if __name__ == "__main__":
    sys.exit(generated.main(GENERATOR, outputs))
