#pragma once
// A field that names a template: "template:projectiles/bullet" in content files. Kept apart
// from Template so that components holding one do not see how templates are stored.

#include <string>

namespace engine {

struct Template;

struct TemplateRef {
    const Template* tmpl = nullptr;
    explicit operator bool() const { return tmpl != nullptr; }
    /// The template's name, or an empty string for none.
    const std::string& name() const;
    friend bool operator==(const TemplateRef& a, const TemplateRef& b) { return a.tmpl == b.tmpl; }
};

}  // namespace engine
