#pragma once
// The one-shot rewarded-advertisement player on the scene object "AdMobInitializer". Least form:
// the component the global hub finds (G::admobc); playing comes with the advertisement service.
#include "engine/Component.h"

class AdMobControl : public engine::Component {};
