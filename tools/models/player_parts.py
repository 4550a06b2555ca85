"""What a robot template carries for the player: the camera target with its chase and aim
anchors, and the player's controls (switched off in the template; the gameplay scene switches
them on for the robots the player may field)."""
import json
import pathlib

from fittings import BODY_COLOURS, DECALS, FEET, FINS

CONTENT = pathlib.Path(__file__).resolve().parents[2] / "content"


def camera_target():
    """The component on the robot's root the camera follows; the look point is the torso."""
    return {"type": "CameraTarget", "lookTarget": "/Hips/Gimbal/Torso/CameraLook"}


def torso_anchors(node, d, top, torso_origin_y):
    """Children of the torso (the gimbal's horizontal pivot), so the views turn with the aim.

    Chase: behind and above the torso, far enough to show the whole robot and the street ahead.
    Aim: over the right shoulder and closer, for lining up shots."""
    tw = d["torso"][0]
    behind = round(max(9.0, top * 1.9), 3)
    chase = node("ChaseView", [{"type": "CameraViewTarget", "sortingIndex": 0,
                                "cameraView": "asset:camera_views/chase",
                                "positionFollowStrength": 0.25, "rotationFollowStrength": 0.15}],
                 position=[0, round(top + 2.6 - torso_origin_y, 3), -behind], rotation=[12, 0, 0])
    aim = node("AimView", [{"type": "CameraViewTarget", "sortingIndex": 1,
                            "cameraView": "asset:camera_views/aim",
                            "positionFollowStrength": 0.35, "rotationFollowStrength": 0.25}],
               position=[round(tw * 0.5 + 1.2, 3), round(top + 0.6 - torso_origin_y, 3), round(-behind * 0.45, 3)],
               rotation=[5, 0, 0])
    look = node("CameraLook", position=[0, round(top - torso_origin_y - 0.5, 3), 0])
    return [look, chase, aim]


def fire(index, mouse_button, trigger_key):
    """Fire controls for one trigger index: the mouse button (a phone's fire button presses it
    too) and the controller's trigger."""
    return [{"triggerIndex": index, "inputSettings": {"group": "Weapons", "action": f"Fire {index}",
                                                      "inputType": "MouseButton", "mouseButton": mouse_button}},
            {"triggerIndex": index, "inputSettings": {"group": "Weapons", "action": f"Fire {index}",
                                                      "inputType": "Key", "key": trigger_key}}]


def key_input(action, key):
    return {"group": "Target Selection", "action": action, "inputType": "Key", "key": key}


def customization(d, player_id):
    """What the player bought for this robot, shown when the player fields it: the fittings (the
    same component as on the selection podium, over the template's fittings) and the body colour.
    `player_id` is the robot's place in the designs, which is its place on the podium and in the
    gameplay scene."""
    torso = "/Hips/Gimbal/Torso"
    return [{"type": "PlayerCustomization", "playerID": player_id, "defaultColor": d["colour"],
             "tyres": [{"name": side, "Models": [f"/Hips/Leg{side[0]}/Shin{side[0]}/Foot{side[0]}/{m}" for m in FEET]}
                       for side in ("Left", "Right")],
             "spoilers": [f"{torso}/Fins/{m}" for m in FINS],
             "decals": [f"{torso}/Decals/{m}" for m in DECALS]},
            {"type": "FittedPaint", "playerID": player_id, "defaultColor": d["colour"], "colors": BODY_COLOURS,
             "body": "/Hips"}]


def player_controls(node, bought):
    """The player's inputs, bound to the robot's own vehicle; the robot's hits and hard
    landings rumble; what the player bought shows (`bought`). Inactive in the template."""
    vehicle = "/#Vehicle"
    return node("PlayerControls", [
        {"type": "MechInputSimple", "startingVehicle": vehicle, "lerpSpeed": 8, "lookRotationSpeed": 60,
         "lookLerp": 0.5, "numSmoothingValues": 4},
        {"type": "PlayerTriggerablesInput", "startingVehicle": vehicle,
         "triggerInputs": fire(0, 0, "GamepadRightTrigger") + fire(1, 1, "GamepadLeftTrigger")},
        {"type": "PlayerWeaponTargetSelectorInput", "startingVehicle": vehicle,
         "nextTargetInput": key_input("Next", "Tab"), "previousTargetInput": key_input("Previous", "Q"),
         "nearestTargetInput": key_input("Nearest", "E"), "frontTargetInput": key_input("Front", "M")},
        {"type": "ZN_PlayerLookSettings", "mechInput": ".#MechInputSimple"},
        {"type": "PlayerVehicleLink", "vehicle": vehicle},
        *bought,
        *aiming(vehicle),
        {"type": "LandingRumble", "characterController": "/#MechControllerAnimated", "minLandingSpeed": 9,
         "maxLandingSpeed": 28, "maxRumbleLevel": 0.9},
        # The jetpack burns fuel while it thrusts and may thrust only while some is left; the
        # combat HUD's gauge shows the tank.
        {"type": "JetpackFuel", "characterController": "/#MechControllerAnimated", "maxFuel": 100,
         "usageRate": 25, "rechargeRate": 15,
         "fuelGauge": "/PlayerControls/CombatHUD/Canvas/FuelGauge/Bar#UIFillBarController"},
    ], [
        node("HitRumble", [{"type": "AddRumble", "runOnEnable": False, "maxRumbleLevel": 0.6,
                            "attackTime": 0.02, "sustainTime": 0.08, "decayTime": 0.35}]),
        # The combat HUD, one template for every robot, reads this robot through "~/" paths.
        {"template": ROBOT_HUD, "name": "CombatHUD"},
    ], active=False)


# Every layer but the ray-ignoring one, where the robots' walking capsules and the shots are: the
# crosshair ray meets the armour's hit boxes.
AIM_MASK = 0xFFFFFFFF & ~(1 << 2)


def aiming(vehicle):
    """The crosshair ray from the following camera that points the guns, the torso auto-aim on
    the selected target, and its toggle (key T)."""
    return [
        {"type": "RaycastAim", "weapons": "/#Weapons", "cameraTarget": "/#CameraTarget", "aimMask": AIM_MASK,
         "useCameraForRaycast": True},
        {"type": "GimballedVehicleAutoAim", "mechController": "/#MechControllerAnimated",
         "targetSelector": "/Radar#TrackerTargetSelector"},
        {"type": "AutoAimControls", "startingVehicle": vehicle},
    ]


def reticule():
    """The crosshair on the aim point: a dot inside four short ticks."""
    def tick(name, anchor, size):
        return {"name": name, "components": [
            {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": [0, 0],
             "sizeDelta": size},
            {"type": "Image", "color": [1, 0.85, 0.35, 0.95], "raycastTarget": False}]}

    return {"name": "AimReticule", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [0, 0],
         "sizeDelta": [26, 26]},
        {"type": "ReticuleController", "raycastAim": "~/PlayerControls#RaycastAim",
         "reticule": "/Canvas/AimReticule#RectTransform", "canvas": "/Canvas#RectTransform"},
    ], "children": [
        tick("Dot", [0.5, 0.5], [4, 4]),
        tick("Top", [0.5, 1], [2, 8]), tick("Bottom", [0.5, 0], [2, 8]),
        tick("Left", [0, 0.5], [8, 2]), tick("Right", [1, 0.5], [8, 2]),
    ]}


ROBOT_HUD = "hud/robot_hud"  # templates/hud/robot_hud.json, written by make_robots.py


def combat_hud():
    """The robots' combat HUD: the general one (content/templates/hud/combat_hud.json) reading
    the robot that places it ("~/", the outermost copy being built) through its radar and target
    selector, with the robots' damage pools and a crosshair."""
    hud = json.loads((CONTENT / "templates" / "hud" / "combat_hud.json").read_text())
    radar, selector = "~/Radar#Tracker", "~/Radar#TrackerTargetSelector"
    fields = {"HUDTargetBoxes": {"trackers": [radar], "targetSelectors": [selector]},
              "HUDRadar": {"trackers": [radar], "targetSelectors": [selector]},
              "TargetHologramController": {"targetSelector": selector},
              "HUDMechDamage": {"targetSelector": selector},
              # Below the shell's canvas, so its banners and panels cover the combat read-outs.
              "Canvas": {"sortingOrder": -1}}
    # Over the radar's whole 500 m a robot 50 m away would sit 13 of the scope's 130 units from
    # its centre, on top of every other one near by. The scope shows the nearest 150 m (a fight in
    # the city is closer than that) and spreads the near ring out (exponent 2), so robots 40 to
    # 60 m away sit halfway out at their bearing; farther ones wait on the rim.
    fields["HUDRadar"].update({"currentZoom": 0.7, "scaleExponent": 2})
    # The HUD cursor and its line from the screen centre follow the crosshair on the aim point.
    fields["HUDCursor"] = {"pointerFollows": "/Canvas/AimReticule#RectTransform"}

    # The damage diagram shows the robots' own pools: the torso (its loss destroys the robot) and
    # the legs (their loss slows it).
    parts = {"hull": ("Torso", "torso"), "gun": ("Legs", "legs")}

    def wire(n):
        for c in n.get("components", []):
            c.update(fields.get(c["type"], {}))
            if c["type"] == "HUDDisplayedDamageable" and c.get("damageableID") in parts:
                n["name"], c["damageableID"] = parts[c["damageableID"]]
        n["children"] = [ch for ch in n.get("children", []) if not any(
            c["type"] == "HUDDisplayedDamageable" and c.get("damageableID") == "shield" for c in ch.get("components", []))]
        if not n["children"]:
            del n["children"]
        for child in n.get("children", []):
            wire(child)

    wire(hud)
    # The weapon list hears the robot's mounts, whichever the robot has (the lock and lead markers
    # reach the boxes through the robot's own targeting linker).
    hud["components"].append({"type": "HUDVehicleMounts", "vehicle": "~",
                              "moduleManagers": ["/Canvas/WeaponList#HUDWeaponDisplay"]})
    # The fitted jet's nozzles glow while the robot flies (the tubes show once the player fits the
    # Jet fin; every robot carries them, switched off).
    jet = "~/Hips/Gimbal/Torso/Fins/Jet"
    hud["components"].append({"type": "MechJetExhaustVisualEffectsController",
                              "characterController": "~/#MechControllerAnimated",
                              "exhaustGlowRenderers": [f"{jet}/Tube{i}/Glow#MeshRenderer" for i in range(2)],
                              "exhaustColorGradient": [[0, "#FF5A1A"], [1, "#FFC870"]],
                              "cruisingColorMultiplier": 1.4})
    canvas = next(n for n in hud["children"] if n["name"] == "Canvas")
    weapon_list = next(n for n in canvas["children"] if n.get("name") == "WeaponList")
    # Down the left edge under the scope: the jetpack's fuel, then the weapons, then the lock.
    fuel = next(n for n in canvas["children"] if n.get("name") == "FuelGauge")
    fuel["overrides"]["#RectTransform.anchoredPosition"] = [40, -440]
    next(c for c in weapon_list["components"] if c["type"] == "RectTransform")["anchoredPosition"] = [40, -500]
    weapon_list["components"] += [
        {"type": "HUDWeaponDisplay", "itemTemplate": "template:hud/weapon_row", "itemParent": ".",
         "displayedModuleTypes": ["asset:module_types/gun", "asset:module_types/missile_launcher"]},
        {"type": "HUDVerticalStack", "spacing": 6},
        {"type": "HUDLockReadout", "vehicle": "~", "panel": "./LockRow", "label": "./LockRow/Label#Text",
         "progressFill": "./LockRow/Progress/Fill#Image"}]
    weapon_list["children"] = [lock_row()]
    canvas["children"].append(reticule())
    canvas["children"].append(control_hints())
    canvas["children"].append(combat_markers())
    return hud


# The key and controller hints, shown in the first fight where mouse and keyboard or a controller play.
KEY_HINTS = "WASD move    Mouse aim    Left / right button fire    Space jump    Shift run    Tab / Q target    T auto-aim    V shoulder"
PAD_HINTS = "Controller:  left stick move    right stick aim    RT / LT fire    A jump    B run    RB / LB target    Y auto-aim    X shoulder"


def control_hints():
    """A strip along the bottom edge, clear of the crosshair and the aim point, with the keys and
    the controller buttons; ControlHints shows it for the first seconds of the first fight."""
    def line(name, caption, y):
        return {"name": name, "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "anchoredPosition": [0, y],
             "sizeDelta": [-40, 34], "pivot": [0.5, 0]},
            {"type": "Text", "text": caption, "fontSize": 24, "alignment": "MiddleCenter", "color": [1, 1, 1, 0.95],
             "raycastTarget": False, "wrap": False}]}

    return {"name": "ControlHints", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 24],
         "sizeDelta": [1640, 92], "pivot": [0.5, 0]},
        {"type": "ControlHints", "hints": "./Strip", "showSeconds": 10},
    ], "children": [
        {"name": "Strip", "active": False, "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
             "sizeDelta": [0, 0]},
            {"type": "Image", "color": [0.03, 0.05, 0.08, 0.72], "raycastTarget": False}],
         "children": [line("Keys", KEY_HINTS, 50), line("Controller", PAD_HINTS, 10)]}]}


def lock_row():
    """The locking weapon's line in the weapon list (under the weapon rows): its name and lock
    state, and a bar that fills while the lock comes."""
    amber = [1, 0.8, 0.1, 1]

    def rect(anchor_min, anchor_max, pos, size, pivot=(0.5, 0.5)):
        return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}

    return {"name": "LockRow", "active": False, "components": [
        rect((0, 1), (0, 1), (0, 0), (360, 54), (0, 1)),
        {"type": "Image", "color": [0.03, 0.05, 0.08, 0.72], "raycastTarget": False}], "children": [
        {"name": "Label", "components": [
            rect((0, 0), (1, 1), (16, 6), (-32, -12)),
            {"type": "Text", "text": "", "fontSize": 24, "color": amber, "alignment": "UpperLeft",
             "raycastTarget": False, "wrap": False}]},
        {"name": "Progress", "components": [
            rect((0, 0), (1, 0), (0, 6), (-32, 6), (0.5, 0)),
            {"type": "Image", "color": [1, 0.8, 0.1, 0.25], "raycastTarget": False}], "children": [
            {"name": "Fill", "components": [
                rect((0, 0), (1, 1), (0, 0), (0, 0)),
                {"type": "Image", "color": amber, "raycastTarget": False, "imageType": "Filled",
                 "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 0}]}]}]}


def combat_markers():
    """Hit marker (four ticks round the crosshair), kill marker ("DESTROYED" under it) and the red
    screen edges that flash towards whoever hits the robot; all start invisible."""
    def piece(name, anchor, pos, size, colour, pivot=None):
        return {"name": name, "components": [
            {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos,
             "sizeDelta": size, "pivot": pivot or [0.5, 0.5]},
            {"type": "Image", "color": colour, "raycastTarget": False}]}

    def stretched(name, anchor_min, anchor_max, pivot, size):
        return {"name": name, "components": [
            {"type": "RectTransform", "anchorMin": anchor_min, "anchorMax": anchor_max, "anchoredPosition": [0, 0],
             "sizeDelta": size, "pivot": pivot},
            {"type": "Image", "color": [0.9, 0.1, 0.05, 0], "raycastTarget": False}]}

    white = [1, 1, 1, 0]
    ticks = [piece(f"Tick{i}", [0.5, 0.5], [x * 15, y * 15], [10, 10], white) for i, (x, y) in
             enumerate(((-1, 1), (1, 1), (1, -1), (-1, -1)))]
    kill = {"name": "KillMarker", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [0, -58],
         "sizeDelta": [360, 44]},
        {"type": "Text", "text": "DESTROYED", "fontSize": 34, "alignment": "MiddleCenter", "color": [1, 0.3, 0.2, 0],
         "raycastTarget": False}]}
    edges = [stretched("EdgeFront", [0, 1], [1, 1], [0.5, 1], [0, 36]),
             stretched("EdgeRight", [1, 0], [1, 1], [1, 0.5], [36, 0]),
             stretched("EdgeBack", [0, 0], [1, 0], [0.5, 0], [0, 36]),
             stretched("EdgeLeft", [0, 0], [0, 1], [0, 0.5], [36, 0])]
    base = "/Canvas/CombatMarkers"  # "/" is the HUD template's root, "~" the robot placing it
    return {"name": "CombatMarkers", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
         "sizeDelta": [0, 0]},
        {"type": "HUDCombatMarkers", "vehicle": "~",
         "hitMarker": [f"{base}/HitMarker/{t['name']}#Image" for t in ticks],
         "killMarker": [f"{base}/KillMarker#Text"],
         "damageEdges": [f"{base}/{e['name']}#Image" for e in edges],
         "hitSound": f"{base}/HitSound#AudioSource", "killSound": f"{base}/KillSound#AudioSource"},
    ], "children": [
        {"name": "HitSound", "components": [{"type": "AudioSource", "clip": "audio/sfx/hit_marker.wav", "playOnAwake": False,
                                              "volume": 0.5}]},
        {"name": "KillSound", "components": [{"type": "AudioSource", "clip": "audio/sfx/kill_confirm.wav",
                                               "playOnAwake": False, "volume": 0.8}]},
        {"name": "HitMarker", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [0, 0],
         "sizeDelta": [40, 40]}], "children": ticks}, kill, *edges]}


def hit_rumble():
    """Binding for a damage pool's onDamaged: the player's robot rumbles when hit (the rumble's
    object is off on robots the player does not drive, so they stay still)."""
    return [{"target": "/PlayerControls/HitRumble#AddRumble", "call": "Run"}]
