"""The enemy force of each gameplay level."""


def enemies(index):
    """Nodes placed in level `index` for its opponents (none yet)."""
    return []
