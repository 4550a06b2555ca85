#include "services/online/cpManager.h"

#include "engine/core/Runtime.h"

void cpManager::Links::describe(engine::Schema<Links>& s) {
    s.field("name", &Links::name).field("TextUrl", &Links::TextUrl).field("ImageUrl", &Links::ImageUrl);
}

void cpManager::onCreate() {
    if (instance) {
        duplicate_ = true;
        node()->destroy();
        return;
    }
    instance = this;
    runtime()->keepAcrossLoads(*node());
}

void cpManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void cpManager::describe(engine::Schema<cpManager>& s) {
    s.field("_links", &cpManager::_links)
        .field("isAdBackendCall", &cpManager::isAdBackendCall)
        .field("AdsStatusLink", &cpManager::AdsStatusLink)
        .field("bannerAdLink", &cpManager::bannerAdLink)
        .field("AdsVersionID", &cpManager::AdsVersionID)
        .field("versionID", &cpManager::versionID);
}
