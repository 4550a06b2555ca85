#!/usr/bin/env python3
"""Writes the five shell scenes (content/scenes/ZN_*.json) from one description.

Run by hand after changing it:  python3 tools/content/shell_scenes.py
The scenes are committed; the content test checks that every one of them loads cleanly.
"""
import json
import random
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2] / "content" / "scenes"

WHITE = "#FFFFFF"
PANEL = "#14202CE6"
ACCENT = "#F2A531"
BUTTON = "#2F6FB5"
RED = "#C0392B"
GREEN = "#2E9E5B"


def node(name, components=None, children=None, **props):
    n = {"name": name}
    n.update(props)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def image(color=WHITE, **extra):
    c = {"type": "Image", "color": color}
    c.update(extra)
    return c


def text(value, size=48, color=WHITE, align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}


def label(name, value, pos, size=(600, 80), font=48, color=WHITE, anchor=(0.5, 0.5), **props):
    return node(name, [rect(pos, size, anchor), text(value, font, color)], **props)


def button(name, caption, pos, target, call, size=(420, 110), color=BUTTON, anchor=(0.5, 0.5), arg=None, **props):
    binding = {"target": target, "call": call}
    if arg is not None:
        binding["arg"] = arg
    return node(name, [rect(pos, size, anchor), image(color), {"type": "Button", "onClick": [binding]}],
                [label("Label", caption, (0, 0), size, 44)], **props)


def counters(path):
    """Coin and gem counters in the top-right corner; `path` is where they are placed."""
    return [
        node("Coins", [rect((-360, -60), (300, 80), (1, 1)), text("0", 44, ACCENT, "MiddleRight"),
                       {"type": "ZN_CashUpdate", "cash": True, "CashText": "."}]),
        node("Gems", [rect((-60 - 100, -60), (160, 80), (1, 1)), text("0", 44, "#7FD3FF", "MiddleRight"),
                      {"type": "ZN_CashUpdate", "gems": True, "GemsText": "."}]),
    ]


def loading_screen():
    return node("LoadingScreen", [stretch(), image("#0B1118"),
                                  {"type": "LoadScene", "loadingslider": "/Canvas/LoadingScreen/Bar/Fill#Image",
                                   "Loadingtext": "/Canvas/LoadingScreen/LoadingText",
                                   "ContinueButton": "/Canvas/LoadingScreen/Continue"}],
                [label("LoadingText", "Loading...", (0, 80), (800, 100), 64),
                 node("Bar", [rect((0, -60), (1000, 40)), image("#2A3440")],
                      [node("Fill", [stretch(), image(ACCENT, imageType="Filled", fillMethod="Horizontal",
                                                      fillOrigin=0, fillAmount=0)])]),
                 button("Continue", "Continue", (0, -220), "/Canvas/LoadingScreen#LoadScene", "ContinueLoadScene",
                        active=False)],
                active=False)


def sound_manager():
    return node("SoundManager", [{"type": "ZN_SoundManager", "buttonMainSound": "audio/ui/click.wav",
                                  "soundSource": "./Clicks#AudioSource", "mainMenuSound": "./MenuMusic",
                                  "gamePlaySound": "./GameplayMusic"}],
                [node("Clicks", [{"type": "AudioSource", "playOnAwake": False, "ignoreListenerPause": True}]),
                 node("MenuMusic", [{"type": "AudioSource", "clip": "audio/music/menu_loop.wav", "loop": True,
                                     "volume": 0.6, "ignoreListenerPause": True}], active=False),
                 node("GameplayMusic", [{"type": "AudioSource", "clip": "audio/music/gameplay_loop.wav", "loop": True,
                                         "volume": 0.6, "ignoreListenerPause": True}], active=False)])


def canvas(children):
    return node("Canvas", [{"type": "Canvas"}, stretch()], children, layer="UI")


def screen(name, title, next_scene, previous_scene, forward_caption, back_caption=None):
    """A menu screen for now: a title, forward and back buttons through the loading screen, the counters."""
    nav = "/Canvas#ScreenNavigator"
    children = [node("Background", [stretch(), image("#1B2733")])]
    children += [label("Title", title, (0, 300), (1400, 160), 96, ACCENT)]
    children += [button("Forward", forward_caption, (0, -40), nav, "next", color=GREEN)]
    if back_caption:
        children += [button("Back", back_caption, (0, -200), nav, "previous")]
    children += counters("/Canvas")
    children += [loading_screen()]
    c = canvas(children)
    c["components"].append({"type": "ScreenNavigator", "NextScene": next_scene, "PreviousScene": previous_scene,
                            "LoadingScreen": "/Canvas/LoadingScreen"})
    return {"nodes": [c]}


def splash():
    return {"nodes": [
        sound_manager(),
        node("AdsCarrier", active=False),
        canvas([node("Background", [stretch(), image("#0B1118")]),
                node("Logo", [rect((0, 60), (900, 300)), image(ACCENT)],
                     [label("Name", "IRONSTRIDE", (0, 0), (900, 300), 120, "#0B1118")]),
                label("Tagline", "walk. aim. win.", (0, -180), (900, 80), 48),
                node("SplashPanel", [{"type": "SplashPanel", "NextScene": "ZN_MainMenu", "adsScript": "/AdsCarrier"}])]),
    ]}


def main_menu():
    scene = screen("ZN_MainMenu", "IRONSTRIDE", "ZN_PlayerSelection", "ZN_MainMenu", "Play")
    scene["nodes"].insert(0, sound_manager())
    return scene


LEVELS = [
    # objective, timed, minutes, seconds, reward, coins, gems
    ("Destroy the enemy mech before time runs out", True, 1, 0, True, 50, 0),
    ("Hunt down the raider in the docks", True, 0, 20, True, 100, 2),
    ("Clear the plaza", False, 0, 0, True, 150, 3),
    ("", True, 0, 45, False, 0, 0),
    ("Stop the convoy escort", True, 3, 0, True, 200, 5),
    ("Defeat the champion", False, 0, 0, True, 300, 10),
]


def mesh(shape, size, color, **material):
    m = {"_Color": color}
    m.update(material)
    return {"type": "MeshRenderer", "mesh": shape, "size": list(size), "material": m}


def city_block(index):
    """Ground, a street cross and a ring of buildings, different for each level."""
    rng = random.Random(1000 + index)
    palette = ["#8A8F98", "#A39E93", "#6F7C8A", "#B7A58C", "#7E8B7A", "#9C8C9E"]
    buildings = []
    for i in range(16):
        side = i % 4
        along = -42 + (i // 4) * 26 + rng.uniform(-3, 3)
        offset = rng.uniform(18, 40)
        x, z = [(along, offset), (along, -offset), (offset, along), (-offset, along)][side]
        w, d, h = rng.uniform(8, 14), rng.uniform(8, 14), rng.uniform(8, 34)
        buildings.append(node(f"Building{i}", [mesh("Box", (w, h, d), rng.choice(palette))], position=[x, h / 2, z]))
    streets = [node("StreetNS", [mesh("Box", (10, 0.05, 120), "#2B2D31")], position=[0, 0.03, 0]),
               node("StreetEW", [mesh("Box", (120, 0.05, 10), "#2B2D31")], position=[0, 0.03, 0])]
    for k in range(-5, 6):
        streets.append(node(f"Stripe{k + 5}", [mesh("Box", (0.4, 0.06, 3), "#E8D26A")],
                            position=[0, 0.04, k * 10]))
    return [node("Ground", [mesh("Plane", (140, 1, 140), ["#56705A", "#5D6B73", "#6B6455"][index % 3])]),
            node("Streets", children=streets), node("Buildings", children=buildings)]


def level_block(index):
    return node(f"Level{index}", children=[
        node("SpawnPoint", position=[index * 2.0, 0, -10], rotation=[0, 15 * index, 0]),
        *city_block(index),
    ], active=False)


ROBOT_COLOURS = ["#D9822B", "#3B8ED9", "#8E44AD", "#27AE60"]


def robot(index):
    """A placeholder mech: legs, body, head and a gun arm."""
    c = ROBOT_COLOURS[index % len(ROBOT_COLOURS)]
    return node(f"Robot{index}", children=[
        node("LegL", [mesh("Box", (0.6, 2.2, 0.8), "#3A3F45")], position=[-0.7, 1.1, 0]),
        node("LegR", [mesh("Box", (0.6, 2.2, 0.8), "#3A3F45")], position=[0.7, 1.1, 0]),
        node("Body", [mesh("Box", (2.4, 1.6, 1.6), c)], position=[0, 3.0, 0], children=[
            node("Head", [mesh("Box", (1.0, 0.6, 1.0), "#E6E6E6")], position=[0, 1.1, 0.1]),
            node("Gun", [mesh("Cylinder", (0.35, 1.8, 0.35), "#222222")], position=[1.5, 0, 0.6],
                 rotation=[90, 0, 0])]),
    ], active=False)


def gameplay():
    levels = [level_block(i) for i in range(len(LEVELS))]
    robots = [robot(i) for i in range(4)]
    hud = node("HUD", [stretch()], [
        node("TimeGroup", [stretch()], [
            node("Timer", [rect((0, -70), (300, 100), (0.5, 1)), image("#00000080")],
                 [label("Text", "00:00", (0, 0), (300, 100), 64)])]),
        node("Star", [rect((0, -180), (400, 60), (0.5, 1)), text("* * * * *", 48, ACCENT)], active=False),
        button("PauseButton", "II", (90, -70), "/GameController#ZN_GameController", "gamePause", (120, 100),
               anchor=(0, 1)),
        *counters("/Canvas/HUD"),
    ])
    ctrl = "/GameController#ZN_GameController"
    complete = node("LevelComplete", [stretch(), image(PANEL)], [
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
    failed = node("LevelFailed", [stretch(), image(PANEL)], [
        label("Title", "TIME IS UP", (0, 300), (1200, 140), 96, RED),
        button("Restart", "Restart", (-240, -100), ctrl, "restart"),
        button("Menu", "Menu", (240, -100), ctrl, "mainMenu"),
        button("SkipLevel", "Skip level", (0, -260), ctrl, "skip_level", color=GREEN),
    ], active=False)
    fail_panel = node("FailPanel", [stretch(), image(PANEL)], [
        label("Title", "MECH DESTROYED", (0, 300), (1200, 140), 96, RED),
        button("Restart", "Restart", (-240, -100), ctrl, "restart"),
        button("Menu", "Menu", (240, -100), ctrl, "mainMenu"),
    ], active=False)
    pause = node("PauseMenu", [stretch(), image(PANEL)], [
        label("Title", "PAUSED", (0, 300), (1200, 140), 96),
        button("Resume", "Resume", (0, 60), ctrl, "resume", color=GREEN),
        button("Restart", "Restart", (0, -90), ctrl, "restart"),
        button("Menu", "Menu", (0, -240), ctrl, "mainMenu"),
    ], active=False)
    ui = canvas([
        hud,
        node("ObjectivePanel", [rect((0, 140), (1100, 90), (0.5, 0)), image("#00000099")],
             [label("Text", "", (0, 0), (1100, 90), 44)], active=False),
        label("LevelCompleteText", "MISSION ACCOMPLISHED", (0, 200), (1400, 160), 100, ACCENT, active=False),
        label("LevelFailedText", "MISSION FAILED", (0, 200), (1400, 160), 100, RED, active=False),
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
        node("Env", children=[
            node("MainCamera", [{"type": "Camera", "clearFlags": "Skybox", "fieldOfView": 55, "farClipPlane": 600,
                                 "backgroundColor": "#8FB8DE"}, {"type": "AudioListener"}],
                 tag="MainCamera", position=[2, 14, -32], rotation=[22, 0, 0]),
            node("Sun", [{"type": "Light", "preset": "Day", "intensity": 1.1, "ambient": [0.38, 0.4, 0.46]}], rotation=[50, -35, 0])]),
        node("Levels", children=levels),
        node("Robots", children=robots),
        node("FreeMode", children=[node("Spawn", position=[0, 0, 30]), node("Player")]),
        controller,
        ui,
    ]}


def write(name, scene):
    path = ROOT / f"{name}.json"
    path.write_text(json.dumps(scene, indent=1) + "\n")
    print(f"wrote {path.relative_to(ROOT.parents[1])}")


if __name__ == "__main__":
    write("ZN_Splash", splash())
    write("ZN_MainMenu", main_menu())
    write("ZN_PlayerSelection", screen("ZN_PlayerSelection", "CHOOSE YOUR ROBOT", "ZN_LevelSelection", "ZN_MainMenu",
                                       "Select", "Back"))
    write("ZN_LevelSelection", screen("ZN_LevelSelection", "CHOOSE A LEVEL", "ZN_Gameplay", "ZN_PlayerSelection",
                                      "Start", "Back"))
    write("ZN_Gameplay", gameplay())
