#pragma once
// What the shell needs to know about the device it runs on.

/// Whether the game runs on Android (where the back key is the escape key code).
constexpr bool isAndroid() {
#ifdef __ANDROID__
    return true;
#else
    return false;
#endif
}
