// sfxgen: writes the game's generated sounds as 16-bit mono WAVs.
//
//   sfxgen --out DIR     writes every sound under DIR (content/audio is where they are committed)
//   sfxgen --list        prints the sound paths

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/sfxgen/Catalogue.h"

int main(int argc, char** argv) {
    using namespace tools::sfxgen;
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const GeneratedSound& sound : catalogue())
            std::printf("%s%s\n", sound.path, sound.loop ? " (loop)" : "");
        return 0;
    }
    if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
        std::fprintf(stderr, "usage: sfxgen --out DIR | --list\n");
        return 2;
    }
    std::string error;
    if (!writeAll(argv[2], error)) {
        std::fprintf(stderr, "sfxgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("sfxgen: wrote %zu sounds under %s\n", catalogue().size(), argv[2]);
    return 0;
}
