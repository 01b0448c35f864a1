#pragma once
// The whole program in the home loop for the scene players no flow requests (the farewell, the
// second birth and the direct matching): request helpers, the cage view read in one go, and the
// coat on a model's three coat nodes.
#include <functional>
#include <memory>
#include <string>

#include "engine/Material.h"
#include "family/AnimalBirthControl.h"
#include "family/AnimalFarewellControl.h"
#include "family/AnimalMatchingControl.h"
#include "tests/family/FamilySceneWorld.h"

class ReadySceneWorld : public FamilySceneWorld {
protected:
    void TearDown() override {
        UIFarewellControl::bleedingtype = UIFarewellControl::HamBleedingType::none;
        AnimalBirthControl::isEntry = false;
        FamilySceneWorld::TearDown();
    }

    static AnimalFarewellControl* Farewell() { return AnimalFarewellControl::V; }
    static AnimalBirthControl* Birth2() { return AnimalBirthControl::V; }
    static AnimalMatchingControl* Matching() { return AnimalMatchingControl::V; }

    template <class Player>
    void Request(Player* p) {
        called = 0;
        p->m_reqcb = [this] { ++called; };
    }
    // Steps until the player is in the state, at most maxFrames.
    template <class Player>
    bool RunToState(Player* p, const std::string& state, int maxFrames = 900) {
        return RunUntil([&] { return p->StateName() == state; }, maxFrames);
    }

    // The cage view put back whole, the UI camera on, scripted motion resumed.
    template <class Player>
    bool StageBack(const Player* p) const {
        const Stage s = Now();
        return s.mainRenders && s.childRenders && s.babyRenders && s.touch && s.rig && s.fade3db && s.toilets &&
               s.uiCam && !p->m_bCmdpaused;
    }

    // The texture on each coat node of the model; true when all three carry `coat`.
    static bool Wears(engine::Node* model, const std::shared_ptr<engine::Texture>& coat) {
        for (const char* n : {"ham_gold_body", "ham_gold_eye_L", "ham_gold_eye_R"}) {
            engine::Node* node = Find(model, n);
            auto* r = node ? node->GetComponent<engine::Renderer>() : nullptr;
            if (!r || !r->material() || r->material()->mainTexture() != coat) return false;
        }
        return true;
    }
};
