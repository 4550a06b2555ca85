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
    """A bright star at the barrel, a wide soft glow round it that stands in for the light it
    throws, and a spray of sparks along the shot."""
    return node(name, [lifetime(0.12)], [
        node("Flash", [particles(duration=0.06, startLifetime=0.07, startSpeed=0, startSize=size * 1.6, startColor=colour,
                                 endColor="#FF802000", bursts=[{"time": 0, "count": 2}], radius=0, maxParticles=4)]),
        node("Light", [particles(duration=0.06, startLifetime=0.09, startSpeed=0, startSize=size * 5, startColor="#FFC87050",
                                 endColor="#FF802000", bursts=[{"time": 0, "count": 1}], radius=0, maxParticles=2)]),
        node("Sparks", [particles(duration=0.08, startLifetime=0.12, startSpeed=14, startSize=size * 0.2,
                                  startColor=colour, endColor="#FF601000", bursts=[{"time": 0, "count": 6}],
                                  angle=14, radius=0.02, maxParticles=8)]),
    ])


def impact(name, life, *parts):
    return node(name, [lifetime(life)], list(parts))


def armour_sparks():
    """Metal struck: a white-hot flash, a fan of sparks that fall and the ring of the armour."""
    ring = {"type": "AudioSource", "clip": SFX + "hit.wav", "playOnAwake": True, "spatialBlend": 1, "minDistance": 6,
            "maxDistance": 200, "volume": 0.45}
    return node("ArmourSparks", [lifetime(0.5), ring], [
        node("Flash", [particles(duration=0.05, startLifetime=0.08, startSpeed=0, startSize=0.9, startColor="#FFF0C0FF",
                                 endColor="#FF902000", bursts=[{"time": 0, "count": 2}], radius=0, maxParticles=4)]),
        node("Sparks", [particles(duration=0.1, startLifetime=0.35, startSpeed=11, startSize=0.12, startColor="#FFE090FF",
                                  endColor="#FF501000", gravityModifier=1.0, bursts=[{"time": 0, "count": 16}], angle=60,
                                  radius=0.05, maxParticles=24)]),
    ])


def building_dust():
    """Concrete struck: grey grit thrown out and a puff of dust that hangs."""
    return impact("BuildingDust", 2.0,
                  node("Grit", [particles(duration=0.1, startLifetime=0.5, startSpeed=6, startSize=0.14,
                                          startColor="#8A847AFF", endColor="#6A665E00", gravityModifier=1.2,
                                          bursts=[{"time": 0, "count": 10}], angle=45, radius=0.05, maxParticles=16,
                                          additive=False)]),
                  node("Dust", [particles(duration=0.2, startLifetime=1.5, startSpeed=1.2, startSize=1.1,
                                          startColor="#B0A898B0", endColor="#A09A8C00", bursts=[{"time": 0, "count": 5}],
                                          angle=35, radius=0.2, maxParticles=8, additive=False)]))


def ground_scorch():
    """The ground struck: a spit of dirt and a dark mark that fades."""
    return impact("GroundScorch", 3.0,
                  node("Dirt", [particles(duration=0.1, startLifetime=0.45, startSpeed=5, startSize=0.16,
                                          startColor="#4A4034FF", endColor="#3A302400", gravityModifier=1.4,
                                          bursts=[{"time": 0, "count": 10}], angle=30, radius=0.05, maxParticles=16,
                                          additive=False)]),
                  node("Scorch", [particles(duration=0.1, startLifetime=3.0, startSpeed=0, startSize=1.0,
                                            startColor="#141210D0", endColor="#14121000", bursts=[{"time": 0, "count": 1}],
                                            radius=0, maxParticles=2, additive=False)]),
                  node("Flash", [particles(duration=0.05, startLifetime=0.07, startSpeed=0, startSize=0.7,
                                           startColor="#FFD890FF", endColor="#FF802000", bursts=[{"time": 0, "count": 1}],
                                           radius=0, maxParticles=2)]))


def wreck_explosion():
    """A robot destroyed: a fireball, burning debris thrown high, smoke that lingers over the
    wreck, the blast's sound and a rumble that shakes the camera by distance. No damage."""
    return node("WreckExplosion", [
        {"type": "AudioSource", "clip": SFX + "explosion.wav", "playOnAwake": True, "spatialBlend": 1,
         "minDistance": 15, "maxDistance": 500, "volume": 1.0, "pitch": 0.8},
        {"type": "AddRumble", "maxRumbleLevel": 1.0, "attackTime": 0.03, "sustainTime": 0.35, "decayTime": 1.2},
        lifetime(9.0),
    ], [
        node("Flash", [particles(duration=0.1, startLifetime=0.25, startSpeed=0, startSize=9, startColor="#FFF0C0FF",
                                 endColor="#FF802000", bursts=[{"time": 0, "count": 2}], radius=0, maxParticles=4)]),
        node("Fireball", [particles(duration=0.4, startLifetime=0.9, startSpeed=5, startSize=4.5, startColor="#FFB850F0",
                                    endColor="#A0200000", bursts=[{"time": 0, "count": 20}, {"time": 0.15, "count": 10}],
                                    shape="Sphere", radius=1.2, maxParticles=40)]),
        node("Debris", [particles(duration=0.2, startLifetime=1.6, startSpeed=16, startSize=0.45, startColor="#2A2622FF",
                                  endColor="#1A181600", gravityModifier=1.6, bursts=[{"time": 0, "count": 18}],
                                  shape="Sphere", radius=0.5, maxParticles=24, additive=False)]),
        node("Embers", [particles(duration=0.2, startLifetime=1.4, startSpeed=14, startSize=0.18, startColor="#FFD070FF",
                                  endColor="#FF400000", gravityModifier=1.0, bursts=[{"time": 0, "count": 30}],
                                  shape="Sphere", radius=0.4, maxParticles=40)]),
        node("Smoke", [particles(duration=6.0, startLifetime=3.5, startSpeed=1.6, startSize=4.0, startColor="#2A2826C0",
                                 endColor="#5A585410", gravityModifier=-0.08, rateOverTime=9, shape="Sphere", radius=1.0,
                                 maxParticles=40, additive=False)]),
    ], layer=IGNORE_RAYCAST)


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

def shot(name, speed, damage, trail, blast=None, life=2.0, falloff=0.4):
    """A pooled projectile: flies straight, scans its path, damages what it hits, places the
    impact that fits the surface and detonates there in two stages (a shell also bursts), then
    switches itself off (back to its pool)."""
    width, colour = trail
    detonating = [f"template:effects/{blast}"] if blast else []
    return node(name, [
        # No collider: the scanner's rays find what a shot hits, so shots never touch each other.
        {"type": "Rigidbody", "mass": 0.05, "useGravity": False, "drag": 0, "angularDrag": 0},
        {"type": "Projectile"},
        {"type": "RigidbodyMover", "velocity": [0, 0, speed]},
        {"type": "CollisionScanner",
         "onHitDetected": [bind("/#HealthModifier", "RaycastHitDamage"), bind("/#ImpactEffects", "SpawnAtHit"),
                           bind("/#Detonator", "DetonateAtHit")]},
        {"type": "HealthModifier", "defaultDamageValue": damage, "healthModifierType": "asset:health_modifier_types/bullet",
         "damageFalloffCurve": [[0, 1], [1, falloff]], "maxEffectDistance": speed * life},
        {"type": "ImpactEffects", "armourImpact": "template:effects/armour_sparks",
         "buildingImpact": "template:effects/building_dust", "groundImpact": "template:effects/ground_scorch"},
        {"type": "Detonator", "usePoolManager": True, "detonatingDuration": 0.05,
         "detonatingStateSpawnObjects": detonating,
         "onDetonating": [bind("/#Projectile", "SetVelocity", [0, 0, 0])],
         "onDetonated": [bind("/", "setActive", False)]},
        lifetime(life),
    ], [
        # A streak long enough to follow from the chase camera, and a glowing head.
        node("Tracer", [{"type": "TrailRenderer", "time": 0.1, "startWidth": width, "endWidth": 0.0,
                         "startColor": colour, "endColor": "#FF601000"}]),
        node("Head", [{"type": "MeshRenderer", "mesh": "Sphere", "size": [width * 1.6, width * 14, width * 1.6],
                       "castShadows": False, "material": {"_Color": colour, "_EmissionColor": colour, "unlit": True}}],
             rotation=[90, 0, 0]),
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
            node("Beam", [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 0]], "startWidth": 0.32,
                           "endWidth": 0.2, "startColor": "#FF7A6000", "endColor": "#FFB06000"}]),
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
            node("Start", [{"type": "AudioSource", "clip": SFX + "laser_start.wav", "playOnAwake": False,
                            "spatialBlend": 1, "volume": 0.7}]),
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
        "effects/armour_sparks": armour_sparks(),
        "effects/building_dust": building_dust(),
        "effects/ground_scorch": ground_scorch(),
        "effects/wreck_explosion": wreck_explosion(),
        "effects/explosion": explosion("Explosion", 4.0, 25, 1.6),
        "effects/shell_blast": explosion("ShellBlast", 2.5, 10, 1.0),
        "projectiles/bullet": shot("Bullet", 220, 2.5, (0.14, yellow)),
        "projectiles/rifle_round": shot("RifleRound", 260, 4.5, (0.12, white)),
        "projectiles/cannon_shell": shot("CannonShell", 150, 17, (0.24, orange), "shell_blast",
                                         life=3.0, falloff=0.6),
        "projectiles/missile": missile(),
        "weapons/machine_gun": gun_module("MachineGun", "Machine Gun", "Automatic fire that chews through armour.",
                                          {"mode": "Automatic", "interval": 0.09}, "bullet", 220, "muzzle_flash",
                                          "machine_gun.wav", 1.3, 0.08),
        "weapons/burst_rifle": gun_module("BurstRifle", "Burst Rifle", "Three quick rounds per pull.",
                                          {"mode": "Burst", "burstSize": 3, "interval": 0.08, "repeatBurst": True,
                                           "burstInterval": 0.45}, "rifle_round", 260, "muzzle_flash", "rifle_shot.wav",
                                          1.6, 0.07),
        "weapons/cannon": gun_module("Cannon", "Cannon", "One heavy shell at a time.",
                                     {"mode": "Single", "interval": 0.9}, "cannon_shell", 150, "cannon_flash",
                                     "gun_shot.wav", 1.9, 0.16, trigger=1),
        "weapons/laser": laser(),
        "weapons/missile_pod": missile_pod(),
    }


def outputs():
    return [(f"templates/{name}.json", generated.json_bytes(GENERATOR, tree)) for name, tree in files().items()]


if __name__ == "__main__":
    sys.exit(generated.main(GENERATOR, outputs))
