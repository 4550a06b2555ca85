/*
 * Fills a promotion tile from its entry in the manager's list and opens that entry's link. onStart
 * shows a held picture or requests one, and separately requests a link the entry still lacks.
 * Answers are stored in the manager's entry, not in the tile, so a tile started later with the
 * same CpID finds them there; display and OpenLink read them back from it.
 */
#include "services/online/LoadCp.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/WebRequests.h"
#include "engine/platform/OpenAddress.h"
#include "engine/platform/PrintableText.h"
#include "engine/ui/Button.h"
#include "services/online/Analytics.h"
#include "services/online/cpManager.h"

namespace {

// Null both when there is no manager and when it has no entry for the id, so callers need one
// check.
cpManager::Links* entryOf(const engine::Runtime& runtime, int id) {
    cpManager* manager = cpManager::instance(runtime);
    return manager ? manager->entry(id) : nullptr;
}

}  // namespace

void LoadCp::onStart() {
    if (!YourRawImage) return;
    // Hidden before anything else, so a missing entry or a failed request leaves no empty tile on
    // screen.
    YourRawImage->node()->setActive(false);
    cpManager::Links* entry = entryOf(*runtime(), CpID);
    if (!entry) {
        // No promotions configured is normal (the default run); a list too short for the tile is not.
        if (const cpManager* manager = cpManager::instance(*runtime()); manager && !manager->_links.empty())
            engine::log::error("Promotion tile {}: CpID {} is not an entry of the promotion list",
                               node()->name(), CpID);
        return;
    }
    if (!entry->CpTexture.empty()) {
        display();
    } else {
        requestPicture();
    }
    if (entry->Link.empty()) requestLink();
}

void LoadCp::display() {
    cpManager::Links* entry = entryOf(*runtime(), CpID);
    if (!YourRawImage || !entry) return;
    YourRawImage->setPicture(entry->CpTexture);
    engine::Node* image = YourRawImage->node();
    image->setActive(true);
    if (auto* button = image->getComponent<engine::ui::Button>()) button->interactable = true;
    if (image->childCount() > 0) image->child(0)->setActive(true);
}

void LoadCp::requestPicture() {
    auto* web = runtime()->service<engine::net::WebRequests>();
    cpManager::Links* entry = entryOf(*runtime(), CpID);
    if (!web || !entry) return;
    // The answer may come after the tile or the manager is gone, so the callback keeps checked
    // references and the id, and looks the entry up again instead of holding a pointer into the
    // list.
    engine::Ref<LoadCp> self(this);
    const engine::Ref<cpManager> manager(cpManager::instance(*runtime()));
    const int id = CpID;
    web->getPicture(entry->ImageUrl, [self, manager, id](const engine::net::WebResponse& r) {
        cpManager::Links* e = manager ? manager->entry(id) : nullptr;
        if (!r.ok || r.picture.empty() || !e) return;
        // Stored before the tile is checked: the picture stays available even if this tile has
        // gone.
        e->CpTexture = r.picture;
        if (self) self->display();
    });
}

void LoadCp::requestLink() {
    auto* web = runtime()->service<engine::net::WebRequests>();
    cpManager::Links* entry = entryOf(*runtime(), CpID);
    if (!web || !entry) return;
    // The tile itself is not captured, because the link only goes into the entry. Until it
    // arrives, Link is empty and a tap opens nothing.
    const engine::Ref<cpManager> manager(cpManager::instance(*runtime()));
    const int id = CpID;
    web->getText(entry->TextUrl, [manager, id](const engine::net::WebResponse& r) {
        cpManager::Links* e = manager ? manager->entry(id) : nullptr;
        if (!r.ok || !e) return;
        engine::log::debug("{}", engine::platform::printableText(r.text));
        e->Link = r.text;
    });
}

void LoadCp::OpenLink() {
    cpManager::Links* entry = entryOf(*runtime(), CpID);
    const std::string link = entry ? entry->Link : std::string();
    engine::log::debug("link is {}", engine::platform::printableText(link));
    if (!link.empty()) engine::platform::openAddress(link);
    Analytics::report(link);
}

void LoadCp::describe(engine::Schema<LoadCp>& s) {
    s.field("CpID", &LoadCp::CpID)
        .field("YourRawImage", &LoadCp::YourRawImage)
        .operation("OpenLink", &LoadCp::OpenLink);
}
