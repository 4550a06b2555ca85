#pragma once
// The game's content folder: scenes, templates and identity assets as JSON files. Templates and
// assets are read once and cached; assets live as long as the library. Errors name the file
// and the JSON path, and a scene with an error never half-loads.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/ReadContext.h"
#include "engine/content/Template.h"
#include "engine/content/TypeInfo.h"

namespace engine {

class Runtime;
class Scene;

class ContentLibrary {
public:
    explicit ContentLibrary(std::filesystem::path root);
    ~ContentLibrary();

    /// $IRONSTRIDE_CONTENT, else the first "content" folder found beside the executable or above
    /// the working directory.
    static std::filesystem::path defaultRoot();
    /// The library game code loads through (set by the app and the test harness).
    static ContentLibrary* current();
    static void setCurrent(ContentLibrary* library);

    const std::filesystem::path& root() const { return root_; }
    /// How a file is named in messages: "content/scenes/ZN_Gameplay.json".
    std::string displayName(std::string_view relative) const;

    /// A content name that stays inside the content folder (no "..", no leading '/', no '\\').
    static bool safeName(std::string_view name);

    /// Top-level key of a generated file naming the tool that writes it; the only key a file
    /// may carry beyond what its reader takes.
    static constexpr const char* kGeneratedByKey = "generatedBy";

    /// Parses a file under the root. On failure returns false and sets `error`. A top-level
    /// `generatedBy` (a non-empty string) is checked and removed, so readers never see it.
    bool readJson(std::string_view relative, Json& out, std::string& error) const;

    /// Template by name ("mechs/enemy" or "templates/mechs/enemy"); nullptr with `error` set.
    const Template* findTemplate(std::string_view name, std::string& error);
    /// Identity asset by name ("teams/enemy"), checked against `expected` when given.
    Asset* findAsset(std::string_view name, const TypeInfo* expected, std::string& error);

    /// Builds content/scenes/<name>.json (not yet live); nullptr after logging its errors.
    std::unique_ptr<Scene> buildScene(std::string_view name);
    /// Same, returning the errors instead of logging them.
    std::unique_ptr<Scene> buildScene(std::string_view name, std::vector<std::string>& errors);
    /// Scene names found under scenes/.
    std::vector<std::string> sceneNames() const;
    /// Template names found under templates/.
    std::vector<std::string> templateNames() const;
    /// Asset names found under assets/.
    std::vector<std::string> assetNames() const;
    /// Registers every scene file with the runtime, by file name; background loads build them
    /// piece by piece.
    void registerScenes(Runtime& runtime);

private:
    std::vector<std::string> listJson(std::string_view folder) const;
    bool takeGeneratedBy(std::string_view relative, Json& root, std::string& error) const;
    /// Moves a template root's "parameters" into the template; false with `error` when malformed.
    static bool takeParameters(Template& t, std::string& error);

    std::filesystem::path root_;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;
    std::set<std::string, std::less<>> expandingTemplates_;
    friend class NodeBuilder;
};

}  // namespace engine
