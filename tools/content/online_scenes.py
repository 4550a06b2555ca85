"""The online services' scene objects, placed by the shell scene generator (shell_scenes.py).

First scene: the consent screen in front of the game's own content, the remote status and
promotion manager and the review prompt with its rating dialog (both kept for the whole run).
Main menu: a "More from us" button that opens the promotion panel and its tiles.
Addresses are empty by default; a tester points them at a server of their own in services.json.
"""
from scene_kit import ACCENT, BUTTON, GREEN, WHITE, image, label, node, rect, stretch, text

PRIVACY_ADDRESS = "https://ironstride.example/privacy"
STORE_ADDRESS = "https://ironstride.example/store"
CONSENT_PLATE = "#0B1118"
PANEL_PLATE = "#1A2835"
QUIT = "#5A3A3A"
DIM = "#24313D"
DIMMED = "#000000B3"
DARK_TEXT = "#0B1118"

CONSENT_TEXT = ("Ironstride keeps your progress on this device. With your consent it reports which "
                "promotions you open, and its ad partners may show you personalised ads.")


def _call(target, op, arg=None):
    b = {"target": target, "call": op}
    if arg is not None:
        b["arg"] = arg
    return b


def _button(name, caption, pos, bindings, size, color=BUTTON, font=44, anchor=(0.5, 0.5), text_color=WHITE):
    return node(name, [rect(pos, size, anchor), image(color), {"type": "Button", "onClick": bindings}],
                [label("Label", caption, (0, 0), size, font, text_color)])


def _overlay_canvas(name, order, children, components=(), **props):
    return node(name, [{"type": "Canvas", "sortingOrder": order}, stretch(), *components], children,
                layer="UI", **props)


def behind_consent(content):
    """The game's own first content, hidden until the consent screen lets it show."""
    content["active"] = False
    return content


def consent_screen(game="/Canvas"):
    screen = "/ConsentScreen#PrivacyPolicy"
    box = node("Box", [rect((0, 0), (1300, 760)), image(PANEL_PLATE)], [
        label("Title", "Before you play", (0, 290), (1200, 110), 72, ACCENT),
        node("Text", [rect((0, 90), (1140, 260)), text(CONSENT_TEXT, 40, WHITE)]),
        _button("Privacy", "Privacy policy", (0, -90), [_call(screen, "OnClickPrivayButton")], (520, 96),
                color=DIM, font=40),
        _button("Continue", "Accept and continue", (-230, -250), [_call(screen, "OnClickContinueButton")],
                (560, 120), color=GREEN, font=44),
        _button("Quit", "Quit", (330, -250), [_call(screen, "OnClickQuitButton")], (300, 120), color=QUIT,
                font=44),
    ])
    return _overlay_canvas("ConsentScreen", 50, [node("Background", [stretch(), image(CONSENT_PLATE)]), box],
                           [{"type": "PrivacyPolicy", "PrivacyPolicyLink": PRIVACY_ADDRESS, "Game": game}])


def promotion_manager():
    return node("CpManager", [{"type": "cpManager", "isAdBackendCall": False, "AdsStatusLink": "",
                               "bannerAdLink": "", "AdsVersionID": 0.0, "versionID": 0.0, "_links": []}])


def review_prompt():
    dialog = "/ReviewPrompt#RatingPrompt"
    # Star buttons in the star colour, each with its number (the game's font has no star sign).
    stars = [_button(f"Star{n}", str(n), (-300 + 150 * (n - 1), -10), [_call(dialog, "Rate", n)], (130, 110),
                     color=ACCENT, font=48, text_color=DARK_TEXT) for n in range(1, 6)]
    box = node("Box", [rect((0, 0), (900, 480)), image(PANEL_PLATE)], [
        label("Title", "Enjoying Ironstride?", (0, 160), (860, 90), 56, ACCENT),
        label("Hint", "How many stars would you give it?", (0, 80), (860, 60), 36),
        *stars,
        _button("NotNow", "Not now", (0, -160), [_call(dialog, "NotNow")], (320, 90), color=DIM, font=38),
    ])
    # An opaque box over the dimmed screen, as every dialogue of the game.
    shade = node("Dialog", [stretch(), image(DIMMED)], [box], active=False)
    return _overlay_canvas("ReviewPrompt", 40, [shade], [
        {"type": "Reveiwrequest"},
        {"type": "RatingPrompt", "dialog": "/ReviewPrompt/Dialog", "storeAddress": STORE_ADDRESS}])


def first_scene_nodes(game="/Canvas"):
    """The first scene's online objects; `game` is the content the consent screen lets show."""
    return [promotion_manager(), review_prompt(), consent_screen(game)]


def promotion_tile(index, pos):
    picture = node("Picture", [rect((0, 0), (360, 360)), {"type": "PromotionPicture", "color": WHITE},
                               {"type": "Button", "interactable": False,
                                "onClick": [_call(f"/Canvas/Promotions/Box/Tile{index}#LoadCp", "OpenLink")]}],
                   [label("Caption", "Get it", (0, -220), (360, 60), 36, ACCENT, active=False)], active=False)
    return node(f"Tile{index}", [rect(pos, (360, 360)),
                                 {"type": "LoadCp", "CpID": index,
                                  "YourRawImage": f"/Canvas/Promotions/Box/Tile{index}/Picture#PromotionPicture"}],
                [picture])


def main_menu_nodes():
    """The button that asks for the promotion panel, and the panel (hidden until asked for): the
    panel goes late in the canvas so that it covers everything of the menu."""
    box = node("Box", [rect((0, 0), (1100, 720)), image(PANEL_PLATE)], [
        label("Title", "More from us", (0, 290), (1000, 100), 64, ACCENT),
        promotion_tile(0, (-230, 20)),
        promotion_tile(1, (230, 20)),
        _button("Close", "Close", (0, -290), [_call("/Canvas/Promotions", "setActive", False)], (300, 90),
                color=DIM, font=38),
    ])
    panel = node("Promotions", [stretch(), image(DIMMED)], [box], active=False)
    # At the right edge, above the native ad and level with Play: keyboard focus reaches it only
    # sideways from Play, so Up and Down keep walking the main column.
    opener = _button("MoreFromUs", "More from us", (-220, 80), [_call("/Canvas/MoreFromUs#CrossPromotion",
                                                                        "CallCrossPromoAd")],
                     (320, 96), color=DIM, font=36, anchor=(1, 0.5))
    opener["components"].append({"type": "CrossPromotion", "AdsArray": ["/Canvas/Promotions"]})
    return [opener, panel]
