"""The fittable add-on parts of the customisation screen, built for one robot design: foot
fittings hung on each foot, back fins and decals on the torso. The podium robots and the fielded
robots carry the same parts at the same node paths, so what the player fits on the podium is what
the robot wears in the fight. `node` is the caller's node builder."""

FEET = ["Boots", "Pads", "Claws"]
FINS = ["Jet", "Antennas", "Wings"]
DECALS = ["Stripe", "Emblem", "Chevrons"]

# The body colours on offer; option 0 is each robot's own standard colour (the first entry only
# fills its place).
BODY_COLOURS = ["#FFFFFF", "#C0392B", "#F1C40F", "#1ABC9C", "#34495E", "#ECF0F1"]

STEEL = "#7D848C"
PART_GREY = "#3A3F45"
ACCENT = "#F2A531"  # the game's accent colour


def mesh(shape, size, color, **material):
    """A primitive mesh renderer of one colour."""
    return {"type": "MeshRenderer", "mesh": shape, "size": list(size), "material": {"_Color": color, **material}}


def r3(v):
    return [round(x, 3) for x in v]


def feet_options(d, node):
    """The alternative fittings of one foot, by option, in the foot's frame (its sole on the
    ground at -ankle height, toes towards +z): toe caps, wide pads, claws."""
    fw, fl, hf = d["footWidth"], d["footLength"], d["ankleHeight"]
    sole = -hf
    claws = [node(f"Claw{i}", [mesh("Cone", r3((fw * 0.24, fl * 0.4, fw * 0.24)), "#C9CDD2")],
                  position=r3((x, sole + hf * 0.22, fl * 0.78)), rotation=[90, 0, 0])
             for i, x in enumerate((-fw * 0.32, 0.0, fw * 0.32))]
    return [
        node("Boots", [mesh("Box", r3((fw * 1.08, hf * 0.55, fl * 0.3)), STEEL)],
             position=r3((0, sole + hf * 0.3, fl * 0.5))),
        node("Pads", [mesh("Cylinder", r3((max(fw, fl) * 1.2, hf * 0.2, max(fw, fl) * 1.2)), "#6B6F76")],
             position=r3((0, sole + hf * 0.1, fl * 0.1)), active=False),
        node("Claws", children=claws, active=False),
    ]


def fins(d, node):
    """The back fittings, in the torso's frame (its base at 0, top at the torso height, back
    towards -z, the jetpack behind it)."""
    w, h, l = d["torso"]
    back = -l * 0.5
    tubes = [node(f"Tube{i}", [mesh("Cylinder", r3((0.5, h * 0.95, 0.5)), PART_GREY)],
                  children=[node("Glow", [mesh("Cylinder", (0.36, 0.06, 0.36), "#FF9A40", unlit=True)],
                                 position=r3((0, -h * 0.48, 0)))],
                  position=r3((x, h * 0.7, back - 1.05)))
             for i, x in enumerate((-w * 0.22, w * 0.22))]
    masts = [node(f"Mast{i}", [mesh("Cylinder", r3((0.09, h * 1.3, 0.09)), "#E8D26A")],
                  position=r3((x, h + h * 0.55, back * 0.55)))
             for i, x in enumerate((-w * 0.3, w * 0.3))]
    wings = [node(f"Wing{i}", [mesh("Box", r3((w * 0.9, 0.14, l * 0.5)), PART_GREY)],
                  position=r3((side * w * 0.85, h * 0.85, back - 0.55)), rotation=[0, side * -12, side * 14])
             for i, side in enumerate((-1, 1))]
    return [node("Jet", children=tubes, active=False), node("Antennas", children=masts, active=False),
            node("Wings", children=wings, active=False)]


def decals(d, node):
    """The markings, in the torso's frame, just proud of its top, front and sides."""
    w, h, l = d["torso"]
    front = l * 0.5 + 0.06
    side = w * 0.62 + 0.07
    places = [(x, h * y) for x in (-side, side) for y in (0.42, 0.62)]
    chevrons = [node(f"Chevron{i}", [mesh("Box", r3((0.04, h * 0.14, l * 0.42)), "#111111")],
                     position=r3((x, y, 0)), rotation=[28, 0, 0]) for i, (x, y) in enumerate(places)]
    # Heavy hulls carry an armour plate on top.
    top = h * 1.05 if d["torsoStyle"] in ("heavy", "artillery") else h
    stripes = [node(f"Stripe{i}", [mesh("Box", r3((w * 0.14, 0.05, l * 0.8)), "#F2F2F2")], position=r3((x, top + 0.01, 0)))
               for i, x in enumerate((-w * 0.2, w * 0.2))]
    return [
        node("Stripe", children=stripes, active=False),
        node("Emblem", [mesh("Cylinder", r3((h * 0.3, 0.04, h * 0.3)), ACCENT)],
             position=r3((-w * 0.32, h * 0.6, front)), rotation=[90, 0, 0], active=False),
        node("Chevrons", children=chevrons, active=False),
    ]
