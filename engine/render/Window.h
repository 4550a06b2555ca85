#pragma once
// The game window: SDL2 window with an OpenGL 3.3 core (or OpenGL ES 3.0) context. The application
// pumps SDL's events and passes them to handleEvent; the window only tracks resizes and close requests.
// Runs without a display through SDL's "offscreen" video driver (EGL).

#include <SDL.h>

#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace engine::render {

/// Which kind of OpenGL context to create.
enum class ContextApi {
    Auto,         ///< Desktop 3.3 core, falling back to ES 3.0.
    DesktopCore,  ///< OpenGL 3.3 core profile only.
    Es,           ///< OpenGL ES 3.0 only.
};

struct WindowSettings {
    std::string title = "Ironstride";
    int width = 1280;  ///< Window size in window units (equal to pixels unless high-DPI).
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;  ///< Desktop-resolution fullscreen.
    bool vsync = true;
    bool highDpi = true;  ///< Ask for a full-resolution drawable on high-DPI screens.
    bool hidden = false;  ///< Create the window without showing it (tests, screenshots).
    ContextApi api = ContextApi::Auto;
    std::string videoDriver;  ///< Forces an SDL video driver such as "offscreen"; empty: SDL's choice.
};

class Window {
public:
    /// Opens a window and makes its GL context current, with the GL functions loaded. On failure
    /// returns null and sets `error` to what failed (SDL's or the driver's reason included).
    static std::unique_ptr<Window> create(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    SDL_GLContext glContext() const { return context_; }
    /// True for an OpenGL ES context.
    bool isGles() const { return gles_; }
    /// "OpenGL 3.3 (Mesa ...)" style description of the context.
    const std::string& contextDescription() const { return description_; }

    /// Size in window units.
    glm::ivec2 size() const { return size_; }
    /// Size of the GL drawable in pixels (larger than size() on high-DPI screens).
    glm::ivec2 drawableSize() const { return drawableSize_; }
    /// Drawable pixels per window unit horizontally.
    float pixelRatio() const;

    /// Tracks size changes and close requests of this window (SDL_QUIT counts as a close request).
    void handleEvent(const SDL_Event& event);
    bool closeRequested() const { return closeRequested_; }
    void clearCloseRequest() { closeRequested_ = false; }
    /// True once after each size change, then false until the next one.
    bool takeResized();

    /// Switches desktop fullscreen on or off; returns false (and logs why) when SDL refuses.
    bool setFullscreen(bool on);
    bool toggleFullscreen() { return setFullscreen(!fullscreen_); }
    bool isFullscreen() const { return fullscreen_; }

    /// Sets the swap interval; returns false (and logs why) when the driver refuses.
    bool setVsync(bool on);
    bool vsync() const { return vsync_; }

    void setTitle(const std::string& title);
    void show();

    /// Makes this window's context current on the calling thread.
    void makeCurrent();
    /// Presents the back buffer.
    void swap();

private:
    Window() = default;
    void refreshSize();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string description_;
    glm::ivec2 size_{0};
    glm::ivec2 drawableSize_{0};
    bool gles_ = false;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool resized_ = false;
    bool closeRequested_ = false;
    bool videoInitialised_ = false;
};

}  // namespace engine::render
