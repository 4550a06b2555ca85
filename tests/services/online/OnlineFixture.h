#pragma once
// A headless game with the real web requests and a loopback HTTP server, and helpers to place
// the remote status manager and promotion tiles in a scene built in code.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/Registration.h"
#include "engine/net/CurlWebRequests.h"
#include "engine/render/Image.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "services/online/Analytics.h"
#include "services/online/LoadCp.h"
#include "services/online/cpManager.h"
#include "tests/support/LoopbackHttpServer.h"

class OnlineFixture : public ::testing::Test {
protected:
    OnlineFixture() {
        app::registerAllTypes();
        cpManager::appVersion = "1.4";
        engine::net::WebRequestLimits limits;
        limits.connectTimeoutMs = 1000;
        limits.totalTimeoutMs = 1500;
        web = h.runtime().addService(std::make_unique<engine::net::CurlWebRequests>(limits));
        scene = &h.runtime().activate(std::make_unique<engine::Scene>("Online"));
    }
    ~OnlineFixture() override {
        Analytics::setConsentGiven(false);
        cpManager::appVersion.clear();
    }

    /// A manager whose requests go to `server` (its start runs at the next frame).
    cpManager& addManager(bool backend = true, std::vector<std::string> pictures = {"/a.png"}) {
        auto* m = scene->createRoot("CpManager")->addComponent<cpManager>();
        m->isAdBackendCall = backend;
        m->AdsStatusLink = server.url("/status.txt");
        m->bannerAdLink = server.url("/banner.txt");
        m->AdsVersionID = 1.0f;
        m->versionID = 0.5f;
        for (std::size_t i = 0; i < pictures.size(); ++i)
            m->_links.push_back({"App" + std::to_string(i),
                                 server.url("/link" + std::to_string(i) + ".txt"),
                                 server.url(pictures[i]),
                                 {},
                                 {}});
        return *m;
    }

    /// A promotion tile for entry `id`: picture element with a button and a caption child.
    LoadCp& addTile(int id) {
        engine::Node* tile = scene->createRoot("Tile" + std::to_string(id));
        engine::Node* picture = tile->createChild("Picture");
        picture->addComponent<PromotionPicture>();
        picture->addComponent<engine::ui::Button>()->interactable = false;
        picture->createChild("Caption")->setActive(false);
        auto* cp = tile->addComponent<LoadCp>();
        cp->CpID = id;
        cp->YourRawImage = picture->getComponent<PromotionPicture>();
        return *cp;
    }

    /// Runs frames until no request is under way (real time passes between them).
    bool settle(double maxSeconds = 5.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        do {
            h.step();
            if (web->pending() == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    static std::string pngBytes(int width, int height) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 200);
        std::vector<std::uint8_t> png;
        std::string error;
        EXPECT_TRUE(engine::render::encodePng(width, height, rgba.data(), png, error)) << error;
        return {png.begin(), png.end()};
    }

    static bool shown(const LoadCp& tile) {
        engine::Node* picture = tile.YourRawImage->node();
        return picture->activeSelf() && picture->getComponent<engine::ui::Button>()->interactable &&
               picture->child(0)->activeSelf() && tile.YourRawImage->hasPicture();
    }

    tests::LoopbackHttpServer server;
    engine::testing::Harness h;
    engine::net::CurlWebRequests* web = nullptr;
    engine::Scene* scene = nullptr;
};
