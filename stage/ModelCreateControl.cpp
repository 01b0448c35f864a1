/*
 * Builds the hamster models on request: an adult, a child and a baby. A caller sets
 * num_of_instance and then m_requestClone; the machine tears down the old units, loads models,
 * textures and clips one after another, instances the units, dresses them and answers through the
 * callback. Single files load through Loading, longer jobs through routines that raise a flag for
 * the waiting state. Results pass between states in members, so the order of states matters. If
 * the unit count already fits, loading is skipped and the present units are dressed again.
 */
#include "stage/ModelCreateControl.h"

#include "data/AnimalType.h"
#include "data/HAMSTERTYPE_DATA.h"
#include "data/HamsterTypeUtil.h"
#include "data/SettingIni.h"
#include "data/Sex.h"
#include "data/SkinUtil.h"
#include "debug/DebugPrimary.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "model/G.h"
#include "model/GraphicQuality.h"
#include "model/KohamForm.h"
#include "model/PP.h"
#include "stage/ABControl.h"
#include "stage/AnimalManager.h"
#include "stage/AnimalUnit.h"
#include "stage/LateTextureControl.h"
#include "stage/RemoteSkin.h"
#include "stage/RemoteSkinSaveControl.h"
#include "util/HierarchyUtility.h"
#include "util/IntUtil.h"
#include "util/RandomUtil.h"

namespace {

constexpr const char* kFurTex = "_FurTex";
constexpr const char* kEyeMaterial = "ham_gold_material/ham_gold_eye";

void LogError(const std::string& m) { engine::Engine::Current().log().Error(m); }

bool Golden() { return G::pp()->animal_type() == AnimalType::HAMSTER; }
bool Djungarian() { return G::pp()->animal_type() == AnimalType::JUNGARIAN; }

// The path of the animal type being raised, or the error line and none.
std::optional<std::string> ByType(const char* golden, const char* djungarian, const char* error) {
    if (Golden()) return std::string(golden);
    if (Djungarian()) return std::string(djungarian);
    LogError(error);
    return std::nullopt;
}

// Replaces slot index of the renderer on node name below o by a copy of the packed material,
// which keeps the slot's texture (and takes the fur, when given).
void ReplaceMaterial(engine::Node* o, const std::string& name, int index, const std::string& material,
                     const std::shared_ptr<engine::Texture>& fur, bool withFur) {
    if (!o) return;
    engine::Node* n = HierarchyUtility::FindGameObject(o, name);
    auto* r = n ? n->GetComponent<engine::Renderer>() : nullptr;
    const auto packed = engine::Material::Find(material);
    if (!r || !packed) return;
    engine::MaterialList list = r->sharedMaterials();
    // A slot the renderer does not have leaves its materials as they were.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    // A copy, because the textures set below would otherwise change the packed material for
    // everything else that uses it.
    auto m = std::make_shared<engine::Material>(*packed);
    // The new material takes over the skin of the one it replaces, so a switch of quality does not
    // lose the texture the model is wearing.
    if (list[static_cast<size_t>(index)]) m->SetMainTexture(list[static_cast<size_t>(index)]->mainTexture());
    if (withFur && fur) m->SetTexture(kFurTex, fur);
    list[static_cast<size_t>(index)] = m;
    r->SetSharedMaterials(list);
}

// Goes over the materials of all renderers below the node. A null texture is skipped, so after a
// failed load the model keeps what it already has.
void SetTextures(engine::Node* o, const std::shared_ptr<engine::Texture>& main,
                 const std::shared_ptr<engine::Texture>& fur) {
    if (!o) return;
    for (auto* r : o->GetComponentsInChildren<engine::Renderer>(true))
        for (const auto& m : r->materials()) {
            if (!m) continue;
            if (main) m->SetMainTexture(main);
            if (fur) m->SetTexture(kFurTex, fur);
        }
}

void AnimateAlways(engine::Node* o) {
    if (!o) return;
    for (auto* a : o->GetComponentsInChildren<engine::Animation>(true)) a->alwaysAnimate = true;
}

// No weight means the shape is left as the model has it, which is different from a weight of 0.
void SetSexShape(engine::Node* o, std::optional<float> weight) {
    if (!o || !weight) return;
    engine::Node* body = HierarchyUtility::FindGameObject(o, AnimalManager::kBodyNode);
    if (auto* r = body ? body->GetComponent<engine::SkinnedMeshRenderer>() : nullptr)
        r->SetBlendShapeWeight(ModelCreateControl::kSexShape, *weight);
}

void AddSphereColliders(engine::Node* o) {
    if (!o) return;
    for (const char* joint : {"joint_Hips", "joint_Head"}) {
        engine::Node* n = HierarchyUtility::FindGameObject(o, joint);
        // The same units can come through here again when a request finds the right number
        // present, so a joint that already has a collider gets no second one.
        if (n && !n->GetComponent<engine::Collider>()) n->AddComponent<engine::SphereCollider>();
    }
}

}  // namespace

ModelCreateControl::~ModelCreateControl() {
    if (V == this) V = nullptr;
}

// ---- package paths ----

std::optional<std::string> ModelCreateControl::AdultModelPath() {
    return ByType("ham_gold_model/ham_gold_a.fbx", "jan/model/ham_jungarian.fbx",
                  "{1D094F71-C4A9-4A32-BEC1-165CA67B915E}");
}
// The Djungarian child uses the adult's model file; what sets it apart is the 0.5 that
// S_INSTANCE_HAM2 passes where the adult gets 1.0.
std::optional<std::string> ModelCreateControl::ChildModelPath() {
    return ByType("ham_gold_model/ham_gold_child.fbx", "jan/model/ham_jungarian.fbx",
                  "{52B741A2-E6E7-482D-A99F-8F96D62F0D33}");
}
std::optional<std::string> ModelCreateControl::BabyModelPath() {
    return ByType("ham_gold_model/ham_gold_baby.fbx", "jan/model/ham_jungarian_baby.fbx",
                  "{6498B0EA-FB6F-4DCE-9287-136CF1A79D89}");
}
std::optional<std::string> ModelCreateControl::FurPath() {
    return ByType("ham_gold_texture/ham_gold-fur.tga", "jan/texture/ham_jangarian-fur.tga",
                  "{FF1871A3-00A9-47A0-B800-66E8C4719817}");
}
std::optional<std::string> ModelCreateControl::BabyTexturePath() {
    return ByType("ham_gold_texture/ham_gold-baby.png", "jan/texture/ham_jungarian-baby.png",
                  "{71923186-6807-483C-BE23-F36894ED0B25}");
}
// The type is used directly as an index into the file names, so it has to be one that has an
// entry; BreedTextureRoutine replaces NONE before calling.
std::string ModelCreateControl::BreedTexturePath(HAMSTERTYPE type) {
    const std::string folder = Golden() ? "ham_gold_texture/" : "jan/texture/";
    return folder + HAMSTERTYPE_DATA::FILENAMES[static_cast<size_t>(type)] + ".png";
}

// ---- loads ----

std::shared_ptr<ModelCreateControl::Loaded> ModelCreateControl::Load(const std::string& path) {
    auto r = std::make_shared<Loaded>();
    ABControl* ab = ABControl::V;
    if (!ab) {
        r->error = "no package loader";
        r->done = true;
        return r;
    }
    // Path and mode have to be in place before the callback is set, as they describe the request
    // it belongs to.
    ab->m_filepath = path;
    ab->m_bRemote = false;
    ab->set_m_reqcb([r] {
        const ABControl* a = ABControl::V;
        if (a) {
            r->error = a->m_error;
            r->obj = a->m_retobj;
            r->ab = a->m_retab;
        } else {
            r->error = "no package loader";
        }
        r->done = true;
    });
    return r;
}

// Returns true while the state must keep waiting. The path is read on the first call only, so
// later calls may pass none. A missing path counts as a load that has already failed, which lets
// the machine move on instead of waiting for an answer that never comes.
bool ModelCreateControl::Loading(bool bFirst, const std::optional<std::string>& path) {
    if (bFirst) {
        m_bLDone = false;
        if (path) {
            m_load = Load(*path);
        } else {
            m_load = std::make_shared<Loaded>();
            m_load->error = "no path";
            m_load->done = true;
        }
    }
    if (!m_load->done) return true;
    m_bLDone = true;
    return false;
}

// Null when the load failed or brought something other than a texture; the users of the result
// treat null as no change or fall back to another texture.
std::shared_ptr<engine::Texture> ModelCreateControl::LoadedTexture() const {
    if (!m_load || m_load->error) return nullptr;
    return std::dynamic_pointer_cast<engine::Texture>(m_load->obj);
}

// Never returns null, which is why the instancing states can dereference their templates without a
// test. An object of the wrong kind is handled like a failed load.
std::shared_ptr<engine::ObjectTemplate> ModelCreateControl::TemplateOrStandIn(const std::optional<std::string>& path) {
    auto t = m_load && !m_load->error ? std::dynamic_pointer_cast<engine::ObjectTemplate>(m_load->obj) : nullptr;
    if (t) return t;
    // The callers expect three units: an empty node stands in for a model that did not load.
    LogError("The hamster model did not load: " + path.value_or("(no path)"));
    return std::make_shared<engine::ObjectTemplate>(path.value_or("missing_model"), engine::ModelData{});
}

void ModelCreateControl::GetHamsterTypeTexture(HAMSTERTYPE type,
                                               std::function<void(std::shared_ptr<engine::Texture>)> cb) {
    auto r = Load(BreedTexturePath(type));
    // The record and callback go in as parameters, not captures: parameters are copied into the
    // coroutine's frame, while captures would die with the temporary lambda at its first
    // suspension.
    RunRoutine([](std::shared_ptr<Loaded> r, std::function<void(std::shared_ptr<engine::Texture>)> cb) -> engine::Routine {
        while (!r->done) co_await engine::NextFrame{};
        // The callback is called on failure too, with null.
        cb(r->error ? nullptr : std::dynamic_pointer_cast<engine::Texture>(r->obj));
    }(r, std::move(cb)));
}

void ModelCreateControl::RunRoutine(engine::Routine r) {
    // On the builder's own component, so the routines end with it and never outlive the machine.
    engine::Component* host = m_host ? m_host : G::mono.get();
    if (host) host->StartRoutine(std::move(r));
}

// Strings and pointers are taken by value because the routine is suspended while the caller's
// originals may go away. On failure the error is logged and out is left untouched, so a caller
// that starts with an empty out reads null.
engine::Routine ModelCreateControl::FetchSkin(int mode, std::string skin,
                                              std::shared_ptr<std::shared_ptr<engine::Texture>> out,
                                              std::string errorHead) {
    RemoteSkinSaveControl* f = RemoteSkinSaveControl::V;
    if (!f) {
        LogError(errorHead + "no skin fetcher");
        co_return;
    }
    auto done = std::make_shared<bool>(false);
    f->m_reqmode = static_cast<RemoteSkinSaveControl::REQMODE>(mode);
    f->m_skin = skin;
    // Captures shared values and not the machine, so an answer that comes after the machine is
    // gone still has somewhere to write.
    f->m_reqcb = [done, out, errorHead] {
        const RemoteSkinSaveControl* s = RemoteSkinSaveControl::V;
        if (s && s->m_err.empty())
            *out = s->m_tex;
        else
            LogError(errorHead + (s ? s->m_err : std::string("no skin fetcher")));
        *done = true;
    };
    while (!*done) co_await engine::NextFrame{};
}

// ---- the three routines ----

engine::Routine ModelCreateControl::BreedTextureRoutine() {
    // Settles which texture the adult wears, in m_tex. A saved breed and skin that fail the check
    // are first replaced by the default breed of the current animal type, with coins added in
    // compensation. After that a listed skin comes from the skin fetcher, and anything else is the
    // breed's packed texture.
    PP* pp = G::pp();
    HAMSTERTYPE type = pp->ham_type();
    std::string skin = pp->ham_skin();
    HAMSTERTYPE fixedType = type;
    std::string fixedSkin = skin;
    G::error_hamtype_skin1 = G::makesure_hamtype_skin(type, skin, fixedType, fixedSkin);
    if (G::error_hamtype_skin1) {
        pp->set_coin(IntUtil::AddSaturated(pp->coin(), kSkinRepairCoins));
        pp->set_ham_type(Golden() ? HAMSTERTYPE::GOLDEN : HAMSTERTYPE::DJAN_NORMAL);
        pp->set_ham_skin("");
        // The local values follow the repaired save, so the choice below does not use the rejected
        // pair.
        type = pp->ham_type();
        skin = "";
    }
    // Emptied first, so that a failed load ends in null and not in the texture of the previous
    // build.
    m_tex.reset();
    if (type == HAMSTERTYPE::NONE && RemoteSkin::GetSkinPath(skin)) {
        auto out = std::make_shared<std::shared_ptr<engine::Texture>>();
        co_await FetchSkin(static_cast<int>(RemoteSkinSaveControl::REQMODE::get_oyaham_skin), skin, out, "");
        m_tex = *out;
    } else {
        // NONE stands for a skin chosen by name. When that name is not listed, MINK is used for
        // this load only; the saved breed stays NONE.
        if (type == HAMSTERTYPE::NONE) type = HAMSTERTYPE::MINK;
        auto r = Load(BreedTexturePath(type));
        while (!r->done) co_await engine::NextFrame{};
        m_tex = r->error ? nullptr : std::dynamic_pointer_cast<engine::Texture>(r->obj);
    }
    // Set last and on both paths, because S_GET_TEXTURE_FROM_NET5 goes on as soon as it sees the
    // flag.
    m_bLDone = true;
}

// Fetches the young hamster's own skin into m_koham_tex. If the young one is in a child form and
// its skin belongs to the other animal type, a random skin from the available list is saved in its
// place before anything is fetched; with an empty list the saved skin stays.
engine::Routine ModelCreateControl::BabySkinRoutine() {
    PP* pp = G::pp();
    const KohamForm form = pp->cur_koham_form();
    if ((form == KohamForm::child || form == KohamForm::doping_child) && !pp->cur_koham_skin().empty() &&
        HamsterTypeUtil::GetAnimalType(HAMSTERTYPE::NONE, pp->cur_koham_skin()) != pp->animal_type()) {
        const auto skins = SkinUtil::GetAllKouhaiSkins();
        if (!skins.empty()) pp->set_cur_koham_skin(RandomUtil::Get(skins));
    }
    // Stays null when nothing is listed or the fetch fails; S_GET_TEXTURE_FROM_NET7 then gives the
    // child the adult's texture.
    m_koham_tex.reset();
    const std::string breedFile = HAMSTERTYPE_DATA::FILENAMES[static_cast<size_t>(pp->ham_type())];
    const bool listed = RemoteSkin::GetSkinPath(pp->cur_koham_skin()) || RemoteSkin::GetSkinPath(pp->latest_koham_skin()) ||
                        RemoteSkin::GetSkinPath("hd_" + breedFile);
    if (listed) {
        auto out = std::make_shared<std::shared_ptr<engine::Texture>>();
        co_await FetchSkin(static_cast<int>(RemoteSkinSaveControl::REQMODE::get_koham_skin), pp->cur_koham_skin(), out,
                           std::string(kKohamSkinError) + " ");
        m_koham_tex = *out;
    }
    m_bLDone = true;
}

// Gathers the animation clips of numbered packages. With counts of 2 and 1 it loads set0 and set1
// into m_clips and set_baby0 into m_clips_baby, each load waiting for the one before. The child
// has no list of its own: S_INSTANCE_HAM2 hands it m_clips.
engine::Routine ModelCreateControl::ClipSetsRoutine() {
    m_clips.clear();
    m_clips_baby.clear();
    const int n = SettingIni::assetbundle_get_numof_animclips_set();
    const int m = SettingIni::assetbundle_get_numof_animclips_set_child();
    struct Sets {
        const char* head;
        int count;
        ClipList* into;
    };
    for (const Sets& s : {Sets{"ham_gold_animclips_set/set", n, &m_clips},
                          Sets{"ham_gold_animclips_set/set_baby", m, &m_clips_baby}}) {
        for (int i = 0; i < s.count; ++i) {
            auto r = Load(s.head + std::to_string(i));
            while (!r->done) co_await engine::NextFrame{};
            // A failed load leaves the loader's earlier package in m_retab: only a good one counts.
            if (r->error || !r->ab) continue;
            // A package may hold other assets as well; those that are not animation clips fail the
            // cast and are passed over.
            for (const auto& a : r->ab->LoadAllAssets())
                if (auto clip = std::dynamic_pointer_cast<const engine::AnimationClip>(a)) s.into->push_back(clip);
        }
    }
    m_ab_animclipset_done = true;
}

// ---- materials ----

void ModelCreateControl::SetMaterials(bool hi) {
    struct Row {
        engine::Node* o;
        const std::string& node;
        const char* fur;
        const char* low;  // none: keeps its material in the low set
        const std::shared_ptr<engine::Texture>& furTex;
    };
    // The node names are filled in by S_SET_MATINFO; until a build has got that far, these
    // defaults stand in. The rows keep references to both strings, so they must live as long as
    // the table.
    const std::string body = m_mat_node.empty() ? std::string("ham_gold_body") : m_mat_node;
    const std::string babyBody = m_matbaby_node.empty() ? std::string("ham_gold_baby_body") : m_matbaby_node;
    const Row rows[] = {
        {G::main_animal.get(), body, "ham_gold_material/ham_gold_fur", "ham_gold_material/ham_gold_lowtex", m_fur},
        {G::event_animal.get(), body, "ham_gold_material/ham_gold_fur", "ham_gold_material/ham_gold_lowtex", m_fur},
        {G::child_animal.get(), body, "ham_gold_material/ham_gold_fur_child", "ham_gold_material/ham_gold_lowtex_child", m_fur},
        {G::child_event_animal.get(), body, "ham_gold_material/ham_gold_fur_child",
         "ham_gold_material/ham_gold_lowtex_child", m_fur},
        {G::baby_animal.get(), babyBody, "ham_gold_material/ham_gold_fur_baby", "ham_gold_material/ham_gold_lowtex_baby",
         m_fur_baby},
        {G::spouse_animal.get(), body, "ham_gold_material/ham_gold_fur", nullptr, m_fur},
    };
    for (const Row& r : rows) {
        if (hi)
            ReplaceMaterial(r.o, r.node, m_mat_index, r.fur, r.furTex, true);
        else if (r.low)
            ReplaceMaterial(r.o, r.node, m_mat_index, r.low, nullptr, false);
    }
}

// ---- the machine ----

void ModelCreateControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

// Drops any callback set before this state. Kick tests V, which is published here, so its requests
// cannot arrive too early.
void ModelCreateControl::S_INIT(bool) {
    V = this;
    m_requestClone = nullptr;
    GoNextFrame(ST(S_WAIT_REQUEST));
}

// The callback doubles as the request flag: it stays set until S_CALLBACK_DONE, and
// num_of_instance is read a frame later, so the number has to be set along with it.
void ModelCreateControl::S_WAIT_REQUEST(bool) {
    if (!m_requestClone) return;
    GoNextFrame(ST(S_CHECK_NUM));
}

// Decides between reuse and rebuild by count alone. Asking for 3 with 3 present keeps them; asking
// for 1 with 3 present tears them down, and the build that follows makes adult, child and baby
// again, since a positive number does not limit how many are made.
void ModelCreateControl::S_CHECK_NUM(bool) {
    const int count = AnimalManager::V ? AnimalManager::V->GetUnitCount() : 0;
    GoNextFrame(num_of_instance == count ? ST(S_NOT_INSTANCE) : ST(S_DESTROYALL_IF_EXSTS));
}

// The count matches: with 0 there is nothing to do, otherwise the units are dressed again with the
// textures still held from the last build.
void ModelCreateControl::S_NOT_INSTANCE(bool) {
    GoNextFrame(num_of_instance == 0 ? ST(S_CALLBACK_DONE) : ST(S_SET_MAIN_ANIMAL));
}

void ModelCreateControl::S_DESTROYALL_IF_EXSTS(bool bFirst) {
    if (bFirst) {
        // Cleared before the manager is asked, since it may answer within the call; the state then
        // polls the flag each frame.
        m_bDone = false;
        for (engine::Ref<engine::Node>* f : {&G::event_animal, &G::child_animal, &G::child_event_animal,
                                             &G::baby_animal, &G::baby_event_animal, &G::spouse_animal}) {
            // The reference is emptied along with the node, because the dressing states and
            // SetMaterials take a null reference to mean that the animal is absent.
            if (*f) engine::Node::Destroy(f->get());
            *f = nullptr;
        }
        G::main_animal = nullptr;
        if (AnimalManager::V)
            AnimalManager::V->DestroyAllUnits([this] { m_bDone = true; });
        else
            m_bDone = true;
    }
    if (!m_bDone) return;
    GoNextFrame(ST(S_IS_ZERO_INSTANCE));
}

// A negative number ends the request like 0, with the old units gone and none built.
void ModelCreateControl::S_IS_ZERO_INSTANCE(bool) {
    GoNextFrame(num_of_instance <= 0 ? ST(S_CALLBACK_DONE) : ST(S_GETMODEL_FROM_NET));
}

void ModelCreateControl::S_GETMODEL_FROM_NET(bool bFirst) {
    const auto path = AdultModelPath();
    if (Loading(bFirst, path)) return;
    m_tmpl = TemplateOrStandIn(path);
    GoNextFrame(ST(S_GET_TEXTURE_FROM_NET1));
}

void ModelCreateControl::S_GET_TEXTURE_FROM_NET1(bool bFirst) {
    // The path is worked out on the first frame only, which also keeps ByType from logging an
    // unknown animal type again on each frame of waiting.
    if (Loading(bFirst, bFirst ? FurPath() : std::nullopt)) return;
    m_fur = LoadedTexture();
    GoNextFrame(ST(S_GET_TEXTURE_FROM_NET5));
}

void ModelCreateControl::S_GET_TEXTURE_FROM_NET5(bool bFirst) {
    if (bFirst) {
        // The flag goes down before the routine starts; a routine that finishes without waiting
        // would otherwise have its signal wiped and the state would never end.
        m_bLDone = false;
        RunRoutine(BreedTextureRoutine());
    }
    if (!m_bLDone) return;
    GoNextFrame(ST(S_GET_TEXTURE_FROM_NET6));
}

void ModelCreateControl::S_GET_TEXTURE_FROM_NET6(bool bFirst) {
    if (bFirst) {
        m_bLDone = false;
        RunRoutine(BabySkinRoutine());
    }
    if (!m_bLDone) return;
    GoNextFrame(ST(S_GETANIMS_FROM_NET));
}

void ModelCreateControl::S_GETANIMS_FROM_NET(bool) {
    if (!DebugPrimary::USE_ABSET_ANIMCLIPS().m_use()) {
        // With clip packages switched off, the lists are emptied so that clips from an earlier
        // build are not handed to the new units.
        m_clips.clear();
        m_clips_baby.clear();
        GoNextFrame(ST(S_INSTANCE_HAM));
        return;
    }
    GoNextFrame(ST(S_GETANIMS_FROM_NET1));
}

void ModelCreateControl::S_GETANIMS_FROM_NET1(bool bFirst) {
    if (bFirst) {
        m_ab_animclipset_done = false;
        RunRoutine(ClipSetsRoutine());
    }
    if (!m_ab_animclipset_done) return;
    GoNextFrame(ST(S_INSTANCE_HAM));
}

void ModelCreateControl::S_INSTANCE_HAM(bool) {
    if (AnimalManager::V) AnimalManager::V->Instance(*m_tmpl, 1.0f, m_clips);
    GoNextFrame(ST(S_GETCHILD_FROM_NET2));
}

void ModelCreateControl::S_GETCHILD_FROM_NET2(bool bFirst) {
    const auto path = bFirst ? ChildModelPath() : std::nullopt;
    if (Loading(bFirst, path)) return;
    m_tmpl_child = TemplateOrStandIn(ChildModelPath());
    GoNextFrame(ST(S_GET_TEXTURE_FROM_NET7));
}

void ModelCreateControl::S_GET_TEXTURE_FROM_NET7(bool) {
    // Needs both texture routines to have finished. If both textures are null, SetTextures leaves
    // the child's model as it was loaded.
    m_tex_child = m_koham_tex ? m_koham_tex : m_tex;
    GoNextFrame(ST(S_INSTANCE_HAM2));
}

void ModelCreateControl::S_INSTANCE_HAM2(bool) {
    if (AnimalManager::V) AnimalManager::V->Instance(*m_tmpl_child, 0.5f, m_clips);
    GoNextFrame(ST(S_GETBABY_FROM_NET1));
}

void ModelCreateControl::S_GETBABY_FROM_NET1(bool bFirst) {
    const auto path = bFirst ? BabyModelPath() : std::nullopt;
    if (Loading(bFirst, path)) return;
    m_tmpl_baby = TemplateOrStandIn(BabyModelPath());
    GoNextFrame(ST(S_GET_TEXTURE_FROM_NET2));
}

void ModelCreateControl::S_GET_TEXTURE_FROM_NET2(bool bFirst) {
    if (Loading(bFirst, bFirst ? BabyTexturePath() : std::nullopt)) return;
    m_tex_baby = LoadedTexture();
    GoNextFrame(ST(S_GET_TEXTURE_FROM_NET4));
}

void ModelCreateControl::S_GET_TEXTURE_FROM_NET4(bool bFirst) {
    // One fur file serves the babies of both animal types, unlike the adult fur, which FurPath
    // picks by type.
    if (Loading(bFirst, std::string(kBabyFurPath))) return;
    m_fur_baby = LoadedTexture();
    GoNextFrame(ST(S_INSTANCE_HAM1));
}

void ModelCreateControl::S_INSTANCE_HAM1(bool) {
    if (AnimalManager::V) AnimalManager::V->Instance(*m_tmpl_baby, 0.3f, m_clips_baby);
    GoNextFrame(ST(S_SET_MATINFO));
}

// Has to come before S_SET_MATERIAL, which finds the body and eye nodes by these names. The one
// slot index is used for bodies and eyes alike.
void ModelCreateControl::S_SET_MATINFO(bool) {
    m_mat_node = "ham_gold_body";
    m_matbaby_node = "ham_gold_baby_body";
    m_mat_index = 0;
    m_eyeR_mat_node = "ham_gold_eye_R";
    m_eyeL_mat_node = "ham_gold_eye_L";
    GoNextFrame(ST(S_SET_MAIN_ANIMAL));
}

void ModelCreateControl::S_SET_MAIN_ANIMAL(bool) {
    if (AnimalManager::V) {
        AnimalManager::V->SetMainAnimal();
        AnimalManager::V->SetChildAnimal();
        AnimalManager::V->SetBabyAnimal();
    }
    GoNextFrame(ST(S_SET_MATERIAL));
}

// A build puts on the fur set whatever the graphics quality is; the low set comes in through
// ModelCreate::SetSpecMat. The eye material is replaced on the adult only.
void ModelCreateControl::S_SET_MATERIAL(bool) {
    SetMaterials(true);
    for (const std::string* eye : {&m_eyeR_mat_node, &m_eyeL_mat_node})
        ReplaceMaterial(G::main_animal.get(), *eye, m_mat_index, kEyeMaterial, nullptr, false);
    GoNextFrame(ST(S_SET_TEXTURE));
}

void ModelCreateControl::S_SET_TEXTURE(bool) {
    // The adult and the child share one fur texture, while the baby has its own.
    SetTextures(G::main_animal.get(), m_tex, m_fur);
    SetTextures(G::child_animal.get(), m_tex_child, m_fur);
    SetTextures(G::baby_animal.get(), m_tex_baby, m_fur_baby);
    GoNextFrame(ST(S_SET_ANIMATE_ALWAYS));
}

void ModelCreateControl::S_SET_ANIMATE_ALWAYS(bool) {
    AnimateAlways(G::main_animal.get());
    AnimateAlways(G::child_animal.get());
    AnimateAlways(G::baby_animal.get());
    GoNextFrame(ST(S_SET_EVENT_ANIMAL));
}

void ModelCreateControl::S_SET_EVENT_ANIMAL(bool) {
    if (AnimalManager::V) {
        AnimalManager::V->SetEventAnimal();
        AnimalManager::V->SetChildEventAnimal();
        AnimalManager::V->SetBabyEventAnimal();
    }
    GoNextFrame(ST(S_SET_GENDER));
}

// Runs after the event animals are set, as they get the same shape as their counterparts. A golden
// adult gets 15 if male and 100 otherwise, and a golden child keeps its model's shape. For a
// Djungarian, adult and child are both set to 0.
void ModelCreateControl::S_SET_GENDER(bool) {
    const bool golden = Golden();
    const float adult = golden ? (G::hamster_gender() == Sex::MALE ? 15.0f : 100.0f) : 0.0f;
    const std::optional<float> child = golden ? std::nullopt : std::optional<float>(0.0f);
    SetSexShape(G::main_animal.get(), adult);
    SetSexShape(G::event_animal.get(), adult);
    SetSexShape(G::child_animal.get(), child);
    SetSexShape(G::child_event_animal.get(), child);
    GoNextFrame(ST(S_IS_HQ));
}

// The same two quality levels for which ModelCreate::SetQuality chooses the fur materials; the
// others skip the high-resolution textures.
void ModelCreateControl::S_IS_HQ(bool) {
    const GraphicQuality q = G::pp()->graphicquality();
    GoNextFrame(q == GraphicQuality::q3 || q == GraphicQuality::q4 ? ST(S_UPGRADE_TEXTURES) : ST(S_SET_EVENT_ANIMAL2));
}

// Asks once for a larger version of each unit's current texture, so a unit wearing mink asks for
// hd_mink, then waits for the whole queue, including requests made elsewhere. Textures must
// already be on the models, since the request is named after them. Without a late texture control
// there is no wait.
void ModelCreateControl::S_UPGRADE_TEXTURES(bool bFirst) {
    if (bFirst && G::stage_root) {
        for (AnimalUnit* unit : G::stage_root->GetComponentsInChildren<AnimalUnit>(true)) {
            engine::Node* n = unit->node();
            auto* r = n->GetComponentInChildren<engine::Renderer>(false);
            const auto mat = r ? r->sharedMaterial() : nullptr;
            const auto main = mat ? mat->mainTexture() : nullptr;
            if (main) RemoteSkin::Request_HDTexture("hd_" + main->name, {n});
        }
    }
    if (LateTextureControl::V && !LateTextureControl::V->ReqDone()) return;
    GoNextFrame(ST(S_SET_EVENT_ANIMAL2));
}

void ModelCreateControl::S_SET_EVENT_ANIMAL2(bool) {
    if (AnimalManager::V) AnimalManager::V->SetSpouseEventAnimal();
    GoNextFrame(ST(S_SET_COLLISION));
}

void ModelCreateControl::S_SET_COLLISION(bool) {
    AddSphereColliders(G::main_animal.get());
    AddSphereColliders(G::child_animal.get());
    GoNextFrame(ST(S_CALLBACK_DONE));
}

void ModelCreateControl::S_CALLBACK_DONE(bool) {
    // Taken out and cleared before the call, so a new request that the callback makes is not wiped
    // afterwards. The explicit null is needed because a moved-from std::function is not guaranteed
    // to be empty.
    auto cb = std::move(m_requestClone);
    m_requestClone = nullptr;
    if (cb) cb();
    GoNextFrame(ST(S_BACKTO_WAIT));
}

// A request made by the callback is therefore noticed two frames after the answer.
void ModelCreateControl::S_BACKTO_WAIT(bool) { GoNextFrame(ST(S_WAIT_REQUEST)); }
