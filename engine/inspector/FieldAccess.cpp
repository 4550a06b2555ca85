/*
 * Reads and writes an object's fields by looking up its registered type and handing each field's
 * codec a pointer to the concrete object. Reading collects one JSON value per field. Writing saves
 * the old value, runs the codec and its deferred work, and reads the old value back if an error
 * was recorded.
 */
#include "engine/inspector/FieldAccess.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeInfo.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/WriteContext.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine::inspector {

const TypeInfo* reflectedType(const Object& object) {
    return TypeRegistry::instance().typeOf(object);
}

void readFields(Object& object, std::vector<FieldValue>& out) {
    out.clear();
    const TypeInfo* type = reflectedType(object);
    if (!type || !type->fromObject) return;
    // Codecs work on the concrete type's address, which can differ from the Object address, so the
    // type converts it.
    const void* self = type->fromObject(&object);
    WriteContext context(nullptr);
    for (const FieldInfo& f : type->fields)
        out.push_back({&f, f.write(self, context)});
}

bool writeField(Object& object, const std::string& name, const nlohmann::json& value, std::string& error) {
    const TypeInfo* type = reflectedType(object);
    if (!type || !type->fromObject) {
        error = "the object has no registered type";
        return false;
    }
    const FieldInfo* field = type->field(name);
    if (!field) {
        error = type->name + " has no field \"" + name + "\"";
        return false;
    }
    void* self = type->fromObject(&object);
    // A failed read may leave the field half written, so the old value is kept to be read back.
    WriteContext writer(nullptr);
    const nlohmann::json before = field->write(self, writer);
    ReadContext context(ContentLibrary::current(), "inspector");
    // Gives the codec the surroundings of a component: its node and, when that node is in a scene,
    // the scene's roots. Other objects are read without them.
    if (auto* component = dynamic_cast<Component*>(&object)) {
        context.currentNode = component->node();
        if (const Scene* scene = component->node()->scene())
            for (std::size_t i = 0; i < scene->rootCount(); ++i)
                context.sceneRoots.push_back(scene->root(i));
    }
    {
        ReadContext::Step step(context, name);
        field->read(self, value, context);
    }
    // Must run before the failure check, so that errors recorded by deferred work also count.
    context.runDeferred();
    if (!context.failed()) return true;
    error = type->name + "." + name + ": " + context.errors().front();
    ReadContext restore(ContentLibrary::current(), "inspector");
    field->read(self, before, restore);
    restore.runDeferred();
    return false;
}

}  // namespace engine::inspector
