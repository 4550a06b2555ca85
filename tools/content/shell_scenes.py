#!/usr/bin/env python3
"""Writes the five shell scenes (content/scenes/ZN_*.json) from one description.

Run after changing it:  python3 tools/content/build.py  (or this file alone; --check compares)
The scenes are committed; the content test checks that every one of them loads cleanly.
"""
import sys

import generated
from scene_kit import *  # noqa: F401,F403
import online_scenes
from gameplay_city import GLAZING, MODEL as CITY_MODEL, WALLS, city_block, people, sun as city_sun
from gameplay_enemies import enemies
from gameplay_player import ROBOTS, camera_rig, robot, touch_controls
from podium_robots import BODY_COLOURS, DECALS, FEET, FINS, hero_robot, menu_robot, paint_renderers, selection_record


# Played when a purchase is refused: a dull knock, unlike the bright click of a press.
REFUSED_SOUND = "audio/sfx/hit.wav"


def menu_sound_manager():
    manager = sound_manager()
    manager["components"][0]["refusedSound"] = REFUSED_SOUND
    return manager


def splash():
    # Where the main menu has its title, so the splash opens on the picture the menu keeps.
    logo = node("Logo", [rect((560, -130), (1000, 200), (0, 1)), image(DARK + "E6", raycastTarget=False)], [
        label("Name", "IRONSTRIDE", (0, 20), (960, 130), 110, ACCENT),
        label("Tagline", "walk. aim. win.", (0, -66), (960, 50), 38)])
    return {"nodes": [
        menu_sound_manager(),
        ads_carrier(),
        *backdrop(),
        online_scenes.behind_consent(canvas([logo,
                node("SplashPanel", [{"type": "SplashPanel", "NextScene": "ZN_MainMenu", "adsScript": "/AdsCarrier"}])])),
        *online_scenes.first_scene_nodes("/Canvas"),
    ]}


# ---------------------------------------------------------------------------------------------
# The title backdrop of the splash and the main menu: the first robot in a city street at golden
# hour, drawn live by the game's own renderer from the robot and city models, so the picture always
# shows the robots as they are. The camera stands low on the pavement so that the robot rises over
# the viewer and stands right of centre, where the menus leave the screen open.

HERO_CAMERA = ((-3.6, 1.6, -14.0), (0.6, 3.9, 0.0))
STREET_BUILDINGS = ["Office8", "Tower16", "Brick7", "Office12", "Tower10", "Brick5", "Office8", "Tower16"]


def city_piece(name, mesh_name, position, yaw=0.0, colour=None):
    comps = [{"type": "ModelRenderer", "model": CITY_MODEL, "mesh": mesh_name}]
    if colour:
        comps[0]["material"] = {"_Color": colour}
    if mesh_name in STREET_BUILDINGS:
        comps.append({"type": "ModelRenderer", "model": CITY_MODEL, "mesh": mesh_name + GLAZING, "castShadows": False})
    return node(name, comps, position=list(position), rotation=[0, yaw, 0])


def street():
    nodes = [node("Road", [mesh("Box", (14, 0.05, 160), "#2E3034")], position=[0, 0.02, 50]),
             node("PavementL", [mesh("Box", (6, 0.16, 160), "#9A968E")], position=[-10, 0.08, 50]),
             node("PavementR", [mesh("Box", (6, 0.16, 160), "#9A968E")], position=[10, 0.08, 50]),
             node("Ground", [mesh("Plane", (400, 1, 400), "#5E6B52")])]
    for i, name in enumerate(STREET_BUILDINGS):
        z = -6 + i * 13.0
        nodes.append(city_piece(f"BuildingL{i}", name, (-19.5, 0, z), 90.0, WALLS[i % len(WALLS)]))
        nodes.append(city_piece(f"BuildingR{i}", STREET_BUILDINGS[-1 - i], (19.5, 0, z + 6.5), -90.0,
                                WALLS[(i + 3) % len(WALLS)]))
    for i in range(5):
        nodes.append(city_piece(f"LampL{i}", "StreetLamp", (-7.8, 0.16, i * 22.0), 90.0))
        nodes.append(city_piece(f"LampR{i}", "StreetLamp", (7.8, 0.16, 11 + i * 22.0), -90.0))
    nodes.append(city_piece("Car", "Car", (-4.2, 0.05, 16.0), 0.0, "#C0392B"))
    nodes.append(city_piece("Van", "Van", (4.4, 0.05, 34.0), 180.0, "#E0E0DA"))
    return nodes


def backdrop():
    eye, target = HERO_CAMERA
    return [node("Backdrop", children=[
        node("Camera", [{"type": "Camera", "fieldOfView": 55, "farClipPlane": 400, "backgroundColor": "#8FB3D1"}],
             tag="MainCamera", position=list(eye), rotation=look_rotation(eye, target)),
        node("Sun", [{"type": "Light", "preset": "Day", "intensity": 1.2, "ambient": [0.42, 0.42, 0.48]}],
             rotation=[28, -55, 0]),
        node("Street", children=street()),
        hero_robot(0, (2.6, 0.0, 0.0), 205.0),
    ])]


HOUSE_ADS = "assets/house_ads/"


def ads_carrier():
    """The run-wide ad orchestrator on the house network; the splash shows it, and it stays for the run."""
    return node("AdsCarrier", [
        {"type": "HouseAdNetwork", "fillRate": 1.0, "loadLatency": 1.5, "showFailureRate": 0.0,
         "closeButtonDelay": 2.5, "rewardedSeconds": 6.0,
         "interstitialCreatives": [HOUSE_ADS + "promo_robots.png", HOUSE_ADS + "promo_modes.png"],
         "rewardedCreatives": [HOUSE_ADS + "promo_levels.png", HOUSE_ADS + "promo_robots.png"],
         "bannerCreatives": [HOUSE_ADS + "banner_robots.png", HOUSE_ADS + "banner_levels.png"],
         "nativeIcons": [HOUSE_ADS + "icon_robot.png"]},
        {"type": "AdCalls", "SecondaryIdAndroid": "ironstride-house", "SecondaryIdIOS": "ironstride-house-ios",
         "Primary_Interstitial_Android": "house/interstitial", "Primary_Banner_Android1": "house/banner-1",
         "Primary_Banner_Android2": "house/banner-2", "Primary_Rewarded_Android": "house/rewarded",
         "Primary_Native_Android": "house/native", "_bannerType": "SmartBanner", "_bannerPosition1": "Bottom",
         "_bannerPosition2": "Top", "TestAds": False, "TwoBanners": False}], active=False)


LEVELS = [
    # objective, timed, minutes, seconds, reward, coins, gems. Destroying any enemy robot wins a
    # level, so each objective names every robot that counts, as the target boxes over them do.
    # A countdown leaves time to walk to the enemy and fight it out: the autopilot's median win
    # leaves seconds on the clock (tools/ladder/run_ladder.py measures it).
    ("Destroy the Hornet before time runs out", True, 1, 0, True, 50, 0),
    ("Destroy the Jackal within 47 seconds", True, 0, 47, True, 100, 2),
    ("Destroy the Hornet or the Rhino", False, 0, 0, True, 150, 3),
    ("Destroy a Rhino within 75 seconds", True, 1, 15, False, 0, 0),
    ("Destroy the Warden or a Hornet", True, 3, 0, True, 200, 5),
    ("Destroy the Mortar or a Jackal", False, 0, 0, True, 300, 10),
]






def level_block(index):
    spawn = (index * 2.0, -10.0)
    return node(f"Level{index}", children=[
        node("SpawnPoint", position=[spawn[0], 0, spawn[1]], rotation=[0, 15 * index, 0]),
        *city_block(index, spawn),
        *enemies(index),
    ], active=False)




def panel_plate():
    """The opaque box of a gameplay panel, first among its children so that it lies under them."""
    return node("Plate", [rect((0, 10), (1300, 840)), image(DIALOGUE, raycastTarget=False)])


def outcome_banner(name, caption, role):
    """The large banner at a level's end, on a backplate."""
    return node(name, [rect((0, 200), (1400, 180)), image(HUD_PLATE, raycastTarget=False)],
                [node("Text", [rect((0, 0), (1400, 180)), text(caption, 100), {"type": "HudColour", "role": role}])],
                active=False)


STAR = "/Canvas/HUD/Star/Star"
WANTED = "/FreeMode/Wanted"


def wanted_stars():
    """The five wanted stars of mode 3, lit in turn by the mission world; the first brings a police car."""
    stars = []
    for i in range(1, 6):
        comps = [rect((-140 + 70 * (i - 1), 0), (60, 60)), text("*", 56, ACCENT), {"type": "HudColour", "role": "Coin"}]
        if i == 1:
            comps.append({"type": "one_star", "police_cr": WANTED + "/PoliceCar"})
        stars.append(node(f"Star{i}", comps, active=False))
    return stars


def wanted_player():
    """The free modes' player: its trigger raises the first star, its sphere shows the stars and
    scatters the people around it."""
    return node("Player", [{"type": "phys_sphere_scr", "radius": 25, "star_one": STAR + "1",
                            "star_four": STAR + "4", "helicopter": WANTED + "/Helicopter"}], [
        node("WantedTrigger", [{"type": "Rigidbody", "isKinematic": True},
                               {"type": "BoxCollider", "size": [3, 6, 3], "center": [0, 3, 0], "isTrigger": True},
                               {"type": "colision_detect"}], layer=2)])  # rays and aim pass through it


def wanted_level():
    """What the wanted level brings in: the police car (shown by mode 2, copied by Police), the
    robot spawner and the helicopter of the fourth star."""
    return node("Wanted", [{"type": "LEVEL_MISSION"}], [
        # On the eastbound inner lane of the street at z = 48, facing along it.
        {"template": "vehicles/police_car", "name": "PoliceCar", "position": [20, 0.8, 49.4], "rotation": [0, 90, 0],
         "active": False},
        node("PoliceSpawn", position=[20, 0.8, 49.4], rotation=[0, 90, 0]),
        node("PoliceSpawner", [{"type": "police_Ai_instance", "police_car": WANTED + "/PoliceCar",
                                "police_spawn": WANTED + "/PoliceSpawn"}]),
        node("RobotSpawn", position=[-40, 0, 80]),
        node("RobotSpawner", [{"type": "robo_spawn", "_robo_ai_spawn": WANTED + "/RobotSpawn"}]),
        # It comes in from the map's corner and finds the player's robot by its tag when shown.
        {"template": "vehicles/helicopter", "name": "Helicopter", "position": [84, 45, -84], "rotation": [0, -45, 0],
         "active": False},
    ])


def gameplay():
    levels = [level_block(i) for i in range(len(LEVELS))]
    robots = [robot(i) for i in range(len(ROBOTS))]
    hud = node("HUD", [stretch()], [
        node("TimeGroup", [stretch()], [
            node("Timer", [rect((0, -70), (300, 100), (0.5, 1)), image(HUD_PLATE, raycastTarget=False)],
                 [label("Text", "00:00", (0, 0), (300, 100), 64)])]),
        node("Star", [rect((0, -180), (400, 70), (0.5, 1)), image(HUD_PLATE, raycastTarget=False)],
             wanted_stars(), active=False),
        button("PauseButton", "II", (90, -70), "/GameController#ZN_GameController", "gamePause", (120, 100),
               anchor=(0, 1)),
        *counters("/Canvas/HUD"),
        touch_controls(),
    ])
    ctrl = "/GameController#ZN_GameController"
    complete = node("LevelComplete", [stretch(), image(DIMMED)], [
        panel_plate(),
        label("Title", "LEVEL COMPLETE", (0, 330), (1200, 140), 96, ACCENT),
        node("CoinsRow", [rect((0, 150), (700, 90))], [
            label("Caption", "Coins", (-180, 0), (300, 90), 52),
            label("Amount", "0", (180, 0), (300, 90), 52, ACCENT)]),
        node("GemsRow", [rect((0, 40), (700, 90))], [
            label("Caption", "Gems", (-180, 0), (300, 90), 52),
            label("Amount", "0", (180, 0), (300, 90), 52, "#7FD3FF")]),
        button("DoubleReward", "2x Reward", (0, -110), ctrl, "doubleRewardBtn", color=GREEN),
        button("Next", "Next level", (-240, -270), ctrl, "NextBtn"),
        button("Menu", "Menu", (240, -270), ctrl, "mainMenu"),
    ], active=False)
    failed = node("LevelFailed", [stretch(), image(DIMMED)], [
        panel_plate(),
        label("Title", "TIME IS UP", (0, 300), (1200, 140), 96, RED),
        button("Restart", "Restart", (-240, -100), ctrl, "restart"),
        button("Menu", "Menu", (240, -100), ctrl, "mainMenu"),
        button("SkipLevel", "Skip level", (0, -260), ctrl, "skip_level", color=GREEN),
    ], active=False)
    fail_panel = node("FailPanel", [stretch(), image(DIMMED)], [
        panel_plate(),
        label("Title", "MECH DESTROYED", (0, 300), (1200, 140), 96, RED),
        button("Restart", "Restart", (-240, -100), ctrl, "restart"),
        button("Menu", "Menu", (240, -100), ctrl, "mainMenu"),
    ], active=False)
    pause = node("PauseMenu", [stretch(), image(DIMMED)], [
        panel_plate(),
        label("Title", "PAUSED", (0, 300), (1200, 140), 96),
        button("Resume", "Resume", (0, 60), ctrl, "resume", color=GREEN),
        button("Restart", "Restart", (0, -90), ctrl, "restart"),
        button("Menu", "Menu", (0, -240), ctrl, "mainMenu"),
    ], active=False)
    ui = canvas([
        hud,
        # The objective shows at the level start, then fades away; it hangs below the timer,
        # over the sky and the rooftops, clear of the phone controls and of the robot ahead.
        node("ObjectivePanel", [rect((0, -175), (900, 84), (0.5, 1)), image(HUD_PLATE, raycastTarget=False),
                                {"type": "BannerFade", "holdSeconds": 4, "fadeSeconds": 1.5}],
             [label("Text", "", (0, 0), (900, 84), 38)], active=False),
        outcome_banner("LevelCompleteText", "MISSION ACCOMPLISHED", "Success"),
        outcome_banner("LevelFailedText", "MISSION FAILED", "Warning"),
        pause, complete, failed, fail_panel, loading_screen(),
    ])
    records = [{"LevelObject": f"/Levels/Level{i}", "SpawnPoint": f"/Levels/Level{i}/SpawnPoint",
                "Objectives": o, "isTimeBased": t, "Minutes": m, "Seconds": s, "isRewardBase": r,
                "coinReward": c, "gemReward": g} for i, (o, t, m, s, r, c, g) in enumerate(LEVELS)]
    elements = {
        "levelCompleteText": "/Canvas/LevelCompleteText", "LevelComplete": "/Canvas/LevelComplete",
        "levelFailedText": "/Canvas/LevelFailedText", "LevelFailed": "/Canvas/LevelFailed",
        "levelCompleteGem": "/Canvas/LevelComplete/GemsRow/Amount#Text",
        "levelCompleteReward": "/Canvas/LevelComplete/CoinsRow/Amount#Text",
        "gameCompleteRewardCoinsObj": "/Canvas/LevelComplete/CoinsRow",
        "gameCompleteRewardGemsObj": "/Canvas/LevelComplete/GemsRow",
        "doubleRewardBtn": "/Canvas/LevelComplete/DoubleReward", "PauseMenu": "/Canvas/PauseMenu",
        "LoadingScreen": "/Canvas/LoadingScreen", "Timer": "/Canvas/HUD/TimeGroup/Timer",
        "Timer_txt": "/Canvas/HUD/TimeGroup/Timer/Text#Text", "objectivePanel": "/Canvas/ObjectivePanel",
        "objectiveText": "/Canvas/ObjectivePanel/Text#Text",
    }
    controller = node("GameController", [{
        "type": "ZN_GameController", "MainMenu": "ZN_MainMenu",
        "players": [f"/Robots/Robot{i}" for i in range(len(robots))], "playableLevels": len(LEVELS),
        "levels": records, "Game_Elements": elements,
        "free_mode_spawn": "/FreeMode/Spawn", "free_mode_player": "/FreeMode/Player",
        "fail_panel": "/Canvas/FailPanel", "env": "/Env", "time_onOff": "/Canvas/HUD/TimeGroup",
        "star": "/Canvas/HUD/Star"}])
    return {"nodes": [
        fight_services(),
        node("Env", children=[
            # Each level brings its own sun and the player's rig its camera.
        ]),
        node("Levels", children=levels),
        node("Robots", children=robots),
        *camera_rig(),
        # This sun lights the free modes, which play no level.
        node("FreeMode", children=[node("Spawn", position=[0, 0, 30]), wanted_player(), wanted_level(),
                                   city_sun(0), people()]),
        controller,
        ui,
    ]}


# ---------------------------------------------------------------------------------------------
# Menu screens

GEM = "#7FD3FF"
DARK = "#0B1118"
BACKPLATE = "#0E1822D9"
DIM = "#24313D"
# The colour of the minor buttons that stand on a plate.
QUIET = "#3A4F63"
# Dialogues: an opaque box over the screen dimmed behind it.
DIALOGUE = "#122030"
DIMMED = "#000000B3"


def call(target, op, arg=None):
    b = {"target": target, "call": op}
    if arg is not None:
        b["arg"] = arg
    return b


def set_active(path, value):
    return call(path, "setActive", value)


def action_button(name, caption, pos, bindings, size=(420, 110), color=BUTTON, anchor=(0.5, 0.5), font=44,
                  extra_components=(), before_label=(), after_label=(), **props):
    """A button with any list of click bindings; `before_label` children are drawn under the caption."""
    comps = [rect(pos, size, anchor), image(color), {"type": "Button", "onClick": list(bindings)}]
    comps += list(extra_components)
    kids = list(before_label) + [label("Label", caption, (0, 0), size, font)] + list(after_label)
    return node(name, comps, kids, **props)


def video_button(name, caption, pos, bindings, size=(420, 110), **props):
    """A rewarded-video button: dimmed and inactive, with a notice saying so, while no ad orchestrator is there."""
    # The notice takes the button's lower strip, under its caption, so that it stays on the button.
    notice = label("Unavailable", "videos unavailable", (0, -size[1] / 2 + 17), (size[0] - 20, 30), 24,
                   "#E4E8EC", active=False)
    b = action_button(name, caption, pos, bindings, size, color="#7A4FB5", after_label=[notice], **props)
    for kid in b["children"]:
        if kid["name"] == "Label":
            kid["components"][0] = rect((0, 12), (size[0], size[1] - 30))
    b["components"].append({"type": "RewardVideoButton", "button": ".", "unavailableNotice": "./Unavailable"})
    return b


def panel(name, pos, size, children, color=BACKPLATE, anchor=(0.5, 0.5), **props):
    return node(name, [rect(pos, size, anchor), image(color)], children, **props)


def message_popup(name, text_value, color, ok_bindings):
    """A one-line message on an opaque dialogue over the dimmed screen, closed by its OK button."""
    return node(name, [stretch(), image(DIMMED)], [
        panel("Box", (0, 0), (800, 360), [
            label("Text", text_value, (0, 60), (760, 100), 52, color),
            action_button("Ok", "OK", (0, -90), list(ok_bindings), (260, 100))], color=DIALOGUE)],
        active=False)


def edge(name, anchor_min, anchor_max, pivot, size):
    return node(name, [rect((0, 0), size, anchor_min, anchor_max, pivot), image(ACCENT, raycastTarget=False)])


def focus_frame():
    """The keyboard and gamepad focus highlight: four bright edges, never taking pointer hits."""
    t = 8
    return node("FocusFrame", [rect((0, 0), (100, 100), (0, 0))], [
        edge("Top", (0, 1), (1, 1), (0.5, 1), (0, t)),
        edge("Bottom", (0, 0), (1, 0), (0.5, 0), (0, t)),
        edge("Left", (0, 0), (0, 1), (0, 0.5), (t, 0)),
        edge("Right", (1, 0), (1, 1), (1, 0.5), (t, 0)),
    ], active=False)


def navigation(first, back_buttons, dialogue_focus=()):
    return {"type": "MenuNavigation", "focusFrame": "/Canvas/FocusFrame#RectTransform",
            "firstFocus": first + "#Button", "backButtons": [b + "#Button" for b in back_buttons],
            "dialogueFocus": [b + "#Button" for b in dialogue_focus]}


def plain_loading_screen():
    """A loading screen without its own loader, for screens that load the next scene themselves."""
    return node("LoadingScreen", [stretch(), image(DARK)],
                [label("LoadingText", "Loading...", (0, 40), (800, 100), 64),
                 node("Bar", [rect((0, -60), (1000, 40)), image(ACCENT)])], active=False)


def title(value, y=-110):
    """A screen's title, hanging from the top edge so that a short (banner-cut) screen keeps it whole."""
    return label("Title", value, (0, y), (1400, 120), 84, ACCENT, anchor=(0.5, 1))


def quality_button(name, caption, x, tier):
    looks = [node("Selected", [stretch(), image(ACCENT)]), node("Unselected", [stretch(), image(DIM)], active=False)]
    return action_button(name, caption, (x, 0), [call("/Canvas/SettingDialogue#ZN_GraphicSetting", "updateGraphics", tier)],
                         (240, 90), color=DIM, font=40, before_label=looks)


def setting_row(name, caption, y, controls):
    return node(name, [rect((0, y), (1100, 100))],
                [label("Caption", caption, (-320, 0), (460, 90), 44, WHITE)] + controls)


def settings_dialogue():
    menu = "/Canvas#ZN_MainMenu"
    controls = "/Canvas/SettingDialogue#ZN_ControlSettings"
    rows = [
        setting_row("Sound", "Sound", 220, [
            action_button("SoundOff", "On", (260, 0), [call(menu, "soundOff")], (300, 90), color=GREEN, font=40),
            action_button("SoundOn", "Off", (260, 0), [call(menu, "soundOn")], (300, 90), color=RED, font=40,
                          active=False)]),
        setting_row("Quality", "Graphics", 110, [
            node("Tiers", [rect((260, 0), (780, 90))], [
                quality_button("Low", "Low", -260, 0), quality_button("Medium", "Medium", 0, 1),
                quality_button("High", "High", 260, 2)])]),
        setting_row("Sensitivity", "Look sensitivity", 0, [
            action_button("Less", "-", (110, 0), [call(controls, "decreaseSensitivity")], (100, 90), font=56),
            label("Value", "1.0", (260, 0), (180, 90), 48, ACCENT),
            action_button("More", "+", (410, 0), [call(controls, "increaseSensitivity")], (100, 90), font=56)]),
        setting_row("InvertY", "Invert look up/down", -110, [
            action_button("Toggle", "Off", (260, 0), [call(controls, "toggleInvertY")], (300, 90), font=40)]),
        setting_row("ColorBlind", "Colour-blind palette", -220, [
            action_button("Toggle", "Off", (260, 0), [call(controls, "toggleColorBlind")], (300, 90), font=40)]),
    ]
    box = panel("Box", (0, 0), (1400, 800), [
        label("Title", "SETTINGS", (0, 320), (800, 100), 72, ACCENT),
        *rows,
        action_button("Privacy", "Privacy policy", (-230, -320), [call(menu, "openLink", PRIVACY_ADDRESS)],
                      (400, 100), color=DIM, font=40),
        action_button("Close", "Close", (230, -320), [call(menu, "DialogueClose", "/Canvas/SettingDialogue")],
                      (400, 100), color=GREEN, font=40),
    ], color=DIALOGUE)
    tiers = "/Canvas/SettingDialogue/Box/Quality/Tiers"
    return node("SettingDialogue", [stretch(), image(DIMMED),
                                    {"type": "ZN_GraphicSetting",
                                     "lowGraphic": [f"{tiers}/Low/Selected", f"{tiers}/Low/Unselected"],
                                     "mediumGraphic": [f"{tiers}/Medium/Selected", f"{tiers}/Medium/Unselected"],
                                     "highGraphic": [f"{tiers}/High/Selected", f"{tiers}/High/Unselected"]},
                                    {"type": "ZN_ControlSettings",
                                     "sensitivityText": "/Canvas/SettingDialogue/Box/Sensitivity/Value#Text",
                                     "invertYText": "/Canvas/SettingDialogue/Box/InvertY/Toggle/Label#Text",
                                     "colorBlindText": "/Canvas/SettingDialogue/Box/ColorBlind/Toggle/Label#Text"}],
                [box], active=False)


def exit_dialogue():
    menu = "/Canvas#ZN_MainMenu"
    return node("ExitDialogue", [stretch(), image(DIMMED)], [
        panel("Box", (0, 0), (900, 440), [
            label("Question", "Leave the game?", (0, 100), (800, 100), 64),
            action_button("Yes", "Yes", (-200, -100), [call(menu, "Exit")], (320, 110), color=RED),
            action_button("No", "No", (200, -100), [call(menu, "DialogueClose", "/Canvas/ExitDialogue")], (320, 110),
                          color=GREEN)], color=DIALOGUE)], active=False)


PRIVACY_ADDRESS = "https://ironstride.example/privacy"
MORE_GAMES_ADDRESS = "https://ironstride.example/games"


LADDER = [200, 400, 600, 800, 1000]


def coin_videos():
    """The coin-video ladder: five videos, only the next unwatched one takes presses."""
    panel_path = "/Canvas/CoinVideos#VideoAd"
    buttons = [action_button(f"Video{i + 1}", f"{coins} coins", (0, 150 - i * 80), [call(panel_path, f"RewardVideo{i + 1}")],
                             (300, 66), color="#7A4FB5", font=34, extra_components=[],
                             ) for i, coins in enumerate(LADDER)]
    for b in buttons:
        for c in b["components"]:
            if c["type"] == "Button":
                c["interactable"] = False
    return node("CoinVideos", [rect((800, -130), (340, 440), (0, 0.5)), image(BACKPLATE),
                               {"type": "VideoAd",
                                "VideoAdBtns": [f"/Canvas/CoinVideos/Video{i + 1}#Button" for i in range(5)]}],
                [label("Title", "Coin videos", (0, 195), (320, 44), 32)] + buttons)


def native_ad():
    """The native ad's place: a frame that lights up after a moment, the icon from the ad network on it,
    and the "Ad" label marking it once the icon is in."""
    return node("NativeAdBox", [rect((-190, -170), (236, 236), (1, 0.5))],
                [node("Frame", [stretch(), image(ACCENT, raycastTarget=False, enabled=False),
                                {"type": "ACtive_Image", "time": 1.0}]),
                 node("NativeAd", [rect((0, 0), (220, 220)), {"type": "RawImage", "color": "#FFFFFF00"},
                                   {"type": "NativeAd", "AdsText": "/Canvas/NativeAdBox/NativeAd/AdsText"}],
                      [node("AdsText", [rect((0, -138), (120, 44)), image(ACCENT, raycastTarget=False)],
                            [label("Text", "Ad", (0, 0), (120, 44), 30, DARK)], active=False),
                       node("AdNotice", [rect((0, 0), (220, 60)), {"type": "DisableAdUi"}],
                            [label("Text", "Ad loading...", (0, 0), (220, 60), 28)])])])


def main_menu():
    menu = "/Canvas#ZN_MainMenu"
    left = (0, 0.5)
    # The menu holds the left of the screen, on a plate over the street; the robot of the backdrop
    # stands right of centre, between it and the promotions and native ad at the right edge.
    logo = node("Logo", [rect((560, -130), (1000, 200), (0, 1)), image(DARK + "E6", raycastTarget=False)], [
        label("Title", "IRONSTRIDE", (0, 20), (960, 130), 110, ACCENT),
        label("Tagline", "walk. aim. win.", (0, -66), (960, 50), 38)])
    opener, promotions = online_scenes.main_menu_nodes()
    ui = canvas([
        logo,
        panel("MenuPlate", (330, -130), (540, 620), [], anchor=left),
        action_button("Play", "Play", (330, 80), [call(menu, "PlayBtn")], (460, 120), color=GREEN, font=52,
                      anchor=left),
        action_button("Settings", "Settings", (330, -60), [call(menu, "DialogueOpen", "/Canvas/SettingDialogue")],
                      (460, 110), anchor=left),
        video_button("FreeCoins", "150 coins (video)", (330, -190), [call(menu, "RewardVide")], (460, 110),
                     anchor=left),
        action_button("MoreGames", "More games", (210, -330), [call(menu, "openLink", MORE_GAMES_ADDRESS)],
                      (220, 100), color=QUIET, font=34, anchor=left),
        action_button("Exit", "Exit", (450, -330), [call(menu, "DialogueOpen", "/Canvas/ExitDialogue")],
                      (220, 100), color=QUIET, font=34, anchor=left),
        *counters("/Canvas"),
        opener,
        coin_videos(),
        native_ad(),
        promotions,
        settings_dialogue(),
        exit_dialogue(),
        plain_loading_screen(),
        focus_frame(),
    ])
    ui["components"] += [
        {"type": "ZN_MainMenu", "NextScene": "ZN_PlayerSelection", "SettingDialogue": "/Canvas/SettingDialogue",
         "ExitDialogue": "/Canvas/ExitDialogue", "LoadingScreen": "/Canvas/LoadingScreen",
         "soundOnBtn": "/Canvas/SettingDialogue/Box/Sound/SoundOn",
         "soundOffBtn": "/Canvas/SettingDialogue/Box/Sound/SoundOff"},
        # A question opens on its safe answer: Enter on the exit dialogue stays in the game.
        navigation("/Canvas/Play", ["/Canvas/SettingDialogue/Box/Close", "/Canvas/ExitDialogue/Box/No",
                                    "/Canvas/Exit"], dialogue_focus=["/Canvas/ExitDialogue/Box/No"]),
    ]
    return {"nodes": [menu_sound_manager(), *backdrop(), ui]}


def look_rotation(eye, target):
    import math
    dx, dy, dz = (target[i] - eye[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def pose(name, eye, target):
    return node(name, position=list(eye), rotation=look_rotation(eye, target))


def stat_row(name, caption, y):
    return node(name, [rect((0, y), (440, 90))], [
        label("Caption", caption, (0, 22), (440, 40), 34, WHITE),
        node("Back", [rect((0, -20), (420, 26)), image(DIM)], [
            node("Fill", [stretch(), image(ACCENT, imageType="Filled", fillMethod="Horizontal", fillOrigin=0,
                                         fillAmount=0)])])])


def option_button(name, caption, x, bindings, swatch=None):
    """An option of a customisation category: child 0 is its price label under the button."""
    # The price sits on the button's dark foot, readable whatever the swatch colour above it.
    price = label("Price", "", (0, -48), (210, 36), 28, ACCENT)
    kids = [price]
    if swatch:
        kids.append(node("Swatch", [rect((0, 20), (204, 88)), image(swatch, raycastTarget=False)]))
    kids.append(label("Label", caption, (0, 20), (220, 90), 36))
    return node(name, [rect((x, 0), (220, 140)), image(DARK if swatch else DIM),
                       {"type": "Button", "onClick": bindings}], kids)


def customization_panel():
    cust = "/Canvas/Customization#ZN_Customization"
    colours = BODY_COLOURS
    feet, fins, decals = FEET, FINS, DECALS
    base = "/Canvas/Customization"

    def options(kind, op, names, swatches=None):
        return [option_button(str(i), "" if swatches else n, (i - (len(names) - 1) / 2) * 250,
                              [call(cust, op, i)], swatches[i] if swatches else None)
                for i, n in enumerate(names)]

    def row(name, children, active):
        return node(name, [rect((0, 150), (1600, 200), (0.5, 0))], children, active=active)

    def tab(name, caption, y, op, row_name):
        rows = ["ColourBar", "FeetBar", "FinsBar", "DecalsBar"]
        return action_button(name, caption, (0, y), [call(cust, op)] +
                             [set_active(f"{base}/Bottom/{r}", r == row_name) for r in rows], (300, 90), font=40)

    def buy(name, op):
        return action_button(name, "Buy 100", (720, 330), [call(cust, op)], (300, 100), color=GREEN,
                             anchor=(0.5, 0), active=False)

    bottom = node("Bottom", [rect((0, 0), (1800, 520), (0.5, 0), pivot=(0.5, 0))], [
        panel("Plate", (0, 140), (1760, 260), [], anchor=(0.5, 0)),
        # The tabs stand in a column at the left, above the plate, and the buy button at the right:
        # the robot above the plate keeps the middle of the screen.
        node("Tabs", [rect((-750, 495), (300, 420), (0.5, 0))], [
            tab("Colour", "Colour", 165, "colors", "ColourBar"), tab("Feet", "Feet", 55, "tyres", "FeetBar"),
            tab("Fins", "Back fins", -55, "Spoilers", "FinsBar"), tab("Decals", "Decals", -165, "Decals", "DecalsBar")]),
        row("ColourBar", options("colour", "updateColor", colours, colours), True),
        row("FeetBar", options("tyres", "updateTyres", feet), False),
        row("FinsBar", options("fins", "updateSpoiler", fins), False),
        row("DecalsBar", options("decals", "updateDecals", decals), False),
        buy("BuyColour", "buyColor"), buy("BuyFeet", "buyTyres"), buy("BuyFins", "buySpoiler"),
        buy("BuyDecals", "buyDecals"),
    ])
    players = [{"playerPaint": paint_renderers(i)} for i in range(len(ROBOTS))]
    comp = {"type": "ZN_Customization", "defaultColor": f"{base}/Bottom/ColourBar/0/Swatch#Image", "allColors": colours,
            "UI_ColorsObj": [f"{base}/Bottom/ColourBar/{i}" for i in range(len(colours))],
            "UI_TyresObj": [f"{base}/Bottom/FeetBar/{i}" for i in range(len(feet))],
            "UI_SpoilersObj": [f"{base}/Bottom/FinsBar/{i}" for i in range(len(fins))],
            "UI_DecalsObj": [f"{base}/Bottom/DecalsBar/{i}" for i in range(len(decals))],
            "Players": players, "insufficentCash": f"{base}/NotEnoughCoins",
            "successfullyPurchased": f"{base}/Purchased",
            "buyColorsBtn": f"{base}/Bottom/BuyColour", "buyTyresBtn": f"{base}/Bottom/BuyFeet",
            "buySpoilerBtn": f"{base}/Bottom/BuyFins", "buyDecalsBtn": f"{base}/Bottom/BuyDecals",
            "colorBar": f"{base}/Bottom/ColourBar", "tyreBar": f"{base}/Bottom/FeetBar",
            "cameraColorPosition": "/Env/Poses/Colour", "cameraTyrePosition": "/Env/Poses/Feet",
            "cameraSpoilerPosition": "/Env/Poses/Fins"}
    return node("Customization", [stretch(), comp], [
        # Beside Back, so that the robot can stand up to the top of the screen in every pose.
        label("Title", "CUSTOMISE", (560, -70), (600, 110), 76, ACCENT, anchor=(0, 1)),
        action_button("Back", "Back", (150, -70), [call(cust, "backBtn")], (240, 100), anchor=(0, 1)),
        bottom,
        message_popup("NotEnoughCoins", "Not enough coins", RED, [set_active(f"{base}/NotEnoughCoins", False)]),
        message_popup("Purchased", "Purchased!", GREEN, [set_active(f"{base}/Purchased", False)]),
    ], active=False)


def selection_panel():
    sel = "/Canvas#ZN_PlayerSelection"
    base = "/Canvas/Selection"
    # The left column holds what is said about the robot on show and what it costs: its name and
    # stats, its price and the buy or select button under them. The arrows stand close beside the
    # robot, customisation at the top right under the counters: the robot keeps the middle of the
    # screen, and Right from the select button reaches the next robot.
    left, corner = (0, 0.5), (0, 0)
    stats = panel("Stats", (270, 60), (480, 420), [
        label("Name", "", (0, 150), (440, 90), 60, ACCENT),
        stat_row("Speed", "Speed", 60), stat_row("Handling", "Armour", -40),
        stat_row("Acceleration", "Acceleration", -140),
    ], anchor=left)
    price = panel("Price", (270, 200), (420, 90), [
        node("CoinIcon", [rect((-150, 0), (50, 50)), image(ACCENT)]),
        node("GemIcon", [rect((-150, 0), (50, 50)), image(GEM)], active=False),
        label("Amount", "0", (40, 0), (300, 80), 52, WHITE)], anchor=corner)
    return node("Selection", [stretch()], [
        title("CHOOSE YOUR ROBOT"),
        stats,
        action_button("Prev", "<", (-330, 0), [call(sel, "Previous")], (120, 150), font=72),
        action_button("Next", ">", (330, 0), [call(sel, "Next")], (120, 150), font=72),
        price,
        action_button("Buy", "Buy", (270, 80), [call(sel, "buyPlayer")], (420, 110), color=GREEN, anchor=corner),
        action_button("BuyGems", "Buy", (270, 80), [call(sel, "buyPlayer")], (420, 110), color="#2E7FA8",
                      anchor=corner),
        video_button("BuyVideo", "Unlock (video)", (270, 80), [call(sel, "buyPlayer")], anchor=corner),
        action_button("Play", "Select", (270, 80), [call(sel, "PlayLevel")], (420, 110), color=GREEN, anchor=corner),
        action_button("Customize", "Customise", (-220, -180), [call(sel, "cutmizationActive")], (360, 110),
                      anchor=(1, 1)),
        action_button("Back", "Back", (150, -70), [call(sel, "BackBtn")], (240, 100), anchor=(0, 1)),
        message_popup("NotEnough", "Not enough coins", RED, [call(sel, "closeNotEnough")]),
    ])


def podium_env():
    cam_default = ((0, 5.2, -18.5), (0, 3.9, 0))
    return node("Env", children=[
        node("MainCamera", [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 200, "backgroundColor": "#16202B"},
                            {"type": "AudioListener"}], tag="MainCamera", position=list(cam_default[0]),
             rotation=look_rotation(*cam_default)),
        node("Sun", [{"type": "Light", "intensity": 1.25, "ambient": [0.36, 0.38, 0.46]}], rotation=[45, 30, 0]),
        node("Podium", [mesh("Cylinder", (7, 0.6, 7), "#3C4650")], position=[0, 0.3, 0], children=[
            node("Ring", [mesh("Cylinder", (7.4, 0.1, 7.4), ACCENT, unlit=True)], position=[0, -0.2, 0])]),
        node("Floor", [mesh("Plane", (60, 1, 60), "#1E2933")]),
        node("Poses", children=[
            pose("Default", *cam_default),
            # The customisation panel covers the lower half of the screen: its poses look below
            # the robot so that it stands in the upper half.
            pose("Colour", (-8.0, 5.8, -20.5), (0, 2.3, 0)),
            pose("Feet", (6.2, 2.6, -15.5), (0, 1.7, 0)),
            pose("Fins", (0, 10.5, 16.0), (0, 1.6, 0))]),
    ])


def player_selection():
    sel_ui = "/Canvas/Selection"
    players = [selection_record(i) for i in range(len(ROBOTS))]
    elements = {"LoadingScreen": "/Canvas/LoadingScreen",
                "Speed_Bar": f"{sel_ui}/Stats/Speed/Back/Fill#Image",
                "Handling_Bar": f"{sel_ui}/Stats/Handling/Back/Fill#Image",
                "Acceleration_Bar": f"{sel_ui}/Stats/Acceleration/Back/Fill#Image",
                "PlayBtn": f"{sel_ui}/Play", "BuyButton": f"{sel_ui}/Buy", "buywithGems": f"{sel_ui}/BuyGems",
                "buywithWatchVideo": f"{sel_ui}/BuyVideo", "NextBtn": f"{sel_ui}/Next", "PrevBtn": f"{sel_ui}/Prev",
                "playerPrice": f"{sel_ui}/Price/Amount#Text", "priceObject": f"{sel_ui}/Price",
                "customizedButton": f"{sel_ui}/Customize", "playerName": f"{sel_ui}/Stats/Name#Text",
                "coinIcon": f"{sel_ui}/Price/CoinIcon", "gemIcon": f"{sel_ui}/Price/GemIcon",
                "notEnough": f"{sel_ui}/NotEnough", "notEnoughText": f"{sel_ui}/NotEnough/Box/Text#Text"}
    controller = {"type": "ZN_PlayerSelection", "PreviousScene": "ZN_MainMenu", "NextScene": "ZN_LevelSelection",
                  "Selection_UI": elements, "Players": players, "current": 0, "mainCamera": "/Env/MainCamera",
                  "cameraDefaultPosition": "/Env/Poses/Default", "ifCustomization": True,
                  "onCustomization": [set_active("/Canvas/Customization", True), set_active(sel_ui, False)],
                  "backtoPlayerSelection": [set_active("/Canvas/Customization", False), set_active(sel_ui, True)]}
    ui = canvas([selection_panel(), customization_panel(), *counters("/Canvas"), plain_loading_screen(),
                 focus_frame()])
    ui["components"] += [controller, navigation(f"{sel_ui}/Play", [
        f"{sel_ui}/NotEnough/Box/Ok", "/Canvas/Customization/NotEnoughCoins/Box/Ok", "/Canvas/Customization/Purchased/Box/Ok",
        "/Canvas/Customization/Back", f"{sel_ui}/Back"])]
    return {"nodes": [podium_env(), node("Robots", children=[menu_robot(i) for i in range(len(ROBOTS))]), ui]}


MODES = [
    # number, caption, description
    (1, "Missions", "Six levels, one enemy each"),
    (2, "Free roam", "The city with a police car"),
    (3, "Wanted", "Free roam with rising stars"),
    (4, "Quick battle", "Straight into the first level"),
]


def mode_button(number, caption, description, x, y):
    ctrl = "/Canvas#ZN_LevelSelection"
    kids = [label("Description", description, (0, -10), (520, 50), 32, "#C8D3DD")]
    if number in (3, 4):
        kids.append(node("Locked", [stretch(), image("#000000AA", raycastTarget=False)],
                         [label("Text", "LOCKED - watch a video", (0, -68), (520, 50), 34, ACCENT)]))
    b = node(f"Mode{number}", [rect((x, y), (560, 200)), image(BUTTON),
                               {"type": "Button", "onClick": [call(ctrl, "playMode", number)]}],
             [label("Label", caption, (0, 50), (540, 80), 52)] + kids)
    return b


def level_button(number, objective):
    """A level button: child 0 is shown when open, child 1 is the lock mark."""
    x = ((number - 1) % 3 - 1) * 420
    y = 120 if number <= 3 else -140
    return node(str(number), [rect((x, y), (380, 220)), image(BUTTON), {"type": "Button"}], [
        node("Open", [rect((0, -70), (360, 50))], [label("Objective", objective, (0, 0), (360, 50), 28,
                                                         "#C8D3DD")]),
        node("Lock", [stretch(), image("#000000B0", raycastTarget=False)],
             [label("Text", "LOCKED", (0, -70), (360, 50), 34, ACCENT)], active=False),
        label("Number", f"Level {number}", (0, 30), (360, 90), 56),
    ])


def level_selection():
    ctrl = "/Canvas#ZN_LevelSelection"
    modes = node("ModeSelection", [stretch()], [
        title("CHOOSE A MODE"),
        mode_button(*MODES[0], -300, 130), mode_button(*MODES[1], 300, 130),
        mode_button(*MODES[2], -300, -110), mode_button(*MODES[3], 300, -110),
        action_button("Back", "Back", (150, -70), [call(ctrl, "BackBtn")], (240, 100), anchor=(0, 1)),
    ])
    levels = node("LevelSelection", [stretch()], [
        title("CHOOSE A LEVEL"),
        node("Levels", [stretch()], [level_button(i + 1, short) for i, short in enumerate(LEVEL_NAMES)]),
        action_button("Back", "Modes", (150, -70), [call(ctrl, "ModesBtn")], (240, 100), anchor=(0, 1)),
    ], active=False)
    ui = canvas([node("Background", [stretch(), image("#1B2733")]), modes, levels, *counters("/Canvas"),
                 loading_screen(), focus_frame()])
    ui["components"] += [
        {"type": "ZN_LevelSelection", "PreviousScene": "ZN_PlayerSelection", "NextScene": "ZN_Gameplay",
         "Locked": True, "PlayableLevels": len(LEVELS), "LoadingScreen": "/Canvas/LoadingScreen",
         "LevelsPanel": "/Canvas/LevelSelection/Levels", "ModeSelection": "/Canvas/ModeSelection",
         "LevelSelection": "/Canvas/LevelSelection", "mode3Locked": "/Canvas/ModeSelection/Mode3/Locked",
         "mode4locked": "/Canvas/ModeSelection/Mode4/Locked"},
        navigation("/Canvas/ModeSelection/Mode1", ["/Canvas/LevelSelection/Back", "/Canvas/ModeSelection/Back"]),
    ]
    return {"nodes": [ui]}


# Each level's goal, short enough for its button: the objective banners above say it whole.
LEVEL_NAMES = ["Destroy the Hornet", "Destroy the Jackal", "A Hornet or the Rhino", "Destroy a Rhino",
               "Warden or a Hornet", "Mortar or a Jackal"]


GENERATOR = "tools/content/shell_scenes.py"


def outputs():
    scenes = [("ZN_Splash", splash), ("ZN_MainMenu", main_menu), ("ZN_PlayerSelection", player_selection),
              ("ZN_LevelSelection", level_selection), ("ZN_Gameplay", gameplay)]
    return [scene_file(GENERATOR, name, make()) for name, make in scenes]


if __name__ == "__main__":
    sys.exit(generated.main(GENERATOR, outputs))
