#pragma once
// The argument of a bindable operation: none, or one of bool, int, float, text, vector, an asset,
// an entity, a component or an untyped object.
#include <any>
#include <string>
#include <variant>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace dl {

class Entity;
class Component;
class Asset;

enum class ArgKind { None, Bool, Int, Float, String, Vec3, Asset, Entity, Component, Object };
const char* argKindName(ArgKind k);

using BoundArg = std::variant<std::monostate, bool, int, float, std::string, Vec3, Asset*, Handle<Entity>,
                              Handle<Component>, std::any>;

template <typename T> struct ArgTraits;  // maps a C++ parameter type to its kind (TypeRegistry.h)

}  // namespace dl
