/*
 * Falls back to the dynamic type's implementation-defined name as text.
 */
#include "engine/Object.h"

#include <typeinfo>

namespace engine {

Object::~Object() = default;

std::string Object::ToString() const { return typeid(*this).name(); }

} // namespace engine
