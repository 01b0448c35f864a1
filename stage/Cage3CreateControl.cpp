/*
 * Builds, keeps and destroys the cage through a chain of states driven by Update. A pending
 * m_request leaves S_WAIT_REQUEST towards loading, towards a cage already held in m_save, or
 * towards S_DESTROY. A build loads one package per state, instances the pieces hidden, starts the
 * material routine, mounts the furniture and publishes the shell. All routes meet in S_DONE, which
 * calls the request back. The materials are set up alongside the later states, so the answer does
 * not wait for them.
 */
#include "stage/Cage3CreateControl.h"

#include <utility>
#include <vector>

#include "data/AnimalType.h"
#include "data/CageID.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "model/G.h"
#include "model/GraphicQuality.h"
#include "model/PP.h"
#include "model/SettingsSaves.h"
#include "stage/ModelUtil.h"
#include "util/HierarchyUtility.h"

namespace {

// Splits the package paths: HAMSTER takes its house and water from ham_bg_model, every other type
// takes them from the jan folders together with a separate house texture.
bool IsGolden() { return G::pp()->animal_type() == AnimalType::HAMSTER; }

void ErrorLine(const std::string& m) { engine::Engine::Current().log().Error(m); }

// An extra shell name ends up in a package path: only plain file-name characters pass.
bool IsPlainName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

void ResetLocal(engine::Node* n) {
    n->SetLocalPosition(engine::Vec3(0.0f));
    n->SetLocalRotation(engine::IdentityQuat());
    n->SetLocalScale(engine::Vec3(1.0f));
}

void SetCastShadows(engine::Node* n, bool on) {
    // Pieces that failed to load arrive here as null, so callers can pass the whole furniture list
    // unchecked.
    if (!n) return;
    for (engine::Renderer* r : n->GetComponentsInChildren<engine::Renderer>(true)) r->castShadows = on;
}

}  // namespace

Cage3CreateControl::~Cage3CreateControl() {
    if (V == this) V = nullptr;
}

// V stays unset until S_INIT has run, so users must expect a null V during the first updates.
void Cage3CreateControl::Awake() { m_nextfunc = ST(S_START); }

void Cage3CreateControl::Update() {
    if (TouchPause()) return;
    Step();
}

// Holds the machine back when a finger goes down, so loading work does not compete with the touch.
// The update that sees the touch is skipped and sets the counter to 15; the next 15 are skipped
// while it runs down, 16 in all. New touches during the countdown do not extend it.
bool Cage3CreateControl::TouchPause() {
    const int b = m_busy;
    if (b > 0) {
        m_busy = b - 1;
        return true;
    }
    const engine::Input& in = engine::Input::Get();
    if (in.touchCount() > 0 && in.GetTouch(0).phase == engine::TouchPhase::Began) {
        m_busy = kTouchPause;
        return true;
    }
    return false;
}

std::string Cage3CreateControl::CageLetter() {
    switch (G::cage_id()) {
        case CageID::b: return "b";
        case CageID::c: return "c";
        // Any other cage id is treated as cage a, so the paths built from the letter have a
        // defined result.
        default: return "a";
    }
}

std::string Cage3CreateControl::CagePath() { return CagePathFor(SettingsSaves::EXTRA_CAGE_NAME()); }

std::string Cage3CreateControl::CagePathFor(const std::string& extraName) {
    const std::string l = CageLetter();
    // Extra shells replace cage a alone; for b and c the name is ignored. With cage a, "spring"
    // gives "ham_bg_extra/spring.fbx", while a name holding a dot or slash is logged and falls
    // through to "ham_bg_model/cage_a.fbx".
    const std::string extra = l == "a" ? extraName : "";
    if (!extra.empty()) {
        if (IsPlainName(extra)) return "ham_bg_extra/" + extra + ".fbx";
        ErrorLine("The extra cage name is no plain file name; the plain cage is used: " + extra);
    }
    return "ham_bg_model/cage_" + l + ".fbx";
}

std::string Cage3CreateControl::HousePath() {
    const std::string l = CageLetter();
    return IsGolden() ? "ham_bg_model/obj_house_" + l + ".fbx" : "jan/model_house/jobj_house_" + l + ".fbx";
}

std::string Cage3CreateControl::HouseTexturePath() { return "jan/texture_house/jhouse_" + CageLetter() + ".png"; }
std::string Cage3CreateControl::WheelPath() { return "ham_bg_model/obj_wheel_" + CageLetter() + ".fbx"; }

std::string Cage3CreateControl::WaterPath() {
    const std::string l = CageLetter();
    return IsGolden() ? "ham_bg_model/obj_water_" + l + ".fbx" : "jan/model_water/jobj_water_" + l + ".fbx";
}

std::string Cage3CreateControl::SandpitPath() { return "ham_bg_model/obj_sandpit_" + CageLetter() + ".fbx"; }
std::string Cage3CreateControl::DishPath() { return "ham_bg_model/obj_dish_" + CageLetter() + ".fbx"; }

char Cage3CreateControl::WaterLetter(const std::string& templateName) {
    const size_t n = templateName.size();
    // The length test comes first because n is unsigned and n - 2 would wrap around for shorter
    // names. A name ending in "_d" passes this line but still yields 0 below.
    if (n < 2 || templateName[n - 2] != '_') return 0;
    const char c = templateName[n - 1];
    return c == 'a' || c == 'b' || c == 'c' ? c : 0;
}

void Cage3CreateControl::show_dish(bool b) {
    if (engine::Node* d = m_dish_ref.get()) d->SetActive(b);
}

bool Cage3CreateControl::is_show_dish() const {
    const engine::Node* d = m_dish_ref.get();
    return d && d->activeSelf();
}

void Cage3CreateControl::show_roof(bool b) {
    if (engine::Node* r = m_roof.get()) r->SetActive(b);
}

bool Cage3CreateControl::is_show_roof() const {
    const engine::Node* r = m_roof.get();
    return r && r->activeSelf();
}

// Shared by the load states, which call it on each update until it returns true. The path counts
// only on the first call; m_loadPath keeps it for the error texts, even if the cage or animal
// setting changes while the load is running.
bool Cage3CreateControl::Loading(bool bFirst, const std::string& path) {
    if (bFirst) {
        m_bAbDone = false;
        m_loadPath = path;
        m_load = ModelCreateControl::Load(path);
    }
    if (!m_load || !m_load->done) return false;
    m_bAbDone = true;
    return true;
}

std::shared_ptr<engine::ObjectTemplate> Cage3CreateControl::LoadedTemplate(const std::string& path) const {
    // A failed load and an asset of another type both end as null here. The build goes on, since
    // Place and Mount accept the gap.
    auto t = m_load ? std::dynamic_pointer_cast<engine::ObjectTemplate>(m_load->obj) : nullptr;
    if (!t) ErrorLine("The cage piece did not load and is left out: " + path);
    return t;
}

void Cage3CreateControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void Cage3CreateControl::S_INIT(bool) {
    V = this;
    m_reqDestroy = false;
    // A request written before this point is dropped; V becomes available in this same state, so
    // users going through V are not affected.
    m_request = nullptr;
    GoNextFrame(ST(S_WAIT_REQUEST));
}

void Cage3CreateControl::S_WAIT_REQUEST(bool) {
    if (!m_request) return;
    // m_reqDestroy is read when the request is noticed, so it has to be set by then. Callers write
    // both fields together.
    GoNextFrame(m_reqDestroy ? ST(S_DESTROY) : ST(S_CHECK_EXISTS));
}

void Cage3CreateControl::S_CHECK_EXISTS(bool) {
    // A shell that is still alive is reused whatever the current cage id or animal type says. To
    // get a different cage, send a destroy request first and a create request after it.
    m_bYesNo = static_cast<bool>(m_save);
    GoNextFrame(m_bYesNo ? ST(S_SET_CAGE) : ST(S_GETAB_CAGE));
}

void Cage3CreateControl::S_GETAB_CAGE(bool bFirst) {
    if (!Loading(bFirst, CagePath())) return;
    m_cage_p = LoadedTemplate(m_loadPath);
    GoNextFrame(ST(S_CHECK_ANIMALTYPE1));
}

void Cage3CreateControl::S_CHECK_ANIMALTYPE1(bool) { GoNextFrame(IsGolden() ? ST(S_GETAB_HOUSE) : ST(S_GETAB_HOUSE1)); }

void Cage3CreateControl::S_GETAB_HOUSE(bool bFirst) {
    if (!Loading(bFirst, HousePath())) return;
    m_house_p = LoadedTemplate(m_loadPath);
    GoNextFrame(ST(S_GETAB_WHEEL));
}

void Cage3CreateControl::S_GETAB_HOUSE1(bool bFirst) {
    if (!Loading(bFirst, HousePath())) return;
    m_house_p = LoadedTemplate(m_loadPath);
    GoNextFrame(ST(S_GETAB_HOUSE3));
}

void Cage3CreateControl::S_GETAB_HOUSE3(bool bFirst) {
    if (!Loading(bFirst, HouseTexturePath())) return;
    m_j_house_tex = std::dynamic_pointer_cast<engine::Texture>(m_load->obj);
    // A missing texture is not fatal: ApplyHouseTexture then leaves the house with the material it
    // has.
    if (!m_j_house_tex) ErrorLine("The house texture did not load: " + m_loadPath);
    GoNextFrame(ST(S_GETAB_WHEEL));
}

void Cage3CreateControl::S_GETAB_WHEEL(bool bFirst) {
    if (!Loading(bFirst, WheelPath())) return;
    m_wheel_p = LoadedTemplate(m_loadPath);
    GoNextFrame(ST(S_CHECK_ANIMALTYPE));
}

void Cage3CreateControl::S_CHECK_ANIMALTYPE(bool) { GoNextFrame(IsGolden() ? ST(S_GETAB_WATER) : ST(S_GETAB_WATER1)); }

void Cage3CreateControl::S_GETAB_WATER(bool bFirst) {
    if (!Loading(bFirst, WaterPath())) return;
    m_water_p = LoadedTemplate(m_loadPath);
    GoNextFrame(ST(S_GETAB_SANDPIT));
}

// A separate state with the same work, since WaterPath already picks the package by animal type.
void Cage3CreateControl::S_GETAB_WATER1(bool bFirst) { S_GETAB_WATER(bFirst); }

void Cage3CreateControl::S_GETAB_SANDPIT(bool bFirst) {
    if (!Loading(bFirst, SandpitPath())) return;
    m_sandpit_p = LoadedTemplate(m_loadPath);
    GoNextFrame(ST(S_GETAB_DISH));
}

void Cage3CreateControl::S_GETAB_DISH(bool bFirst) {
    if (!Loading(bFirst, DishPath())) return;
    m_dish_p = LoadedTemplate(m_loadPath);
    // The templates are held by their own members now, so the last load result can be let go.
    m_load.reset();
    GoNextFrame(ST(S_INSTANCE1));
}

engine::Node* Cage3CreateControl::Place(const std::shared_ptr<engine::ObjectTemplate>& t, engine::Node* root) const {
    if (!t) return nullptr;
    engine::Node* n = t->Instantiate(root);
    ResetLocal(n);
    // Instances stay hidden under the stage root until Mount has put them in position, so no
    // half-built cage is seen.
    n->SetActive(false);
    return n;
}

void Cage3CreateControl::S_INSTANCE1(bool) {
    engine::Node* root = G::stage_root.get();
    engine::Node* shell = Place(m_cage_p, root);
    // The shell must exist: it is the fallback parent for mounting, and m_save made from it is
    // what marks the cage as built.
    if (!shell) {
        const std::string name = "cage_" + CageLetter();
        ErrorLine("The cage shell is replaced by an empty node: " + CagePath());
        shell = engine::Node::Create(name, root);
        shell->SetActive(false);
    }
    m_cage_o = shell;
    m_house_o = Place(m_house_p, root);
    m_wheel_o = Place(m_wheel_p, root);
    m_sandpit_o = Place(m_sandpit_p, root);
    m_water_o = Place(m_water_p, root);
    m_dish_o = Place(m_dish_p, root);
    // Remembered for ApplyWaterMaterials, which needs the cage letter at the end of the template's
    // name.
    m_water_tmpl_name = m_water_p ? m_water_p->name() : "";
    m_save = shell;
    GoNextFrame(ST(S_CLEARFLG));
}

void Cage3CreateControl::S_CLEARFLG(bool) {
    G::cage_request_longfade = true;
    GoNextFrame(ST(S_SETUPMAT2));
}

void Cage3CreateControl::S_SETUPMAT2(bool) {
    // The handle is kept so that DestroyHeld can stop the routine if the cage goes away before it
    // finishes.
    m_setup = StartRoutine(MaterialSetup());
    GoNextFrame(ST(S_LOCATE_HOUSE_WHEEL));
}

void Cage3CreateControl::Mount(engine::Node* piece, const std::string& mountName) {
    if (!piece) return;
    engine::Node* shell = m_cage_o.get();
    engine::Node* at = shell ? HierarchyUtility::FindGameObject(shell, mountName) : nullptr;
    if (!at) {
        ErrorLine("The cage has no mount node " + mountName + "; the piece stays under the shell");
        at = shell;
    }
    // The piece is attached first and its local transform reset afterwards, which places it
    // exactly on the mount node with that node's position, rotation and scale.
    piece->SetParent(at, false);
    ResetLocal(piece);
    piece->SetActive(true);
}

void Cage3CreateControl::S_LOCATE_HOUSE_WHEEL(bool) {
    Mount(m_house_o.get(), m_house_n);
    Mount(m_wheel_o.get(), m_wheel_n);
    GoNextFrame(ST(S_LOCATE_SANDPIT_WATER));
}

void Cage3CreateControl::S_LOCATE_SANDPIT_WATER(bool) {
    Mount(m_sandpit_o.get(), m_sandpit_n);
    Mount(m_water_o.get(), m_water_n);
    Mount(m_dish_o.get(), m_dish_n);
    GoNextFrame(ST(S_CLEAR_OCLUSION));
}

void Cage3CreateControl::S_CLEAR_OCLUSION(bool) {
    // This has to follow the mounting. The shell's pass reaches all renderers below it, including
    // the mounted furniture, and the second pass turns the furniture's shadows back on. In the
    // reverse order nothing mounted would cast a shadow.
    if (G::pp()->graphicquality() == GraphicQuality::q4) {
        SetCastShadows(m_cage_o.get(), false);
        for (engine::Node* n : {m_house_o.get(), m_wheel_o.get(), m_sandpit_o.get(), m_water_o.get(), m_dish_o.get()})
            SetCastShadows(n, true);
    }
    GoNextFrame(ST(S_ADJUST_JUNGALIAN));
}

void Cage3CreateControl::S_ADJUST_JUNGALIAN(bool) {
    if (G::pp()->animal_type() == AnimalType::JUNGARIAN) {
        // Shells without nodes of these names are left as they are. The scale is set to 2, not
        // multiplied.
        for (const char* name : {"bg_a_wall", "bg_a_floor"})
            if (engine::Node* n = HierarchyUtility::FindGameObject(m_cage_o.get(), name))
                n->SetLocalScale(engine::Vec3(2.0f));
    }
    GoNextFrame(ST(S_SET_CAGE));
}

// Entry point for a reused cage as well, so the steps from here on run for each create request:
// the dish is hidden again and the roof looked up anew.
void Cage3CreateControl::S_SET_CAGE(bool) {
    G::cage_obj = m_save;
    GoNextFrame(ST(S_SET_DISH));
}

void Cage3CreateControl::S_SET_DISH(bool) {
    m_dish_ref = m_dish_o;
    GoNextFrame(ST(S_HIDE_DISH));
}

void Cage3CreateControl::S_HIDE_DISH(bool) {
    show_dish(false);
    GoNextFrame(ST(S_SET_HOUSEROOF));
}

void Cage3CreateControl::S_SET_HOUSEROOF(bool) {
    engine::Node* house = m_house_o.get();
    // For cage b the roof is the node "house_b2". Without a house or such a node m_roof stays
    // null, and show_roof does nothing.
    m_roof = house ? HierarchyUtility::FindGameObject(house, "house_" + CageLetter() + "2") : nullptr;
    GoNextFrame(ST(S_DONE));
}

void Cage3CreateControl::S_DONE(bool) {
    // Taken out first, so a request written inside the callback is kept.
    if (auto cb = std::exchange(m_request, nullptr)) cb();
    GoNextFrame(ST(S_WAIT_REQUEST));
}

void Cage3CreateControl::DestroyHeld() {
    // Stopped before the nodes are destroyed, because the routine works on those same nodes across
    // several frames.
    if (m_setup.IsRunning()) StopRoutine(m_setup);
    m_setup = {};
    if (engine::Node* s = m_save.get()) engine::Node::Destroy(s);
    // Pieces left out of the shell (no mount node found) go with it; the rest are below it.
    for (engine::Node* n : {m_house_o.get(), m_wheel_o.get(), m_sandpit_o.get(), m_water_o.get(), m_dish_o.get()})
        if (n && !n->pendingDestroy()) engine::Node::Destroy(n);
    // Clearing m_save is what makes the next create request load and build again. The templates
    // stay referenced until that build replaces them.
    m_save = nullptr;
    m_cage_o = m_house_o = m_wheel_o = m_sandpit_o = m_water_o = m_dish_o = nullptr;
    m_dish_ref = nullptr;
    m_roof = nullptr;
}

void Cage3CreateControl::S_DESTROY(bool) {
    DestroyHeld();
    m_reqDestroy = false;
    GoNextFrame(ST(S_DONE));
}

// Works through the pieces one after another, waiting for each. The list holds references instead
// of raw pointers, so a piece that vanished during a wait reads as null and is skipped. The list
// order matters: the indices below pick out the house (1) and the water bottle (4).
engine::Routine Cage3CreateControl::MaterialSetup() {
    const std::vector<engine::Ref<engine::Node>> pieces = {m_cage_o, m_house_o, m_wheel_o, m_sandpit_o, m_water_o,
                                                           m_dish_o};
    for (size_t i = 0; i < pieces.size(); ++i) {
        engine::Node* n = pieces[i].get();
        if (!n) continue;
        co_await ModelUtil::Setup_materials_co(n, ModelUtil::kMaterialFolder, kTextureFolder, "", this);
        // The JUNGARIAN extras come after the general setup of the same piece, which would
        // otherwise work over their materials.
        if (G::pp()->animal_type() != AnimalType::JUNGARIAN) continue;
        if (i == 1) ApplyHouseTexture();
        if (i == 4) ApplyWaterMaterials();
    }
}

void Cage3CreateControl::ApplyHouseTexture() {
    engine::Node* house = m_house_o.get();
    auto* r = house ? house->GetComponentInChildren<engine::MeshRenderer>(true) : nullptr;
    if (!r || !m_j_house_tex) return;
    auto m = r->sharedMaterial();
    if (!m) return;
    // The texture goes onto a copy, because the shared material may be used by other renderers
    // too.
    auto own = std::make_shared<engine::Material>(*m);
    own->SetMainTexture(m_j_house_tex);
    r->SetMaterial(own);
}

void Cage3CreateControl::ApplyWaterMaterials() {
    // Our copies keep their template's name, so the letter comes from the loaded template.
    const char l = WaterLetter(m_water_tmpl_name);
    engine::Node* water = m_water_o.get();
    if (!l || !water) return;
    // Each entry ties a node digit to a material suffix. For letter c the first one puts material
    // "water_c-wt" on node "water_c1", the second "water_c-pla" on "water_c2". A missing node,
    // renderer or material skips that part alone.
    const std::pair<int, const char*> parts[] = {{1, "-wt"}, {2, "-pla"}, {3, "-met"}};
    for (const auto& [digit, suffix] : parts) {
        const std::string base = std::string("water_") + l;
        auto loaded = engine::Material::Find(std::string(ModelUtil::kMaterialFolder) + "/" + base + suffix);
        engine::Node* n = HierarchyUtility::FindGameObject(water, base + std::to_string(digit));
        auto* r = n ? n->GetComponent<engine::Renderer>() : nullptr;
        if (!loaded || !r) continue;
        auto cur = r->sharedMaterial();
        // The texture is taken over from the material being replaced, so it must be read before
        // SetMaterial; without a current material the texture is cleared.
        loaded->SetMainTexture(cur ? cur->mainTexture() : nullptr);
        r->SetMaterial(loaded);
    }
}
