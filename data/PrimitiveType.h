#pragma once
// The simple shapes the stage can make a node of; the touch collider's shape is named by one.
#include "util/EnumInfo.h"

#define PRIMITIVETYPE_VALUES(X) X(Sphere, 0) X(Capsule, 1) X(Cylinder, 2) X(Cube, 3) X(Plane, 4) X(Quad, 5)
ENUM_CLASS(PrimitiveType, PRIMITIVETYPE_VALUES);
ENUM_INFO(PrimitiveType, PRIMITIVETYPE_VALUES)
