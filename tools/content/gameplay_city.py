"""The city of each gameplay level: ground, streets and buildings, different for each level."""
import random

from scene_kit import mesh, node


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
    return [node("Ground", [mesh("Plane", (140, 1, 140), ["#56705A", "#5D6B73", "#6B6455"][index % 3]),
                            {"type": "MeshCollider", "shape": "Plane", "size": [140, 0, 140]}]),
            node("Streets", children=streets), node("Buildings", children=buildings)]
