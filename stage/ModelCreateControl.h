#pragma once
// The hamster model builder's machine: on a request (num_of_instance, then m_requestClone) it
// destroys the hamster units and, for a count above zero, loads and builds the adult, child and
// baby models of the hamster being raised with their breed or skin textures, fur, clips and
// materials, publishes them in G through the animal manager, makes the event and partner copies
// and answers through the callback. Stepped by the scene component ModelCreate.
//
//   ModelCreateControl::V->num_of_instance = 1;
//   ModelCreateControl::V->m_requestClone = [this] { m_built = true; };
//
// The loader (ABControl) and the skin fetcher queue their requests, so every load copies its
// results inside its callback; the builder keeps one loader request open at a time.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/HAMSTERTYPE.h"
#include "engine/AnimationClip.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Texture.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/ObjectTemplate.h"
#include "framework/StateManager.h"

class ModelCreateControl : public StateManager {
    HAM_MACHINE(ModelCreateControl)
public:
    using ClipList = std::vector<std::shared_ptr<const engine::AnimationClip>>;

    // The results of one loader request, copied inside its callback.
    struct Loaded {
        bool done = false;
        std::shared_ptr<engine::Object> obj;
        std::shared_ptr<engine::AssetPackage> ab;
        std::optional<std::string> error;
    };

    static inline ModelCreateControl* V = nullptr;
    static constexpr int kSexShape = 13;
    static constexpr int kSkinRepairCoins = 5000;
    static constexpr const char* kKohamSkinError = "{528B9621-45D1-4761-B326-0417E4988C5F}";

    ~ModelCreateControl() override;

    // The host of the machine's routines: the ModelCreate component (else G::mono).
    engine::Component* m_host = nullptr;

    int num_of_instance = 0;
    std::function<void()> m_requestClone;

    std::shared_ptr<engine::ObjectTemplate> m_tmpl, m_tmpl_child, m_tmpl_baby;
    std::shared_ptr<engine::Texture> m_tex, m_koham_tex, m_tex_child, m_tex_baby, m_fur, m_fur_baby;
    ClipList m_clips, m_clips_baby;
    std::string m_mat_node, m_matbaby_node, m_eyeR_mat_node, m_eyeL_mat_node;
    int m_mat_index = 0;
    bool m_bLDone = false;
    bool m_bDone = false;
    bool m_ab_animclipset_done = false;

    // Loads the breed's packaged texture and calls cb with it, or with none after a load error.
    void GetHamsterTypeTexture(HAMSTERTYPE type, std::function<void(std::shared_ptr<engine::Texture>)> cb);

    // The package paths of the animal type being raised; none (with an error line) for another.
    static std::optional<std::string> AdultModelPath();
    static std::optional<std::string> ChildModelPath();
    static std::optional<std::string> BabyModelPath();
    static std::optional<std::string> FurPath();
    static std::optional<std::string> BabyTexturePath();
    static std::string BreedTexturePath(HAMSTERTYPE type);
    static constexpr const char* kBabyFurPath = "ham_gold_texture/ham_gold_baby-fur.tga";

    // Writes one loader request and returns its result, filled in when it answers.
    static std::shared_ptr<Loaded> Load(const std::string& path);

    // Puts the fur set (hi) or the low set on the published models, as SetSpecMat does.
    void SetMaterials(bool hi);

private:
    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAIT_REQUEST(bool bFirst);
    void S_CHECK_NUM(bool bFirst);
    void S_NOT_INSTANCE(bool bFirst);
    void S_DESTROYALL_IF_EXSTS(bool bFirst);
    void S_IS_ZERO_INSTANCE(bool bFirst);
    void S_GETMODEL_FROM_NET(bool bFirst);
    void S_GET_TEXTURE_FROM_NET1(bool bFirst);
    void S_GET_TEXTURE_FROM_NET5(bool bFirst);
    void S_GET_TEXTURE_FROM_NET6(bool bFirst);
    void S_GETANIMS_FROM_NET(bool bFirst);
    void S_GETANIMS_FROM_NET1(bool bFirst);
    void S_INSTANCE_HAM(bool bFirst);
    void S_GETCHILD_FROM_NET2(bool bFirst);
    void S_GET_TEXTURE_FROM_NET7(bool bFirst);
    void S_INSTANCE_HAM2(bool bFirst);
    void S_GETBABY_FROM_NET1(bool bFirst);
    void S_GET_TEXTURE_FROM_NET2(bool bFirst);
    void S_GET_TEXTURE_FROM_NET4(bool bFirst);
    void S_INSTANCE_HAM1(bool bFirst);
    void S_SET_MATINFO(bool bFirst);
    void S_SET_MAIN_ANIMAL(bool bFirst);
    void S_SET_MATERIAL(bool bFirst);
    void S_SET_TEXTURE(bool bFirst);
    void S_SET_ANIMATE_ALWAYS(bool bFirst);
    void S_SET_EVENT_ANIMAL(bool bFirst);
    void S_SET_GENDER(bool bFirst);
    void S_IS_HQ(bool bFirst);
    void S_UPGRADE_TEXTURES(bool bFirst);
    void S_SET_EVENT_ANIMAL2(bool bFirst);
    void S_SET_COLLISION(bool bFirst);
    void S_CALLBACK_DONE(bool bFirst);
    void S_BACKTO_WAIT(bool bFirst);
    void S_END(bool bFirst) {}

    // A load state: starts the load on entry, then goes to next with its result once answered.
    bool Loading(bool bFirst, const std::optional<std::string>& path);
    std::shared_ptr<engine::ObjectTemplate> TemplateOrStandIn(const std::optional<std::string>& path);
    std::shared_ptr<engine::Texture> LoadedTexture() const;
    void RunRoutine(engine::Routine r);

    engine::Routine BreedTextureRoutine();
    engine::Routine BabySkinRoutine();
    engine::Routine ClipSetsRoutine();
    // Fetches a skin through the fetcher; *out gets its texture, or stays none after an error.
    static engine::Routine FetchSkin(int mode, std::string skin, std::shared_ptr<std::shared_ptr<engine::Texture>> out,
                                     std::string errorHead);

    std::shared_ptr<Loaded> m_load;
};
