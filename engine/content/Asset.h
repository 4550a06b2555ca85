#pragma once
// Identity assets (teams, module types, health types...): shared objects loaded once from
// content/assets/ and compared by address. Fields of type `T*` with T deriving from Asset are
// written "asset:<path under assets/>" in content files.

#include <string>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    /// Path under content/assets/ without extension, such as "teams/enemy".
    const std::string& assetName() const { return assetName_; }

private:
    friend class ContentLibrary;
    std::string assetName_;
};

}  // namespace engine
