#pragma once
// Shared set-up for the offscreen OpenGL tests: one hidden window and device per test suite, a
// default camera, and pixel helpers. SDL's offscreen driver renders through EGL with no display.

#include "engine/render/CameraMath.h"
#include "engine/render/FrameDescription.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/exponential.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace engine::render::testing {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

/// Marks every loaded shared object as never to be unloaded. SDL and Mesa unload the GL driver when
/// the last window closes; LeakSanitizer then reports the driver's exit-time allocations from an
/// "unknown module" that no suppression can name. Pinned, they keep their library names.
inline void keepDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

/// Opens the window with SDL_VIDEODRIVER=offscreen unless the environment chose a driver.
inline std::unique_ptr<Window> openTestWindow(ContextApi api, std::string& error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings settings;
    settings.title = "render test";
    settings.width = kWidth;
    settings.height = kHeight;
    settings.hidden = true;
    settings.vsync = false;
    settings.highDpi = false;
    settings.api = api;
    std::unique_ptr<Window> window = Window::create(settings, error);
    keepDriversLoaded();
    return window;
}

/// A camera at `position` looking at `target` with a 60 degree vertical field of view.
inline CameraView lookAtCamera(const glm::vec3& position, const glm::vec3& target, glm::vec4 clear) {
    CameraView camera;
    camera.view = viewMatrix(position, lookRotation(target - position));
    camera.projection = perspective(60.0f, static_cast<float>(kWidth) / kHeight, 0.1f, 100.0f);
    camera.clearColour = clear;
    return camera;
}

/// The colour the renderer gives a lit surface, for expected pixels: sRGB colours lit in linear
/// space (`lightAmount` is the light's share after the angle and shadow), plus the specular
/// highlight in light units and the emissive colour, exposed, tone mapped by the filmic curve
/// and written back as sRGB.
inline glm::vec3 shadedColour(glm::vec3 base, glm::vec3 ambient, glm::vec3 light, float lightAmount,
                              float specular = 0.0f, glm::vec3 emissive = glm::vec3(0.0f),
                              float exposure = 1.0f) {
    const auto linear = [](glm::vec3 c) { return c * c; };  // sRGB as gamma 2, as the shaders take it
    glm::vec3 x = linear(base) * (linear(ambient) + linear(light) * lightAmount) + linear(light) * specular;
    x = (x + linear(emissive)) * exposure;
    const glm::vec3 mapped =
        glm::clamp((x * (2.51f * x + 0.03f)) / (x * (2.43f * x + 0.59f) + 0.14f), 0.0f, 1.0f);
    return glm::sqrt(mapped);
}

/// Pixel (x, y from the bottom) as 0..1 colour.
inline glm::vec4 colourAt(const Image& image, int x, int y) {
    const std::uint8_t* p = image.pixel(x, y);
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

/// Succeeds when rgb of `actual` is within `tolerance` of `expected` on every channel.
inline ::testing::AssertionResult nearColour(const glm::vec4& actual, const glm::vec3& expected,
                                             float tolerance = 3.0f / 255.0f) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(actual[c] - expected[c]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not within "
                   << tolerance << " of (" << expected.r << ", " << expected.g << ", " << expected.b << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace engine::render::testing
