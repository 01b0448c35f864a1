#pragma once
// The start-up of the advertisement service on the scene object "AdMobInitializer". Least form:
// the component the global hub finds (G::admobi); the start-up comes with the service.
#include "engine/Component.h"

class AdMobInitializer : public engine::Component {};
