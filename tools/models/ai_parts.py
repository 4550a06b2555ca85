"""What a robot template carries to be driven by the AI and to be destroyed: the destruction
manager (lost legs slow the walk; a destroyed robot becomes a toppling wreck and decides the level)
and the AI's controls, switched off in the template (the gameplay scene switches them on for
enemies, and the autopilot for the player's robot)."""

# Share of the walking speed lost while the legs' armour is destroyed.
LEGS_MOVEMENT_MODIFIER = 0.5

# The paint of robots fighting for the enemy: a dark red that reads apart from every colour the
# player's robots wear.
ENEMY_PAINT = "#7E2A26"


def destruction_manager():
    """The manager on the robot's root. Its body colliders are every collider of the robot (filled
    when the template is read); at destruction the drivers, the radar and the motor stop."""
    return {"type": "MechDestructionManager", "vehicle": "/#Vehicle", "characterController": "/#MechControllerAnimated",
            "m_Animator": "/#Animator", "trackable": "/#Trackable", "capsuleCollider": "/#CapsuleCollider",
            "damageableMovementModifiers": [{"damageable": "/Structure/Legs#Damageable",
                                             "movementModifier": LEGS_MOVEMENT_MODIFIER}],
            "deathDisabledComponents": ["/AIControls#AIController", "/PlayerControls#MechInputSimple",
                                        "/PlayerControls#PlayerTriggerablesInput", "/Radar#Tracker",
                                        "/#MechControllerAnimated"]}


def ai_controls(node):
    """The AI pilot bound to the robot's own vehicle. Inactive in the template."""
    return node("AIControls", [
        {"type": "AIController", "startingVehicle": "/#Vehicle", "attackTime": 1.5, "evadeTime": 2.5},
    ], active=False)


def enemy_paint(node, colour):
    """Off in the template; the gameplay scene switches it on for enemies, whose painted parts
    then wear the enemy's colour."""
    return node("EnemyPaint", [{"type": "Repaint", "body": "/Hips", "from": colour, "to": ENEMY_PAINT}], active=False)


def equip(node, tree, colour):
    """Adds the destruction manager, the AI controls and the enemy paint to a robot template tree
    (painted `colour`), in place."""
    tree["components"].append(destruction_manager())
    tree["children"].append(ai_controls(node))
    tree["children"].append(enemy_paint(node, colour))
