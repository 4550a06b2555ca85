// The inspector drawn over a real frame: hidden it draws nothing and measures nothing; F1 shows
// its windows over the scene and starts the phase times; F1 again puts the plain frame back.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/inspector/Inspector.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Image.h"
#include "engine/render/Window.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/RenderService.h"
#include "tests/engine/inspector/TuningFixture.h"

namespace engine::inspector {
namespace {

SDL_Event f1() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F1;
    return e;
}

// Draws into an offscreen OpenGL window, so the tests run without a display. Member order matters:
// the runtime, which owns the render service and with it the GL device, is destroyed before the
// window, and the inspector, declared last because it is built from references to all three, goes
// first. `service` is a borrowed pointer.
struct InspectorOverlay : ::testing::Test {
    std::unique_ptr<render::Window> window;
    Runtime rt;
    render::RenderService* service = nullptr;

    void SetUp() override {
        render::WindowSettings settings;
        settings.width = 640;
        settings.height = 360;
        settings.hidden = true;
        settings.vsync = false;
        settings.videoDriver = "offscreen";
        std::string error;
        window = render::Window::create(settings, error);
        ASSERT_TRUE(window) << "offscreen OpenGL is required for this test: " << error;
        auto device = render::GlRenderDevice::create(*window, error);
        ASSERT_TRUE(device) << error;
        service = rt.addService(std::make_unique<render::RenderService>(std::move(device), window.get()));
        // The scene's name is what ties it to scenes/Inspected.json in the save test.
        Scene& scene = rt.activate(std::make_unique<Scene>("Inspected"));
        auto* camera = scene.createRoot("Camera")->addComponent<render::Camera>();
        // A solid blue background with nothing else in the scene: a pixel of another colour can
        // come from the overlay alone.
        camera->backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
        camera->clearFlags = render::Camera::ClearFlags::SolidColor;
    }
    // The screen size is global, so the 640x360 of this window is put back to 1280x720 for later
    // tests in the same program.
    void TearDown() override { Screen::setSize(1280, 720); }

    /// The pixels a screenshot takes after one frame.
    render::Image frame() {
        rt.frame(1.0f / 60.0f);
        service->device().render(service->lastFrame());
        // The overlay goes on top after the device has drawn the scene and before the pixels are
        // read. The pointer is null until a test makes an inspector, so a plain frame works too.
        if (Inspector* i = inspector.get(); i && i->visible()) i->drawOverlay();
        render::Image img;
        EXPECT_TRUE(service->device().readPixels(img));
        return img;
    }
    /// Pixels that are not the camera's blue.
    static int changedPixels(const render::Image& img) {
        int changed = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const std::uint8_t* p = img.pixel(x, y);
                // A margin of 20 out of 255 per channel keeps rounding in the renderer from
                // counting as a change.
                if (p[0] > 20 || p[1] > 20 || p[2] < 235) ++changed;
            }
        return changed;
    }

    std::unique_ptr<Inspector> inspector;
};

TEST_F(InspectorOverlay, F1ShowsAndHidesTheOverlayAndItsMeasuring) {
    inspector = std::make_unique<Inspector>(rt, *window, *service);
    EXPECT_FALSE(inspector->visible());
    EXPECT_EQ(changedPixels(frame()), 0);

    EXPECT_TRUE(inspector->handleEvent(f1()));
    EXPECT_TRUE(inspector->visible());
    frame();
    const render::Image shown = frame();
    // For 640x360 the limit is 230400 / 20 = 11520 pixels, taken from the second frame after
    // showing.
    EXPECT_GT(changedPixels(shown), shown.width * shown.height / 20);  // its windows cover the scene

    EXPECT_TRUE(inspector->handleEvent(f1()));
    EXPECT_FALSE(inspector->visible());
    EXPECT_EQ(changedPixels(frame()), 0);
}

TEST_F(InspectorOverlay, OtherKeysPassToTheGameWhileHidden) {
    inspector = std::make_unique<Inspector>(rt, *window, *service);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_w;
    EXPECT_FALSE(inspector->handleEvent(key));
    EXPECT_FALSE(inspector->visible());
}

TEST_F(InspectorOverlay, CtrlSSavesTheEditsWhileShowing) {
    testing::registerTuningTypes();
    std::string pattern = (std::filesystem::temp_directory_path() / "ironstride-inspector-XXXXXX").string();
    const std::filesystem::path content = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(content / "scenes");
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // library reads it. Its Lamp matches the node made below by name, which gives the edit a place
    // to be saved.
    std::ofstream(content / "scenes/Inspected.json")
        << R"({"nodes": [{"name": "Lamp", "components": [{"type": "TuningProbe"}]}]})";
    ContentLibrary library(content);
    ContentLibrary::setCurrent(&library);
    auto* probe = rt.activeScene()->createRoot("Lamp")->addComponent<testing::TuningProbe>();

    inspector = std::make_unique<Inspector>(rt, *window, *service);
    inspector->applyEdit(*probe, "speed", 7.5);
    EXPECT_FLOAT_EQ(probe->speed, 7.5f);
    EXPECT_EQ(inspector->unsavedChanges(), 1u);
    SDL_Event ctrlS{};
    ctrlS.type = SDL_KEYDOWN;
    ctrlS.key.keysym.sym = SDLK_s;
    ctrlS.key.keysym.mod = KMOD_LCTRL;
    EXPECT_FALSE(inspector->handleEvent(ctrlS));  // hidden: the game's key
    EXPECT_EQ(inspector->unsavedChanges(), 1u);

    inspector->setVisible(true);
    EXPECT_TRUE(inspector->handleEvent(ctrlS));
    EXPECT_EQ(inspector->unsavedChanges(), 0u);
    std::vector<std::string> errors;
    // A second library reads the files anew, so the 7.5 must come from what was saved and not from
    // the edited probe in memory.
    ContentLibrary fresh(content);
    auto scene = fresh.buildScene("Inspected", errors);
    ASSERT_TRUE(scene);
    EXPECT_FLOAT_EQ(scene->find("/Lamp")->getComponent<testing::TuningProbe>()->speed, 7.5f);
    // The library is a local, so the global pointer to it is cleared before it goes.
    ContentLibrary::setCurrent(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(content, ec);
}

}  // namespace
}  // namespace engine::inspector
