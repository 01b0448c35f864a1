#pragma once
// An empty scene component kept by the scene data.
#include "engine/Component.h"

class Capture : public engine::Cloneable<Capture> {};
