// Model renderers draw authored .glb files: a whole model places every mesh by its node with its
// base-colour texture, a bad file is reported by name and path while the rest of the scene draws,
// and a textured standard glTF cube looks as authored through the real OpenGL backend.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Window.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/ModelRenderer.h"
#include "engine/render/scene/RenderService.h"
#include "tests/engine/render/GlbTestFiles.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::render {
namespace {

using testing::GlbFile;

/// A content folder of its own under the temp folder, current while the test runs.
struct ModelContent : ::testing::Test {
    std::filesystem::path root;
    std::unique_ptr<ContentLibrary> content;
    ContentLibrary* previous = nullptr;
    std::unique_ptr<Window> window;  // outlives the runtime's render service
    Runtime rt;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "model_content_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        std::filesystem::create_directories(root / "models");
        content = std::make_unique<ContentLibrary>(root);
        previous = ContentLibrary::current();
        ContentLibrary::setCurrent(content.get());
    }
    void TearDown() override {
        ContentLibrary::setCurrent(previous);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        Screen::setSize(1280, 720);
    }

    void write(const std::string& name, const GlbFile& file) {
        const std::vector<std::uint8_t> bytes = file.bytes();
        std::ofstream(root / "models" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    void start() { rt.activate(std::make_unique<Scene>("Models")); }

    ModelRenderer* place(const std::string& model, const std::string& mesh, const glm::vec3& at) {
        Node* node = rt.activeScene()->createRoot(model + "/" + mesh);
        node->setPosition(at);
        auto* r = node->addComponent<ModelRenderer>();
        r->model = "models/" + model;
        r->mesh = mesh;
        return r;
    }
};

/// The standard cube, textured, on two nodes: "Base" at (1, 2, 3) and its child "Lid" one up.
GlbFile texturedCrate() {
    GlbFile f = testing::standardCube();
    testing::addBaseColourTexture(f, testing::checker());
    f.doc["nodes"] = {{{"name", "Base"}, {"mesh", 0}, {"translation", {1, 2, 3}}, {"children", {1}}},
                      {{"name", "Lid"}, {"mesh", 0}, {"translation", {0, 1, 0}}}};
    return f;
}

glm::vec3 translationOf(const DrawItem& item) {
    return glm::vec3(item.model[3]);
}

TEST_F(ModelContent, WholeModelDrawsEveryMeshAtItsNodeWithItsTexture) {
    write("crate.glb", texturedCrate());
    start();
    place("crate.glb", "", {10, 0, 0});
    place("crate.glb", "Cube", {20, 0, 0});
    NullRenderDevice device;
    ModelLibrary library(device);
    FrameDescription frame;
    describeModels(rt, library, frame);
    ASSERT_EQ(frame.items.size(), 3u);
    std::vector<glm::vec3> at;
    for (const DrawItem& item : frame.items) {
        EXPECT_TRUE(device.hasTexture(item.material.texture));
        EXPECT_EQ(item.material.texture, frame.items[0].material.texture);  // uploaded once
        at.push_back(translationOf(item));
    }
    std::sort(at.begin(), at.end(), [](const glm::vec3& a, const glm::vec3& b) { return a.x < b.x; });
    // glTF (1, 2, 3) is (-1, 2, 3) in the engine's axes; the named mesh is drawn at its renderer.
    EXPECT_EQ(at, (std::vector<glm::vec3>{{9, 2, 3}, {9, 3, 3}, {20, 0, 0}}));
    EXPECT_EQ(device.textureCount(), 1u);
}

TEST_F(ModelContent, TypeConfusedModelIsReportedByNameAndPathAndTheSceneDrawsWithoutIt) {
    GlbFile bad = testing::standardCube();
    bad.doc["accessors"][0]["count"] = "24";
    write("city.glb", bad);
    write("crate.glb", texturedCrate());
    start();
    place("city.glb", "Cube", {0, 0, 0});
    place("crate.glb", "Cube", {5, 0, 0});
    NullRenderDevice device;
    ModelLibrary library(device);
    FrameDescription frame;
    log::Capture capture;
    describeModels(rt, library, frame);
    describeModels(rt, library, frame);  // reported once, not every frame
    ASSERT_EQ(frame.items.size(), 2u);
    EXPECT_EQ(translationOf(frame.items[0]), glm::vec3(5, 0, 0));
    EXPECT_EQ(capture.countContaining(log::Level::Error, "city.glb /accessors/0/count"), 1);
}

TEST_F(ModelContent, TexturedStandardCubeShowsItsFrontFaceAsAuthored) {
    std::string error;
    window = testing::openTestWindow(ContextApi::Auto, error);
    ASSERT_TRUE(window) << "offscreen OpenGL is required for this test: " << error;
    auto device = GlRenderDevice::create(*window, error);
    ASSERT_TRUE(device) << error;
    auto* service = rt.addService(std::make_unique<RenderService>(std::move(device), nullptr));

    GlbFile f = testing::standardCube();
    testing::addBaseColourTexture(f, testing::checker());
    f.doc["materials"][0]["pbrMetallicRoughness"]["baseColorFactor"] = {1, 1, 1, 1};
    f.doc["materials"][0].erase("emissiveFactor");
    f.doc["nodes"][0].erase("translation");
    write("cube.glb", f);
    start();
    Scene& s = *rt.activeScene();
    Node* cam = s.createRoot("Camera");
    cam->addComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    cam->setPosition({0, 0, -5});
    Node* sun = s.createRoot("Sun");
    auto* light = sun->addComponent<Light>();
    light->shadows = false;
    light->ambient = glm::vec3(0.1f);
    sun->setRotation(lookRotation({0, 0, 1}));  // lights the face towards the camera
    place("cube.glb", "", {0, 0, 0})->material.SetFloat("_Glossiness", 0.0f);

    rt.frame(1.0f / 60.0f);
    service->device().render(service->lastFrame());
    Image img;
    ASSERT_TRUE(service->device().readPixels(img));
    // The camera looks at glTF's -z face as a glTF viewer would (from -z, up y, glTF -x to its
    // right): its top-right corner has uv (1, 1), the bottom-right texel of the picture.
    struct Quadrant {
        int x, y;
        glm::ivec3 want;  // 1 where a channel is bright
        const char* what;
    };
    const Quadrant quadrants[] = {{190, 144, {0, 1, 0}, "top right: green"},
                                  {130, 144, {1, 1, 1}, "top left: white"},
                                  {190, 96, {1, 0, 0}, "bottom right: red"},
                                  {130, 96, {0, 0, 1}, "bottom left: blue"}};
    for (const Quadrant& q : quadrants) {
        const std::uint8_t* p = img.pixel(q.x, q.y);
        for (int c = 0; c < 3; ++c) {
            if (q.want[c])
                EXPECT_GT(p[c], 150) << q.what << " channel " << c;
            else
                EXPECT_LT(p[c], 60) << q.what << " channel " << c;
        }
    }
}

}  // namespace
}  // namespace engine::render
