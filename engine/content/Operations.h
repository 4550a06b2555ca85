#pragma once
// Runs an operation that content may bind, by name, on a live object: what QA scripts' `call`
// and the debug tools use. "PATH#Type.operation" targets a component, "PATH.operation" a node.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Runtime;

/// Calls the operation; `argument` is JSON text (a bare word is taken as a string). Returns
/// false with `error` set when the target, the operation or the argument is wrong.
bool callOperation(Runtime& runtime, std::string_view target, const std::optional<std::string>& argument,
                   std::string& error);

}  // namespace engine
