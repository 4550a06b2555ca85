#pragma once
// The run-wide sound manager: button clicks, the refusal sound and the two looping music tracks (switched by
// showing one carrier object and hiding the other). The first one created stays for the whole
// run; later copies that arrive with scene loads destroy themselves.

#include "engine/audio/AudioSource.h"
#include "engine/content/Schema.h"
#include "engine/core/LiveList.h"
#include "engine/core/Node.h"

namespace engine {
class Runtime;
}  // namespace engine

class ZN_SoundManager : public engine::Component {
public:
    /// The runtime's ZN_SoundManager (listed from its creation to its destruction), or nullptr.
    static ZN_SoundManager* instance(const engine::Runtime& runtime);

    engine::audio::ClipRef buttonMainSound;
    /// Played when the game says no: a purchase the balance does not cover.
    engine::audio::ClipRef refusedSound;
    engine::Ref<engine::audio::AudioSource> soundSource;
    engine::Ref<engine::Node> mainMenuSound;
    engine::Ref<engine::Node> gamePlaySound;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    /// UI action: soundSource plays `clip` once.
    void onButtonClickSound(const engine::audio::ClipRef& clip);
    void playMainMenuSound();
    void playGamePlaySound();

    /// The click sound of every shell button: silent without a sound manager in `runtime`.
    static void click(const engine::Runtime& runtime);
    /// The refusal sound: silent without a sound manager in `runtime`.
    static void refused(const engine::Runtime& runtime);

    static void describe(engine::Schema<ZN_SoundManager>& s);

private:
    engine::LiveEntry<ZN_SoundManager> live_;
};
