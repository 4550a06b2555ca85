// Any bytes as a WAV file: decoding either gives a consistent clip or an error naming the file.

#include <cstdint>
#include <cstdlib>

#include "engine/audio/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::audio::ClipResult r = engine::audio::decodeWav({data, size}, "fuzz.wav");
    if (r && r.clip->samples().size() != r.clip->frameCount() * std::size_t(r.clip->channels())) std::abort();
    if (!r && r.error.rfind("fuzz.wav: ", 0) != 0) std::abort();
    return 0;
}
