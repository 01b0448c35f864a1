#pragma once
// A test scene's placeholder for the motion pause control; it has no behaviour of its own.
#include "engine/Component.h"

class Test_MovePause : public engine::Component {};
