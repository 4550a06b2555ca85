/*
 * Pins the key codes to the three outside forms they are converted from: stored integers, names
 * and SDL identifiers. Lookups by integer or name return an empty optional when nothing matches,
 * keyName() returns an empty string, and keyFromSdl() returns None for a key without a
 * counterpart. The tests share no state and can run in any order.
 */
#include "engine/input/KeyCode.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>

#include "engine/input/SdlKeyMap.h"

namespace engine::input {
namespace {

TEST(KeyCode, EveryNamedCodeRoundTripsThroughItsName) {
    int named = 0;
    // The numbering has gaps, so every integer in the range is tried and the unassigned ones are
    // skipped.
    for (int value = 0; value < int(kKeyCodeCount); ++value) {
        const auto key = keyFromValue(value);
        if (!key) continue;
        ++named;
        const std::string_view name = keyName(*key);
        ASSERT_FALSE(name.empty()) << value;
        EXPECT_EQ(keyFromName(name), key) << name;
    }
    // Keeps the loop from passing on nothing: if keyFromValue() found no keys, no check above
    // would run.
    EXPECT_GT(named, 150);
}

// Content stores these numbers, so renumbering the enum would silently change which key existing
// data means. Letters use their lower-case character codes: A is 97, not 65.
TEST(KeyCode, ValuesAreTheStoredIntegersContentUses) {
    const std::pair<KeyCode, int> cases[] = {
        {KeyCode::Space, 32},
        {KeyCode::Return, 13},
        {KeyCode::Escape, 27},
        {KeyCode::Alpha1, 49},
        {KeyCode::A, 97},
        {KeyCode::N, 110},
        {KeyCode::Less, 60},
        {KeyCode::Greater, 62},
        {KeyCode::LeftBracket, 91},
        {KeyCode::RightBracket, 93},
        {KeyCode::UpArrow, 273},
        {KeyCode::LeftArrow, 276},
        {KeyCode::F1, 282},
        {KeyCode::F12, 293},
        {KeyCode::LeftShift, 304},
        {KeyCode::LeftControl, 306},
        {KeyCode::Mouse0, 323},
        {KeyCode::Mouse2, 325},
        {KeyCode::JoystickButton0, 330},
        {KeyCode::JoystickButton19, 349},
    };
    for (const auto& [key, value] : cases)
        EXPECT_EQ(static_cast<int>(key), value) << keyName(key);
}

TEST(KeyCode, ControllerAliasesParseToJoystickButtons) {
    EXPECT_EQ(keyFromName("GamepadA"), KeyCode::JoystickButton0);
    EXPECT_EQ(keyFromName("GamepadStart"), KeyCode::JoystickButton7);
    // An alias shares its value with a joystick button, so going back to a name gives the button's
    // name and not the alias.
    EXPECT_EQ(keyName(KeyCode::GamepadRightTrigger), "JoystickButton16");
    EXPECT_EQ(keyFromName("space"), std::nullopt);  // names are exact
    EXPECT_EQ(keyFromName("Spacebar"), std::nullopt);
    // 200 lies in a gap between assigned codes, and -1 is below the range; neither may turn into a
    // KeyCode.
    EXPECT_EQ(keyFromValue(200), std::nullopt);
    EXPECT_EQ(keyFromValue(-1), std::nullopt);
    EXPECT_EQ(keyName(static_cast<KeyCode>(200)), "");
}

// Several SDL keys may share one code: the back key of mobile devices gives Escape, just as the
// Escape key does.
TEST(KeyCode, SdlIdentifiersMapToOurCodes) {
    const std::pair<SDL_Keycode, KeyCode> keys[] = {
        {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_RIGHTBRACKET, KeyCode::RightBracket},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_LSHIFT, KeyCode::LeftShift},
        {SDLK_RCTRL, KeyCode::RightControl},
        {SDLK_F12, KeyCode::F12},
        {SDLK_KP_5, KeyCode::Keypad5},
        {SDLK_TAB, KeyCode::Tab},
        {SDLK_AC_BACK, KeyCode::Escape},
        {SDLK_VOLUMEUP, KeyCode::None},
    };
    for (const auto& [sdl, key] : keys)
        EXPECT_EQ(keyFromSdl(sdl), key) << SDL_GetKeyName(sdl);
    EXPECT_EQ(keyFromSdlMouseButton(SDL_BUTTON_LEFT), KeyCode::Mouse0);
    // The order differs from SDL, which numbers the middle button 2 and the right one 3. Here
    // right is Mouse1 and middle is Mouse2, so subtracting one from SDL's number would swap them.
    EXPECT_EQ(keyFromSdlMouseButton(SDL_BUTTON_RIGHT), KeyCode::Mouse1);
    EXPECT_EQ(keyFromSdlMouseButton(SDL_BUTTON_MIDDLE), KeyCode::Mouse2);
    EXPECT_EQ(keyFromSdlControllerButton(SDL_CONTROLLER_BUTTON_A), KeyCode::GamepadA);
    EXPECT_EQ(keyFromSdlControllerButton(SDL_CONTROLLER_BUTTON_START), KeyCode::GamepadStart);
    EXPECT_EQ(keyFromSdlControllerButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), KeyCode::GamepadDpadLeft);
}

}  // namespace
}  // namespace engine::input
