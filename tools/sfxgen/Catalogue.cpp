/*
 * Pairs each output path with the function that synthesises it and turns the entries into WAV
 * files on disk. writeAll walks the table in order; for each entry renderWav runs the maker,
 * quantises the samples and encodes them, and the bytes then go out in one write. The first
 * failure ends the run and leaves the files already written in place.
 */
#include "tools/sfxgen/Catalogue.h"

#include <fstream>

#include "engine/audio/WavFile.h"
#include "tools/sfxgen/Dsp.h"
#include "tools/sfxgen/Music.h"
#include "tools/sfxgen/SoundEffects.h"

namespace tools::sfxgen {

const std::vector<GeneratedSound>& catalogue() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The flag only describes a sound; its maker has to produce the seamless loop.
    static const std::vector<GeneratedSound> sounds = {
        {"ui/click.wav", false, uiClick},
        {"music/menu_loop.wav", true, menuLoop},
        {"music/gameplay_loop.wav", true, gameplayLoop},
        {"sfx/gun_shot.wav", false, gunShot},
        {"sfx/explosion.wav", false, explosion},
        {"sfx/beam_loop.wav", true, beamLoop},
        {"sfx/siren_loop.wav", true, sirenLoop},
        {"sfx/car_horn.wav", false, carHorn},
        {"sfx/rotor_loop.wav", true, rotorLoop},
        {"sfx/missile_launch.wav", false, missileLaunch},
        {"sfx/footstep.wav", false, footstep},
        {"sfx/jetpack_loop.wav", true, jetpackLoop},
        {"sfx/torso_servo_loop.wav", true, torsoServoLoop},
        {"sfx/lock_beep.wav", false, lockBeep},
        {"sfx/hit.wav", false, hit},
        {"sfx/machine_gun.wav", false, machineGunShot},
        {"sfx/rifle_shot.wav", false, rifleShot},
        {"sfx/laser_start.wav", false, laserStart},
        {"sfx/hit_marker.wav", false, hitMarker},
        {"sfx/kill_confirm.wav", false, killConfirm},
    };
    return sounds;
}

std::vector<std::uint8_t> renderWav(const GeneratedSound& sound) {
    const auto clip =
        engine::audio::AudioClip::fromSamples(sound.path, 1, kSampleRate, quantize(sound.make()));
    return engine::audio::encodeWav(*clip);
}

bool writeAll(const std::filesystem::path& outDir, std::string& error) {
    for (const GeneratedSound& sound : catalogue()) {
        const std::filesystem::path path = outDir / sound.path;
        std::error_code ec;
        // A folder that already exists is not an error here.
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            error = path.parent_path().string() + ": cannot create (" + ec.message() + ")";
            return false;
        }
        const std::vector<std::uint8_t> bytes = renderWav(sound);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes can fail as late as this flush, for instance on a full disk. A failed
        // open is caught here too, since the stream stays in its failed state.
        if (!out.flush()) {
            error = path.string() + ": cannot write";
            return false;
        }
    }
    return true;
}

}  // namespace tools::sfxgen
