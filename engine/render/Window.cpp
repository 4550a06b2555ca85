/*
 * Creates an SDL window with a working OpenGL context and keeps its size, vsync, fullscreen and
 * close state. Window::create is the only way to obtain a Window: it starts SDL video, then tries
 * each allowed context kind with a fresh window until one loads with a sufficient version. After
 * that, handleEvent and setFullscreen both re-read the sizes and raise a resize flag, which stays
 * set until takeResized consumes it. The destructor releases whatever had been acquired, so it
 * also cleans up after a create that fails halfway.
 */
#include "engine/render/GlApi.h"

#include "engine/render/Window.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <dlfcn.h>
#include <link.h>

namespace engine::render {

namespace {

void setContextAttributes(bool gles) {
    // Clears what an earlier attempt set, so the ES try does not inherit desktop values.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

GLADapiproc procAddress(const char* name) {
    return reinterpret_cast<GLADapiproc>(SDL_GL_GetProcAddress(name));
}

}  // namespace

namespace {

// The GL driver is loaded while the context is created; keep every loaded library resident until
// the process exits, so leak checkers can still name what a driver allocated.
void keepLoadedLibrariesResident() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0') {
                // RTLD_NOLOAD loads nothing new; it only reopens a library already present so that
                // RTLD_NODELETE can be applied to it. The handle is deliberately left unclosed,
                // and the main program, listed with an empty name, is skipped.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // A non-zero result would end the iteration early.
            return 0;
        },
        nullptr);
}

}  // namespace

std::unique_ptr<Window> Window::create(const WindowSettings& settings, std::string& error) {
    if (!settings.videoDriver.empty()) {
        // The driver hint is only read when video starts, so a different driver already running is
        // an error, while the same one is accepted.
        const char* current = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
        if (current && settings.videoDriver != current) {
            error = fmt::format("window: video already runs on driver '{}', cannot switch to '{}'", current,
                                settings.videoDriver);
            return nullptr;
        }
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, settings.videoDriver.c_str(), SDL_HINT_OVERRIDE);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = fmt::format("window: cannot start SDL video: {}", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    // Set only once video has started, so from here each early return lets the destructor undo
    // exactly one SDL_InitSubSystem.
    w->videoInitialised_ = true;

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    std::string failures;
    // Desktop comes first, so with Auto the ES context is only tried after desktop GL has failed.
    for (const bool gles : {false, true}) {
        if (gles && settings.api == ContextApi::DesktopCore) continue;
        if (!gles && settings.api == ContextApi::Es) continue;
        // SDL uses these attributes when it creates the window as well as the context, so they
        // must be set first, and each attempt needs a new window.
        setContextAttributes(gles);
        const char* kind = gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
        w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      settings.width, settings.height, flags);
        if (!w->window_) {
            failures += fmt::format("{}{}: window: {}", failures.empty() ? "" : "; ", kind, SDL_GetError());
            continue;
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        // Creating the context also makes it current, which the loader needs. Version 0 stands for
        // no context or a failed load.
        const int version = !w->context_ ? 0 : gles ? gladLoadGLES2(procAddress) : gladLoadGL(procAddress);
        const bool enough =
            version != 0 && (gles ? GLAD_VERSION_MAJOR(version) >= 3
                                  : GLAD_VERSION_MAJOR(version) * 10 + GLAD_VERSION_MINOR(version) >= 33);
        if (enough) {
            w->gles_ = gles;
            break;
        }
        // The error text is taken before the cleanup calls below, which could replace it.
        failures += fmt::format("{}{}: {}", failures.empty() ? "" : "; ", kind,
                                !w->context_ ? SDL_GetError() : "GL functions missing or version too old");
        if (w->context_) SDL_GL_DeleteContext(w->context_);
        SDL_DestroyWindow(w->window_);
        // Null pointers keep the destructor from freeing these a second time, and tell the check
        // after the loop that no attempt succeeded.
        w->context_ = nullptr;
        w->window_ = nullptr;
    }
    if (!w->context_) {
        error = fmt::format("window: no usable OpenGL context on video driver '{}' ({})",
                            SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?", failures);
        return nullptr;
    }
    w->description_ =
        fmt::format("{} {} ({}, {})", w->gles_ ? "OpenGL ES" : "OpenGL",
                    reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver());
    w->fullscreen_ = settings.fullscreen;
    // The swap interval applies to the current context, so this has to follow context creation. A
    // refusal does not fail create.
    w->setVsync(settings.vsync);
    w->refreshSize();
    keepLoadedLibrariesResident();
    return w;
}

Window::~Window() {
    // Released in reverse order of creation: the context before its window, and both before video
    // shuts down.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

float Window::pixelRatio() const {
    // A drawable 2560 wide in a 1280 window gives 2; a width of zero gives 1 instead of a division
    // by zero.
    return size_.x > 0 ? static_cast<float>(drawableSize_.x) / static_cast<float>(size_.x) : 1.0f;
}

void Window::refreshSize() {
    SDL_GetWindowSize(window_, &size_.x, &size_.y);
    SDL_GL_GetDrawableSize(window_, &drawableSize_.x, &drawableSize_.y);
}

void Window::handleEvent(const SDL_Event& event) {
    // SDL_QUIT belongs to no window, so it is handled before the window ID filter.
    if (event.type == SDL_QUIT) {
        closeRequested_ = true;
        return;
    }
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_)) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: {
            const glm::ivec2 before = drawableSize_;
            refreshSize();
            // SDL can send both events for one resize. Comparing sizes makes the second harmless,
            // and a move that leaves the pixel size unchanged raises no flag.
            if (drawableSize_ != before) resized_ = true;
            break;
        }
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested_ = true;
            break;
        default:
            break;
    }
}

bool Window::takeResized() {
    const bool was = resized_;
    resized_ = false;
    return was;
}

bool Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warn("window: cannot {} fullscreen: {}", on ? "enter" : "leave", SDL_GetError());
        return false;
    }
    fullscreen_ = on;
    const glm::ivec2 before = drawableSize_;
    // Read at once so callers see the new size without waiting for an event; an event that later
    // reports the same size changes nothing.
    refreshSize();
    if (drawableSize_ != before) resized_ = true;
    return true;
}

bool Window::setVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
        log::info("window: swap interval {} not available: {}", on ? 1 : 0, SDL_GetError());
        // Records the interval really in force after a refusal, so vsync() does not report the
        // rejected request. Adaptive sync (-1) counts as on.
        vsync_ = SDL_GL_GetSwapInterval() != 0;
        return false;
    }
    vsync_ = on;
    return true;
}

void Window::setTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

void Window::show() {
    SDL_ShowWindow(window_);
}

void Window::makeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine::render
