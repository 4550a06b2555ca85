/*
 * Finds, reads and caches the content folder's JSON files and turns them into templates, assets
 * and scenes. Template and asset lookups take the same path: strip an optional folder prefix, look
 * in the cache, check the name, then go through readJson, which parses the file, takes out the
 * generator key and applies overrides. A failed load stays out of the cache, so the next request
 * reads the file again. Scene loads are handed to IncrementalSceneBuild.
 */
#include "engine/content/ContentLibrary.h"

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/content/IncrementalSceneBuild.h"
#include "engine/content/JsonText.h"
#include "engine/content/NodeBuilder.h"
#include "engine/content/Overrides.h"
#include "engine/content/Schema.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Lets both spellings of a name share one cache key: "templates/mechs/enemy" and "mechs/enemy"
// both give "mechs/enemy". A name without the prefix is returned unchanged.
std::string stripPrefix(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) == prefix) name.remove_prefix(prefix.size());
    return std::string(name);
}

}  // namespace

// The ".." test is on the text, not on path parts, so a name such as "a..b" is refused too. The
// empty check comes first because front() on an empty view is undefined.
bool ContentLibrary::safeName(std::string_view name) {
    // Names come from content files and scripts: keep them inside the content folder.
    return !name.empty() && name.find("..") == std::string_view::npos && name.front() != '/' &&
           name.find('\\') == std::string_view::npos;
}

ContentLibrary::ContentLibrary(std::filesystem::path root) : root_(std::move(root)) {}

ContentLibrary::~ContentLibrary() {
    Context::forgetAmbient<ContentLibrary>(this);
}

std::filesystem::path ContentLibrary::defaultRoot() {
    if (const char* env = std::getenv("IRONSTRIDE_CONTENT"); env && *env) return env;
    // The first folder, going up, that holds content/scenes.
    auto searchUp = [](std::filesystem::path p) -> std::filesystem::path {
        // Climbs one parent at a time, so from /a/b/bin a folder /a/content/scenes gives
        // /a/content. The filesystem root ends the loop before it is tested.
        for (; !p.empty() && p != p.root_path(); p = p.parent_path()) {
            if (std::filesystem::is_directory(p / "content" / "scenes")) return p / "content";
        }
        return {};
    };
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        if (auto found = searchUp(exe.parent_path()); !found.empty()) return found;
    }
    if (auto found = searchUp(std::filesystem::current_path(ec)); !found.empty()) return found;
    return "content";
}

ContentLibrary* ContentLibrary::current() {
    return Context::ambient<ContentLibrary>();
}
void ContentLibrary::setCurrent(ContentLibrary* library) {
    Context::setAmbient<ContentLibrary>(library);
}

std::string ContentLibrary::displayName(std::string_view relative) const {
    return "content/" + std::string(relative);
}

bool ContentLibrary::readJson(std::string_view relative, Json& out, std::string& error) const {
    const std::filesystem::path file = root_ / std::string(relative);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = displayName(relative) + ": cannot be read (" +
                (std::filesystem::exists(file) ? "permission" : "no such file") + ")";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string problem;
    if (!parseJsonText(buffer.str(), out, problem)) {
        error = displayName(relative) + " " + problem;
        return false;
    }
    // The generator key goes first, so overrides are applied to a document that no longer holds
    // it. A parse failure has already returned above with out untouched.
    return takeGeneratedBy(relative, out, error) && applyContentOverrides(*this, relative, out);
}

bool ContentLibrary::takeGeneratedBy(std::string_view relative, Json& root, std::string& error) const {
    if (!root.is_object()) return true;
    const auto it = root.find(kGeneratedByKey);
    if (it == root.end()) return true;
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
        error = displayName(relative) + " /" + kGeneratedByKey + ": expected the generator's path, got " +
                describeJson(*it);
        return false;
    }
    root.erase(it);
    return true;
}

const Template* ContentLibrary::findTemplate(std::string_view rawName, std::string& error) {
    std::string name = stripPrefix(rawName, "templates/");
    if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
    if (!safeName(name)) {
        error = "invalid template name \"" + std::string(rawName) + "\"";
        return nullptr;
    }
    const std::string relative = "templates/" + name + ".json";
    auto t = std::make_unique<Template>();
    if (!readJson(relative, t->root, error)) {
        // A missing file gets a message naming the template; for a file that exists, the error
        // from readJson is kept.
        if (!std::filesystem::exists(root_ / relative))
            error = "no template \"" + name + "\" (" + displayName(relative) + ")";
        return nullptr;
    }
    t->name = name;
    t->file = displayName(relative);
    if (!takeParameters(*t, error)) return nullptr;
    // Stored last, so a template with malformed parameters is never cached. The map holds a
    // unique_ptr, so the returned pointer stays valid as later templates are added.
    return templates_.emplace(name, std::move(t)).first->second.get();
}

bool ContentLibrary::takeParameters(Template& t, std::string& error) {
    if (!t.root.is_object() || !t.root.contains("parameters")) return true;
    const Json& parameters = t.root["parameters"];
    if (!parameters.is_object()) {
        error = t.file + " /parameters: expected an object of \"name\": \"override key\", got " +
                describeJson(parameters);
        return false;
    }
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        if (!it.value().is_string() || it.key().find_first_of("#.") != std::string::npos) {
            error = t.file + " /parameters/" + it.key() +
                    ": expected a name without '#' or '.' naming an override key, got " +
                    describeJson(it.value());
            return false;
        }
        t.parameters.emplace(it.key(), it.value().get<std::string>());
    }
    // Erased only after the loop, since parameters refers into this entry. With it gone, code that
    // builds from the root does not meet the key.
    t.root.erase("parameters");
    return true;
}

Asset* ContentLibrary::findAsset(std::string_view rawName, const TypeInfo* expected, std::string& error) {
    const std::string name = stripPrefix(rawName, "assets/");
    Asset* asset = nullptr;
    if (auto it = assets_.find(name); it != assets_.end()) {
        asset = it->second.get();
    } else {
        if (!safeName(name)) {
            error = "invalid asset name \"" + std::string(rawName) + "\"";
            return nullptr;
        }
        const std::string relative = "assets/" + name + ".json";
        Json j;
        if (!readJson(relative, j, error)) {
            if (!std::filesystem::exists(root_ / relative))
                error = "no asset \"" + name + "\" (" + displayName(relative) + ")";
            return nullptr;
        }
        ReadContext ctx(this, displayName(relative));
        const TypeInfo* type = nullptr;
        // The tests short-circuit in this order, so j["type"] is read only once it is known to
        // exist. A registered type that is not an asset is refused as well.
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string() ||
            !(type = TypeRegistry::instance().find(j["type"].get<std::string>())) ||
            type->kind != TypeKind::Asset) {
            error = displayName(relative) + " /type: expected a registered asset type, got " +
                    (j.is_object() && j.contains("type") ? describeJson(j["type"]) : std::string("nothing"));
            return nullptr;
        }
        // Stored before its fields are read, so assets may name each other (two teams hostile to
        // each other); taken out again when it has errors.
        asset = assets_.emplace(name, type->createAsset()).first->second.get();
        asset->assetName_ = name;
        readFields(*type, type->fromAsset(asset), j, ctx, {"type"});
        // Runs before the failure check, so errors from the field pass and from the deferred work
        // both reject the asset. Only the first error reaches the caller.
        ctx.runDeferred();
        if (ctx.failed()) {
            error = ctx.errors().front();
            assets_.erase(name);
            return nullptr;
        }
    }
    if (expected) {
        const TypeInfo* actual = TypeRegistry::instance().typeOfAsset(*asset);
        // Types are compared by identity, so only the exact type matches. Cached assets are
        // checked too, and a mismatch leaves the asset cached.
        if (actual != expected) {
            error = "asset \"" + name + "\" is a " + (actual ? actual->name : "?") + ", expected a " +
                    expected->name;
            return nullptr;
        }
    }
    return asset;
}

std::unique_ptr<Scene> ContentLibrary::buildScene(std::string_view name) {
    IncrementalSceneBuild build(*this, std::string(name));
    return build.take();
}

std::unique_ptr<Scene> ContentLibrary::buildScene(std::string_view name, std::vector<std::string>& errors) {
    IncrementalSceneBuild build(*this, std::string(name));
    return build.take(errors);
}

std::vector<std::string> ContentLibrary::listJson(std::string_view folder) const {
    std::vector<std::string> names;
    const std::filesystem::path dir = root_ / std::string(folder);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return names;
    // A failed increment with an error code turns the iterator into the end iterator, so a walk
    // that breaks off yields the names found up to then.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        // Gives the name the finders accept: mechs/enemy.json under templates becomes
        // "mechs/enemy", with forward slashes and no extension.
        std::string rel = std::filesystem::relative(it->path(), dir).replace_extension().generic_string();
        names.push_back(std::move(rel));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ContentLibrary::sceneNames() const {
    return listJson("scenes");
}
std::vector<std::string> ContentLibrary::templateNames() const {
    return listJson("templates");
}
std::vector<std::string> ContentLibrary::assetNames() const {
    return listJson("assets");
}

// Takes the list of names once; a scene file added later is not registered until this is called
// again. Both callbacks keep this, so the library must outlive their use. The first builds the
// whole scene in one call, the second returns a build to be stepped.
void ContentLibrary::registerScenes(Runtime& runtime) {
    for (const std::string& name : sceneNames()) {
        runtime.registerScene(
            name, [this](std::string_view n) { return buildScene(n); },
            [this](std::string_view n) {
                return std::make_unique<IncrementalSceneBuild>(*this, std::string(n));
            });
    }
}

}  // namespace engine
