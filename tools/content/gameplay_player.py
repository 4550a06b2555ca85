"""The player's side of the gameplay scene: the five playable robots (content/templates/robots),
the chase-camera rig with its shake and rumble, and the phone's touch controls on the HUD."""
from scene_kit import ACCENT, WHITE, node, text

ROBOTS = ["scout", "brawler", "heavy", "skirmisher", "artillery"]

# The phone buttons, as fractions of the screen (origin bottom-left), the same rectangles the
# input bindings' default touch layout uses (engine/input/InputBindings.h).
TOUCH_BUTTONS = [
    ("Jump", "JUMP", (0.865, 0.06), (0.11, 0.22)),
    ("Fire0", "FIRE", (0.74, 0.06), (0.11, 0.22)),
    ("Fire1", "FIRE 2", (0.865, 0.31), (0.11, 0.22)),
    ("Target", "TARGET", (0.74, 0.31), (0.11, 0.22)),
    ("Run", "RUN", (0.615, 0.06), (0.11, 0.22)),
    ("AutoAim", "AIM", (0.615, 0.31), (0.11, 0.105)),
    ("View", "VIEW", (0.615, 0.425), (0.11, 0.105)),
    ("ZoomOut", "-", (0.5, 0.06), (0.1, 0.1)),
    ("ZoomIn", "+", (0.5, 0.18), (0.1, 0.1)),
]
STICK_CENTER = (0.15, 0.28)
STICK_RADIUS = 0.16  # of the screen height


def robot(index):
    """One of the five playable mechs, with the player's controls switched on."""
    return {"template": f"robots/{ROBOTS[index]}", "name": f"Robot{index}", "active": False, "tag": "Player",
            "overrides": {"PlayerControls.active": True}}


def camera_rig():
    """The chase camera: a vehicle camera whose follow controller keeps out of walls, the main
    camera as its child (tilted by the shaker), the death camera, the rumble manager listening at
    the player's robot, and the controller motors."""
    rig = node("PlayerCamera", [
        {"type": "VehicleCamera", "mainCamera": "./MainCamera#Camera"},
        {"type": "CameraZoomControls", "m_Camera": ".#VehicleCamera", "minFOV": 35, "zoomSpeed": 300},
        # [ and ] switch between the chase and the aiming view; Shift is the run key here, so no
        # free look.
        {"type": "ExampleCameraInput", "cameraEntity": ".#VehicleCamera"},
        # When the player's robot is destroyed the camera leaves the toppling wreck's view (it
        # would roll with it) and circles the wreck with a level horizon.
        {"type": "VehicleDeathCameraController", "m_CameraEntity": ".#VehicleCamera", "orbitOffset": [0, 7, 16],
         "orbitSpeed": 15},
    ], [
        node("Follow", [{"type": "ExampleCameraController"}]),
        node("MainCamera", [{"type": "Camera", "clearFlags": "Skybox", "fieldOfView": 60, "farClipPlane": 600, "backgroundColor": "#8FB8DE"},
                            {"type": "AudioListener"},
                            {"type": "CameraShaker", "cameraTransform": ".", "maxShakeVectorLength": 0.05}],
             tag="MainCamera"),
    ], position=[2, 14, -32], rotation=[22, 0, 0])
    rumble = node("Rumble", [
        {"type": "SKMRumbleManager", "maxEffectDistance": 120,
         "rumbleDistanceFalloff": [[0, 1, -1, -1], [1, 0, -1, -1]],
         "onRumble": [{"target": "/PlayerCamera/MainCamera#CameraShaker", "call": "SingleFrameShake"}]},
        {"type": "ControllerRumble"},
    ])
    pause_key = node("PauseKey", [{"type": "CustomVehicleInput", "inputItems": [
        {"customInput": {"group": "Game", "action": "Pause", "inputType": "Key", "key": "Escape"},
         "onInputDown": [{"target": "/GameController#ZN_GameController", "call": "gamePause"}]}]}])
    return [rig, rumble, pause_key]


def plate(name, caption, at, size, font):
    """A control drawn at screen fractions: a dark backplate with its caption on it."""
    lo = list(at)
    hi = [at[0] + size[0], at[1] + size[1]]
    return node(name, [{"type": "RectTransform", "anchorMin": lo, "anchorMax": hi, "pivot": [0.5, 0.5],
                        "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                       {"type": "Image", "color": "#0B111899", "raycastTarget": False}],
                [node("Label", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                 "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}, text(caption, font, WHITE)])])


def touch_controls():
    """What the phone's touch layout looks like on the HUD: the buttons, the stick's resting
    place (it follows the thumb wherever it lands on the left) and the aiming half."""
    buttons = [plate(n, c, at, size, 40) for n, c, at, size in TOUCH_BUTTONS]
    aspect = 1080 / 2400  # the stick is round on the phone the layout is made for
    r = STICK_RADIUS
    stick_at = (STICK_CENTER[0] - r * aspect, STICK_CENTER[1] - r)
    stick = plate("MoveStick", "MOVE", stick_at, (2 * r * aspect, 2 * r), 36)
    # The aim hint sits on the aiming half between the target panel and the buttons, clear of the
    # screen centre where the enemy is.
    aim_hint = node("AimHint", [{"type": "RectTransform", "anchorMin": [0.78, 0.57], "anchorMax": [0.78, 0.57],
                                 "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [520, 60]},
                                {"type": "Image", "color": "#0B1118D9", "raycastTarget": False}],
                    [node("Label", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                     "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                                    text("drag here to aim", 32, ACCENT)])])
    # Drawn only on a touch device or from the first touch: with mouse and keyboard or a
    # controller the view stays clear.
    return node("TouchControls", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                   "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                                  {"type": "TouchControlsDisplay"}],
                [stick, aim_hint, *buttons])
