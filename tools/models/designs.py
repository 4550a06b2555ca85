"""The five robots the player can choose, by their proportions and equipment."""

COMMON = {"knee": "forward", "armScale": 1.0, "torsoTaper": (0.9, 0.9), "nozzles": [(-0.5, 0.9), (0.5, 0.9)]}


def design(**values):
    d = dict(COMMON)
    d.update(values)
    return d


DESIGNS = [
    design(name="scout", label="Wasp", colour="#D9822B", torsoStyle="scout", knee="reverse",
           thigh=1.9, shin=2.3, ankleHeight=0.45, legWidth=0.5, legDepth=0.6, hipWidth=0.75, footWidth=0.75, footLength=1.5,
           torso=(1.9, 1.3, 2.2), torsoTaper=(0.8, 0.75), torsoShear=0.35, torsoBase=0.35, cockpit=(1.1, 0.75, 1.1),
           cockpitPos=(0.0, 1.25, 0.55), arm="gatling", armScale=0.75, shoulderX=1.25, armY=0.75,
           walkSpeed=7.0, runSpeed=13.0, jumpForce=1500.0, health=(650, 450), nozzles=[(0.0, 0.8)]),
    design(name="brawler", label="Bulldog", colour="#3B8ED9", torsoStyle="brawler",
           thigh=1.6, shin=1.7, ankleHeight=0.5, legWidth=0.8, legDepth=0.9, hipWidth=0.95, footWidth=1.1, footLength=1.7,
           torso=(2.6, 1.9, 2.0), torsoTaper=(1.12, 0.95), torsoBase=0.3, cockpit=(1.0, 0.7, 0.9),
           cockpitPos=(0.0, 1.7, 0.75), arm="fist", armScale=1.15, shoulderX=1.85, armY=1.3,
           walkSpeed=5.0, runSpeed=9.5, jumpForce=1500.0, health=(1050, 750)),
    design(name="heavy", label="Bastion", colour="#8E44AD", torsoStyle="heavy",
           thigh=1.5, shin=1.5, ankleHeight=0.6, legWidth=1.05, legDepth=1.15, hipWidth=1.25, footWidth=1.5, footLength=2.1,
           torso=(3.4, 2.1, 2.7), torsoTaper=(0.92, 0.9), torsoBase=0.35, cockpit=(1.2, 0.7, 1.0),
           cockpitPos=(0.0, 1.9, 1.05), arm="cannon", armScale=1.25, shoulderX=2.35, armY=1.45, pod="missiles",
           walkSpeed=3.6, runSpeed=6.5, jumpForce=1200.0, health=(1625, 1250), nozzles=[(-0.8, 0.9), (0.8, 0.9)]),
    design(name="skirmisher", label="Kestrel", colour="#27AE60", torsoStyle="skirmisher", knee="reverse",
           thigh=1.6, shin=1.9, ankleHeight=0.45, legWidth=0.6, legDepth=0.7, hipWidth=0.85, footWidth=0.85, footLength=1.5,
           torso=(2.2, 1.5, 2.0), torsoTaper=(0.85, 0.8), torsoShear=0.2, torsoBase=0.3, cockpit=(1.1, 0.7, 1.0),
           cockpitPos=(0.0, 1.35, 0.6), arm="cannon", armScale=0.85, shoulderX=1.45, armY=0.85,
           walkSpeed=6.0, runSpeed=11.0, jumpForce=1700.0, health=(800, 550), wings=True,
           nozzles=[(-0.55, 1.05), (0.55, 1.05), (-0.55, 0.45), (0.55, 0.45)], jetPackForceUp=82.0, jetPackForceForward=30.0),
    design(name="artillery", label="Longbow", colour="#C0392B", torsoStyle="artillery",
           thigh=2.3, shin=2.5, ankleHeight=0.55, legWidth=0.7, legDepth=0.8, hipWidth=1.0, footWidth=1.2, footLength=1.9,
           torso=(2.4, 1.6, 2.4), torsoTaper=(0.9, 0.85), torsoBase=0.35, cockpit=(1.0, 0.65, 1.0),
           cockpitPos=(0.0, 1.45, 0.85), arm="longgun", armScale=0.9, shoulderX=1.6, armY=0.95, pod="artillery",
           walkSpeed=4.5, runSpeed=8.0, jumpForce=1300.0, health=(950, 650)),
]
