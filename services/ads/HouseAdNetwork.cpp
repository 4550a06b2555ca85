/*
 * Plays both ad networks inside the game from lists of creatives. Requests wait out a latency in
 * loads_, a random draw decides whether they fill, and ads are built as UI nodes under this
 * component's node. update() drives it all: it ages the loads, runs the due callbacks, publishes
 * the space banners cover and advances the full-screen ad. Both networks share the single
 * overlay_, so one full-screen ad is up at a time, and finishOverlay() reports its end to the side
 * that opened it.
 */
#include "services/ads/HouseAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

/// Stream salt: the house network's draws never shift the gameplay numbers.
constexpr std::uint64_t kStreamSalt = 0x40a5'e0ad'0000'0001ull;

// The name alone decides the kind, by a case-sensitive prefix: "Rewarded_Android" is rewarded,
// "Interstitial_Android" is not.
bool isRewardedPlacement(const std::string& placementId) {
    return placementId.rfind("Rewarded", 0) == 0;
}

engine::ui::RectTransform* addRect(engine::Node& node, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                   glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    auto* r = node.addComponent<engine::ui::RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->pivot = pivot;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
}

engine::ui::Text* addLabel(engine::Node& parent, const char* name, const std::string& text, float fontSize) {
    engine::Node* n = parent.createChild(name);
    n->addComponent<engine::ui::RectTransform>()->stretch();
    auto* t = n->addComponent<engine::ui::Text>();
    t->text = text;
    t->fontSize = fontSize;
    // The label lies over its parent, so it must let presses through to the button beneath.
    t->raycastTarget = false;
    return t;
}

}  // namespace

/// What a handle and the network share: the handle goes away with its owner's next request,
/// and a load or show still running for it then finds it gone.
struct HouseAdNetwork::Slot {
    // A handle sets the pointer of its own kind and clears it in its destructor, so at most one is
    // set. finishOverlay() tells the kinds apart by it, and a null pointer means there is nobody
    // left to call.
    PrimaryInterstitial* interstitial = nullptr;
    PrimaryRewardedAd* rewarded = nullptr;
    // Holds the result of the latest load until show() spends it. It lives here rather than in the
    // handle so that a late load can still write to it.
    bool loaded = false;
};

/// The full-screen ad on show.
struct HouseAdNetwork::Showing {
    // Chooses the controls and the ending: a countdown with Skip when true, a delayed Close button
    // when false.
    bool rewarded = false;
    std::shared_ptr<Slot> slot;                 ///< primary ads
    SecondaryShowListener* listener = nullptr;  ///< secondary placements
    std::string placementId;
    float elapsed = 0.0f;
    engine::Node* root = nullptr;
    // For a rewarded ad this is the Skip button, which is visible from the start.
    engine::Node* closeButton = nullptr;
    engine::ui::Text* countdown = nullptr;
};

class HouseAdNetwork::Interstitial final : public PrimaryInterstitial {
public:
    explicit Interstitial(HouseAdNetwork& net) : net_(net), slot_(std::make_shared<Slot>()) {
        slot_->interstitial = this;
    }
    ~Interstitial() override { slot_->interstitial = nullptr; }
    void load() override {
        // The load captures the shared slot and not the handle, so it stays valid if the owner
        // drops the handle while the load is pending.
        net_.queueLoad([slot = slot_](bool filled) {
            slot->loaded = filled;
            if (!filled && slot->interstitial && slot->interstitial->onAdFailedToLoad)
                slot->interstitial->onAdFailedToLoad("no fill");
        });
    }
    bool isLoaded() const override { return slot_->loaded; }
    void show() override {
        if (!slot_->loaded) return;
        // Spent before the overlay opens: even if the ad then fails to show, another load() is
        // needed before the next show().
        slot_->loaded = false;
        auto s = std::make_unique<Showing>();
        s->slot = slot_;
        net_.openOverlay(std::move(s));
    }

private:
    HouseAdNetwork& net_;
    std::shared_ptr<Slot> slot_;
};

class HouseAdNetwork::Rewarded final : public PrimaryRewardedAd {
public:
    explicit Rewarded(HouseAdNetwork& net) : net_(net), slot_(std::make_shared<Slot>()) {
        slot_->rewarded = this;
    }
    ~Rewarded() override { slot_->rewarded = nullptr; }
    void load() override {
        net_.queueLoad([slot = slot_](bool filled) {
            slot->loaded = filled;
            if (!filled && slot->rewarded && slot->rewarded->onAdFailedToLoad)
                slot->rewarded->onAdFailedToLoad("no fill");
        });
    }
    bool isLoaded() const override { return slot_->loaded; }
    void show() override {
        if (!slot_->loaded) return;
        slot_->loaded = false;
        auto s = std::make_unique<Showing>();
        s->rewarded = true;
        s->slot = slot_;
        net_.openOverlay(std::move(s));
    }

private:
    HouseAdNetwork& net_;
    std::shared_ptr<Slot> slot_;
};

class HouseAdNetwork::Banner final : public PrimaryBannerView {
public:
    Banner(HouseAdNetwork& net, AdSizes size, AdPosition position)
        : net_(net), size_(size), position_(position) {}
    // Clears the flag that a pending load checks, then takes the strip off the screen if one was
    // placed.
    ~Banner() override {
        *alive_ = false;
        if (node_) node_->destroy();
    }
    void load() override {
        net_.queueLoad([this, alive = alive_](bool filled) {
            // The flag is tested first because the captured this may be gone by now. Testing node_
            // keeps a second load() from placing a second strip while the first is up.
            if (*alive && filled && !node_) node_ = net_.placeBanner(size_, position_);
        });
    }

private:
    HouseAdNetwork& net_;
    AdSizes size_;
    AdPosition position_;
    engine::Ref<engine::Node> node_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class HouseAdNetwork::Native final : public PrimaryNativeAd {
public:
    explicit Native(std::string icon) : icon_(std::move(icon)) {}
    std::string iconTexture() const override { return icon_; }
    void registerIconImageGameObject(engine::Node& node) override {
        // The object is only remembered through a Ref; the icon itself is left for the game to
        // draw.
        iconObject = engine::Ref<engine::Node>(&node);
    }
    engine::Ref<engine::Node> iconObject;

private:
    std::string icon_;
};

// ---- Life cycle --------------------------------------------------------------------------------

HouseAdNetwork::HouseAdNetwork() = default;
// Defaulted here because overlay_ owns a Showing, whose full definition exists only in this source
// file.
HouseAdNetwork::~HouseAdNetwork() = default;

void HouseAdNetwork::onCreate() {
    // Derives a separate generator from the current seed, so the same seed and the same sequence
    // of calls give the same fills, show failures and creatives.
    random_.reseed(engine::Random::currentSeed() ^ kStreamSalt);
}

void HouseAdNetwork::onDestroy() {
    // The insets are global and would outlive this component, leaving the UI and touch controls
    // shifted for banners that are gone.
    engine::ui::Canvas::setSafeAreaInsets({});
    engine::input::TouchControls::setSafeAreaInsets(0.0f, 0.0f);
    // Pending loads are dropped without a callback.
    loads_.clear();
    // An ad cut off by destruction must still give the game back its time and sound.
    if (overlay_) pause_.end();
    overlay_.reset();
}

void HouseAdNetwork::update() {
    // Unscaled time is required: an open ad sets the time scale to 0, which would freeze its own
    // countdown and close delay.
    const float dt = engine::Time::unscaledDeltaTime();
    // Completed loads run after the walk: their callbacks may queue new loads.
    for (auto& load : loads_) {
        load.remaining -= dt;
        if (load.remaining <= 0.0f) {
            // Drawn when the load completes, not when it is requested, so fillRate counts as it
            // stands at this moment.
            const bool filled = drawFill();
            dueCalls_.push_back([done = std::move(load.done), filled] { done(filled); });
        }
    }
    std::erase_if(loads_, [](const PendingLoad& l) { return l.remaining <= 0.0f; });
    // The list is moved out before it is run. A callback that posts another call then adds to a
    // fresh list, which waits for the next update, instead of growing the one being walked.
    auto due = std::move(dueCalls_);
    dueCalls_.clear();
    for (auto& call : due)
        call();
    publishSafeArea();

    if (!overlay_) return;
    overlay_->elapsed += dt;
    if (overlay_->rewarded) {
        if (overlay_->countdown) overlay_->countdown->text = std::to_string(secondsLeft());
        // Reaching the full length is what earns the reward; no press is needed.
        if (overlay_->elapsed >= rewardedSeconds) finishOverlay(true);
    } else if (overlay_->closeButton && overlay_->elapsed >= closeButtonDelay) {
        overlay_->closeButton->setActive(true);
    }
}

bool HouseAdNetwork::drawFill() {
    // The draw is made first in any case, so the random stream advances by one step per load even
    // when a rate of 1 or more fills regardless.
    return random_.value() < fillRate || fillRate >= 1.0f;
}

bool HouseAdNetwork::drawShowFailure() {
    // Unlike drawFill(), a rate of 0 or less, or of 1 or more, settles the result without using up
    // a random number.
    return showFailureRate > 0.0f && (showFailureRate >= 1.0f || random_.value() < showFailureRate);
}

std::string HouseAdNetwork::pick(const std::vector<std::string>& list) {
    // An empty list gives an empty path and draws no number. Overlays and banners then fall back
    // to a plain colour.
    if (list.empty()) return {};
    return list[static_cast<std::size_t>(random_.range(0, static_cast<int>(list.size())))];
}

void HouseAdNetwork::queueLoad(std::function<void(bool filled)> done) {
    // A negative latency counts as 0. Even then the load completes in an update and not inside the
    // caller's load(), so callers can finish their own setup first.
    loads_.push_back({std::max(loadLatency, 0.0f), std::move(done)});
}

// ---- Primary network ---------------------------------------------------------------------------

void HouseAdNetwork::initialize(std::function<void()> onInitialized) {
    // Deferred to an update, so the callback does not run inside the caller's initialize().
    dueCalls_.push_back(std::move(onInitialized));
}

// The ad unit id is ignored here and in the other primary requests: all ids share the same fill
// rate and creative lists.
std::unique_ptr<PrimaryInterstitial> HouseAdNetwork::createInterstitial(const std::string&) {
    return std::make_unique<Interstitial>(*this);
}

std::unique_ptr<PrimaryRewardedAd> HouseAdNetwork::createRewardedAd(const std::string&) {
    return std::make_unique<Rewarded>(*this);
}

std::unique_ptr<PrimaryBannerView> HouseAdNetwork::createBannerView(const std::string&, AdSizes size,
                                                                    AdPosition position) {
    return std::make_unique<Banner>(*this, size, position);
}

void HouseAdNetwork::loadNativeAd(const std::string&,
                                  std::function<void(std::shared_ptr<PrimaryNativeAd>)> onLoaded) {
    queueLoad([this, onLoaded = std::move(onLoaded)](bool filled) {
        // A request without fill ends silently, since this interface has no failure callback for
        // native ads.
        if (filled) onLoaded(std::make_shared<Native>(pick(nativeIcons)));
    });
}

// ---- Secondary network -------------------------------------------------------------------------

void HouseAdNetwork::initialize(const std::string& gameId, bool testMode) {
    // Unlike the primary initialize(), this finishes at once and calls nobody back.
    secondaryInitialized_ = true;
    engine::log::info("House ads: secondary placements for '{}'{}", gameId, testMode ? " (test mode)" : "");
}

void HouseAdNetwork::load(const std::string& placementId, SecondaryLoadListener& listener) {
    // The listener is captured by reference, so it has to outlive the pending load.
    queueLoad([this, placementId, &listener](bool filled) {
        if (filled) {
            // Each placement is listed once at most. show() erases a single entry, so a duplicate
            // would leave the placement loaded after it was shown.
            if (std::find(loadedPlacements_.begin(), loadedPlacements_.end(), placementId) ==
                loadedPlacements_.end())
                loadedPlacements_.push_back(placementId);
            listener.OnSecondaryAdLoaded(placementId);
        } else {
            listener.OnSecondaryAdFailedToLoad(placementId, 1, "no fill");
        }
    });
}

void HouseAdNetwork::show(const std::string& placementId, SecondaryShowListener& listener) {
    auto loaded = std::find(loadedPlacements_.begin(), loadedPlacements_.end(), placementId);
    // The failure draw comes last, so it is made only for a loaded placement with no other ad up.
    // In this branch the placement is not erased: one that was loaded stays loaded and can be
    // tried again.
    if (loaded == loadedPlacements_.end() || overlay_ || drawShowFailure()) {
        listener.OnSecondaryShowFailure(placementId, 2,
                                        loaded == loadedPlacements_.end() ? "not loaded" : "show failed");
        return;
    }
    // Erased before the listener is called, because a callback that changed the list could
    // invalidate this iterator.
    loadedPlacements_.erase(loaded);
    auto s = std::make_unique<Showing>();
    s->rewarded = isRewardedPlacement(placementId);
    // Kept as a raw pointer until the ad ends, so the listener must live at least that long.
    s->listener = &listener;
    s->placementId = placementId;
    listener.OnSecondaryShowStart(placementId);
    openOverlay(std::move(s));
}

void HouseAdNetwork::setMetaData(const std::string& category,
                                 const std::vector<std::pair<std::string, std::string>>& entries) {
    for (const auto& [key, value] : entries) {
        // Entries are stored flat under "category.key": category "gdpr" with key "consent" becomes
        // "gdpr.consent". A repeated key overwrites its old value, a new one is appended.
        const std::string full = category + "." + key;
        auto it =
            std::find_if(metaData_.begin(), metaData_.end(), [&](const auto& e) { return e.first == full; });
        if (it != metaData_.end())
            it->second = value;
        else
            metaData_.emplace_back(full, value);
    }
}

// ---- The full-screen overlay -------------------------------------------------------------------

void HouseAdNetwork::openOverlay(std::unique_ptr<Showing> showing) {
    // Builds the ad's node tree, then makes it the current overlay and pauses the game. The
    // refusal check comes before any node is created, so a refused ad leaves nothing behind and
    // does not touch the pause.
    if (overlay_ || drawShowFailure()) {
        // A primary ad that cannot show closes at once, so its owner asks for a new one.
        engine::log::info("House ads: a full-screen ad failed to show");
        if (showing->slot && showing->slot->interstitial && showing->slot->interstitial->onAdClosed)
            showing->slot->interstitial->onAdClosed();
        if (showing->slot && showing->slot->rewarded && showing->slot->rewarded->onAdClosed)
            showing->slot->rewarded->onAdClosed();
        return;
    }
    engine::Node* root = node()->createChild(showing->rewarded ? "HouseRewardedVideo" : "HouseInterstitial");
    auto* overlayCanvas = root->addComponent<engine::ui::Canvas>();
    overlayCanvas->sortingOrder = overlaySortingOrder;
    // The ad has to cover the whole screen, including the strips that banners reserve.
    overlayCanvas->ignoreSafeArea = true;
    root->addComponent<engine::ui::RectTransform>()->stretch();
    engine::Node* creative = root->createChild("Creative");
    creative->addComponent<engine::ui::RectTransform>()->stretch();
    auto* image = creative->addComponent<engine::ui::RawImage>();
    image->texture = pick(showing->rewarded ? rewardedCreatives : interstitialCreatives);
    if (image->texture.empty()) image->color = {0.08f, 0.09f, 0.12f, 1.0f};

    // Rewarded ads can be left early at the cost of the reward, so their button is there at once.
    // Interstitials get a Close button that starts hidden.
    engine::Node* button = root->createChild(showing->rewarded ? "Skip" : "Close");
    addRect(*button, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {showing->rewarded ? 220.0f : 110.0f, 110});
    button->addComponent<engine::ui::Image>()->color = {0.0f, 0.0f, 0.0f, 0.6f};
    auto* press = button->addComponent<engine::ui::Button>();
    if (showing->rewarded)
        press->onClick.add(this, &HouseAdNetwork::Skip);
    else
        press->onClick.add(this, &HouseAdNetwork::Close);
    addLabel(*button, "Text", showing->rewarded ? "SKIP" : "X", 56.0f);
    if (showing->rewarded) {
        engine::Node* count = root->createChild("Countdown");
        addRect(*count, {0, 1}, {0, 1}, {0, 1}, {40, -40}, {160, 110});
        count->addComponent<engine::ui::Image>()->color = {0.0f, 0.0f, 0.0f, 0.6f};
        showing->countdown = addLabel(*count, "Text", "", 64.0f);
    } else {
        button->setActive(false);  // appears after closeButtonDelay
    }
    engine::Node* tag = root->createChild("AdLabel");
    addRect(*tag, {0, 0}, {0, 0}, {0, 0}, {40, 40}, {120, 60});
    tag->addComponent<engine::ui::Image>()->color = {1.0f, 0.8f, 0.1f, 1.0f};
    addLabel(*tag, "Text", "Ad", 40.0f)->color = {0, 0, 0, 1};

    showing->root = root;
    showing->closeButton = button;
    overlay_ = std::move(showing);
    // Must follow the assignment of overlay_: secondsLeft() reads the current overlay and would
    // return 0 without one. Setting the text here saves the first frame from showing an empty
    // countdown.
    if (overlay_->countdown) overlay_->countdown->text = std::to_string(secondsLeft());
    pause_.begin();
}

bool HouseAdNetwork::closeButtonShown() const {
    // Reads the button's own active flag, which update() sets once closeButtonDelay has passed.
    return overlay_ && overlay_->closeButton && overlay_->closeButton->activeSelf();
}

bool HouseAdNetwork::rewardedShowing() const {
    return overlay_ && overlay_->rewarded;
}

int HouseAdNetwork::secondsLeft() const {
    if (!overlay_ || !overlay_->rewarded) return 0;
    // Rounds up, so the count reaches 0 only when the time is over: with 5 seconds set and 1.2
    // elapsed, the 3.8 left show as 4. The lower bound covers a frame that overshoots the end.
    return std::max(0, static_cast<int>(std::ceil(rewardedSeconds - overlay_->elapsed)));
}

void HouseAdNetwork::Close() {
    // Does nothing before the button has appeared or while a rewarded ad is up, so calling it as
    // an operation cannot cut the delay short. A closed interstitial counts as completed.
    if (overlay_ && !overlay_->rewarded && closeButtonShown()) finishOverlay(true);
}

void HouseAdNetwork::Skip() {
    // The one path that ends an ad as not completed, which withholds the reward.
    if (rewardedShowing()) finishOverlay(false);
}

// Needs an open overlay; the callers check for one.
void HouseAdNetwork::finishOverlay(bool completed) {
    // The overlay is taken out and the pause ended before any callback runs. A callback that opens
    // another ad then finds the place free, and the new pause saves the game's real time scale and
    // volume rather than the silenced ones.
    std::unique_ptr<Showing> done = std::move(overlay_);
    if (done->root) done->root->destroy();
    pause_.end();
    if (done->listener) {
        done->listener->OnSecondaryShowComplete(
            done->placementId, completed ? ShowCompletionState::COMPLETED : ShowCompletionState::SKIPPED);
        return;
    }
    // If the owner has dropped its handle, both pointers in the slot are null and the ad closes
    // without a callback.
    if (!done->slot) return;
    if (PrimaryRewardedAd* rewarded = done->slot->rewarded) {
        // The reward is reported before the closing.
        if (completed && rewarded->onUserEarnedReward) rewarded->onUserEarnedReward();
        // The slot is read again because the reward callback may have destroyed the handle, which
        // makes the local pointer stale.
        if (done->slot->rewarded && done->slot->rewarded->onAdClosed) done->slot->rewarded->onAdClosed();
    } else if (PrimaryInterstitial* interstitial = done->slot->interstitial) {
        if (interstitial->onAdClosed) interstitial->onAdClosed();
    }
}

// ---- Banners -----------------------------------------------------------------------------------

engine::Node* HouseAdNetwork::placeBanner(AdSizes size, AdPosition position) {
    engine::Node* root = node()->createChild("HouseBanner");
    auto* bannerCanvas = root->addComponent<engine::ui::Canvas>();
    // One below the full-screen overlay, so an open ad covers the banners.
    bannerCanvas->sortingOrder = overlaySortingOrder - 1;
    // Banners are what the safe area is computed from; a strip that obeyed it would be pushed away
    // by its own inset.
    bannerCanvas->ignoreSafeArea = true;
    root->addComponent<engine::ui::RectTransform>()->stretch();
    engine::Node* strip = root->createChild("Strip");
    // Bottom centre is the default, and Bottom and Custom both end up with it.
    glm::vec2 anchor{0.5f, 0.0f};
    switch (position) {
        case AdPosition::Top:
            anchor = {0.5f, 1.0f};
            break;
        case AdPosition::TopLeft:
            anchor = {0.0f, 1.0f};
            break;
        case AdPosition::TopRight:
            anchor = {1.0f, 1.0f};
            break;
        case AdPosition::BottomLeft:
            anchor = {0.0f, 0.0f};
            break;
        case AdPosition::BottomRight:
            anchor = {1.0f, 0.0f};
            break;
        case AdPosition::Center:
            anchor = {0.5f, 0.5f};
            break;
        default:
            break;
    }
    engine::ui::RectTransform* rect = nullptr;
    // A smart banner spans the full width, so only the vertical part of the position counts:
    // TopLeft and TopRight give the same strip. Its width of 0 is the extra beyond the two
    // anchors.
    if (size == AdSizes::SmartBanner) {
        rect =
            addRect(*strip, {0.0f, anchor.y}, {1.0f, anchor.y}, {0.5f, anchor.y}, {0, 0}, {0, kBannerHeight});
    } else {
        // Using one point as anchor and pivot with no offset puts the strip flush against its edge
        // or corner, inside the screen.
        rect = addRect(*strip, anchor, anchor, anchor, {0, 0}, {kBannerWidth, kBannerHeight});
    }
    auto* image = strip->addComponent<engine::ui::RawImage>();
    image->texture = pick(bannerCreatives);
    if (image->texture.empty()) image->color = {0.15f, 0.2f, 0.3f, 1.0f};
    engine::Node* tag = strip->createChild("AdLabel");
    addRect(*tag, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {60, 36});
    tag->addComponent<engine::ui::Image>()->color = {1.0f, 0.8f, 0.1f, 1.0f};
    addLabel(*tag, "Text", "Ad", 26.0f)->color = {0, 0, 0, 1};
    banners_.emplace_back(rect);
    return root;
}

// Recomputed from nothing on each update, so the space is given back once a banner is hidden or
// destroyed.
void HouseAdNetwork::publishSafeArea() {
    // Banners in the lower half cover the bottom, the others the top; a centred one covers neither.
    const float h = static_cast<float>(engine::Screen::height());
    engine::ui::SafeAreaInsets insets;
    for (const engine::ui::ScreenQuad& q : bannerRects()) {
        const float low = std::min(q.corners[0].y, q.corners[2].y),
                    high = std::max(q.corners[0].y, q.corners[2].y);
        // A strip counts only if it touches a screen edge, within half a pixel for rounding. On a
        // 1080 pixel high screen a strip from 0 to 100 gives a bottom inset of 100, one from 980
        // to 1080 a top inset of 100, and one from 490 to 590 gives none. Among several strips at
        // one edge the deepest wins.
        if (low <= 0.5f)
            insets.bottom = std::max(insets.bottom, high);
        else if (high >= h - 0.5f)
            insets.top = std::max(insets.top, h - low);
    }
    engine::ui::Canvas::setSafeAreaInsets(insets);
    // The touch controls get the same values, so they move clear of the banners together with the
    // UI. The argument order is bottom, then top.
    engine::input::TouchControls::setSafeAreaInsets(insets.bottom, insets.top);
}

std::vector<engine::ui::ScreenQuad> HouseAdNetwork::bannerRects() {
    // Strips destroyed along with their banner are forgotten here. Inactive ones stay listed but
    // are left out of the result, so they count again when reactivated.
    std::erase_if(banners_, [](const auto& r) { return !r; });
    std::vector<engine::ui::ScreenQuad> out;
    for (const auto& r : banners_)
        if (r->node()->activeInHierarchy()) out.push_back(r->screenQuad());
    return out;
}

// Besides the tuning values and creative lists, the handlers of the two overlay buttons are
// exposed as operations, so they can be invoked by name. Both check the overlay's state
// themselves.
void HouseAdNetwork::describe(engine::Schema<HouseAdNetwork>& s) {
    s.field("fillRate", &HouseAdNetwork::fillRate)
        .field("loadLatency", &HouseAdNetwork::loadLatency)
        .field("showFailureRate", &HouseAdNetwork::showFailureRate)
        .field("closeButtonDelay", &HouseAdNetwork::closeButtonDelay)
        .field("rewardedSeconds", &HouseAdNetwork::rewardedSeconds)
        .field("overlaySortingOrder", &HouseAdNetwork::overlaySortingOrder)
        .field("interstitialCreatives", &HouseAdNetwork::interstitialCreatives)
        .field("rewardedCreatives", &HouseAdNetwork::rewardedCreatives)
        .field("bannerCreatives", &HouseAdNetwork::bannerCreatives)
        .field("nativeIcons", &HouseAdNetwork::nativeIcons)
        .operation("Close", &HouseAdNetwork::Close)
        .operation("Skip", &HouseAdNetwork::Skip);
}
