#pragma once
// A field naming a sound file under content/ ("audio/ui/click.wav"); the clip is decoded once and
// shared by every field that names the same file. In content, a file that cannot be read or decoded
// is logged with the place that names it and leaves the field empty; the rest of the scene loads.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/content/CodecJson.h"

namespace engine::audio {

struct ClipRef {
    std::string path;
    std::shared_ptr<const AudioClip> clip;
    explicit operator bool() const { return clip != nullptr; }
    friend bool operator==(const ClipRef& a, const ClipRef& b) { return a.clip == b.clip; }
};

/// Whether `path` may name a sound: relative, non-empty, no "..".
bool isValidClipPath(const std::string& path);

/// Decodes (or returns the cached) clip at `path` under the content root; on failure returns an
/// empty clip and sets `error`.
std::shared_ptr<const AudioClip> loadClip(const std::string& path, std::string& error);

}  // namespace engine::audio

namespace engine {
template <>
struct Codec<audio::ClipRef> {
    static void read(const Json& j, audio::ClipRef& out, ReadContext& ctx);
    static Json write(const audio::ClipRef& v, WriteContext&) {
        return v.path.empty() ? Json(nullptr) : Json(v.path);
    }
};
}  // namespace engine
