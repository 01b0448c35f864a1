#pragma once
// The boot scene's component: when made it loads the save, gives a PLAY save without a first
// adoption date and without an ending the adoption date as its first one (and saves), loads the
// message lists in the saved language and calls the analytics hook; just before its first
// update it covers the screen with the default overlay.
#include <stdexcept>

#include "engine/Component.h"

namespace engine {
class Engine;
}

class boot : public engine::Component {
public:
    // The message lists are missing or damaged: the resources cannot serve a run. what() names
    // the list's file; the program ends with the line and code 2, as for a bad resources folder.
    class MessageListError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Before the first scene runs: time scale 1, the engine's own log off.
    static void Init(engine::Engine& e);
    // The first-adoption date repair of a loaded save; true when it changed and saved it.
    static bool RepairFirstHamsterDate();

    void Awake() override;
    void Start() override;
};
