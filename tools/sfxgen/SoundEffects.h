#pragma once
// The game's sound effects, each a pure function of fixed parameters and seeds.

#include "tools/sfxgen/Signal.h"

namespace tools::sfxgen {

Signal uiClick();         ///< ~40 ms soft button tick.
Signal gunShot();         ///< Cannon crack with a low thump.
Signal explosion();       ///< Boom with rumble tail and crackle.
Signal beamLoop();        ///< 1 s seamless energy-beam hum.
Signal sirenLoop();       ///< 1 s seamless two-tone siren.
Signal rotorLoop();       ///< 1 s seamless helicopter rotor: blade slap and turbine whine.
Signal carHorn();         ///< A car's horn, half a second.
Signal missileLaunch();   ///< Ignition pop and rising rocket roar.
Signal footstep();        ///< Heavy mech foot: thud plus metal clank.
Signal jetpackLoop();     ///< 1 s seamless thruster roar.
Signal torsoServoLoop();  ///< 0.5 s seamless servo whine.
Signal lockBeep();        ///< Short target-lock beep.
Signal hit();             ///< Metallic impact on armour.
Signal machineGunShot();  ///< Short, bright automatic-fire report.
Signal rifleShot();       ///< Sharp crack with a metallic slide.
Signal laserStart();      ///< Rising charge as a beam fires.
Signal hitMarker();       ///< Tiny tick when the player's fire lands.
Signal killConfirm();     ///< Two rising notes when the player destroys a robot.

}  // namespace tools::sfxgen
