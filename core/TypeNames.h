// TypeNames: the names the log lines use for a class: the full (namespaced) name and the short one.
// Depends on the engine's reflection helpers.
#pragma once

#include <string>
#include <typeinfo>

namespace drapa {

// "drapa::LevelController"
std::string FullTypeName(const std::type_info& type);
// "LevelController"
std::string ShortTypeName(const std::type_info& type);

}  // namespace drapa
