// Any bytes as a scene file: building it either gives a scene or reports errors; it never throws
// or crashes.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Registration.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

// The process id keeps parallel fuzzing processes from overwriting each other's scene file. The
// directory is created on the first call and reused after that.
std::filesystem::path root() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("ironstride-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "scenes");
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::setLevel(engine::log::Level::Off);
    app::registerAllTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // buildScene reads them; trunc drops the rest of a longer earlier input.
    std::ofstream(root() / "scenes" / "Fuzz.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    engine::ContentLibrary library(root());
    engine::ContentLibrary::setCurrent(&library);
    std::vector<std::string> errors;
    (void)library.buildScene("Fuzz", errors);
    // The library is local, so the global pointer must be cleared before it goes out of scope.
    engine::ContentLibrary::setCurrent(nullptr);
    return 0;
}
