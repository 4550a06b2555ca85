"""Building blocks shared by the scene generators: nodes, UI rectangles, texts, buttons, meshes."""
from generated import json_bytes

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


HUD_PLATE = "#0B1118EB"  # the HUD's backplate: dark enough under every HUD colour over any background


def counter(name, value_field, icon, role, pos, width):
    """A backplate with an icon and, over it, the counter's own text (kept on the node the
    counter updates)."""
    plate = node(f"{name}Plate", [rect(pos, (width, 84), (1, 1)), image(HUD_PLATE, raycastTarget=False)],
                 [node("Icon", [rect((-width / 2 + 42, 0), (56, 56)), image(WHITE, sprite=icon, preserveAspect=True,
                                                                            raycastTarget=False)])])
    label = node(name, [rect((pos[0] + 30, pos[1]), (width - 90, 84), (1, 1)), text("0", 44, WHITE, "MiddleRight"),
                        {"type": "HudColour", "role": role},
                        {"type": "ZN_CashUpdate", value_field: True, f"{'Cash' if value_field == 'cash' else 'Gems'}Text": "."}])
    return [plate, label]


def counters(path):
    """Coin and gem counters with their icons in the top-right corner; `path` is where they are placed."""
    return [*counter("Coins", "cash", "ui/coin.png", "Coin", (-400, -62), 270),
            *counter("Gems", "gems", "ui/gem.png", "Gem", (-140, -62), 210)]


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


def mesh(shape, size, color, **material):
    m = {"_Color": color}
    m.update(material)
    return {"type": "MeshRenderer", "mesh": shape, "size": list(size), "material": m}


def scene_file(generator, name, scene):
    """(path under content/, bytes) of scenes/<name>.json as `generator` writes it."""
    return f"scenes/{name}.json", json_bytes(generator, scene)


def fight_services():
    """The scene-wide managers a fight needs: the radar register and the pools of shots and effects."""
    return node("FightServices", [{"type": "TrackableSceneManager"}, {"type": "PoolManager"}])
