/*
 * Makes the saved breeds and coats agree with the animal type being raised. Start takes the baby
 * coats first, then each step reads a breed and coat, passes them through Normalize and writes the
 * result back to G::pp(). The partner getters keep their first answer, and WriteSpouseRecord
 * builds a whole record from them.
 */
#include "debug/UITitleDebugManager.h"

#include <exception>

#include "data/AnimalType.h"
#include "data/HamsterTypeUtil.h"
#include "data/SkinUtil.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/LogicUtil.h"
#include "model/PP.h"

namespace {

bool RaisingGolden() { return G::pp()->animal_type() == AnimalType::HAMSTER; }

// An empty coat gives false here and would pass for a golden one, so Normalize tests for empty
// first.
bool IsJungarianSkin(const std::string& skin) { return skin.find("jungarian") != std::string::npos; }

std::vector<std::string> BabySkins() {
    try {
        return SkinUtil::GetAllKouhaiSkins();
    } catch (const std::exception&) {
        return {};  // no packaged skin list: every coat stays as it is
    }
}

}  // namespace

void UITitleDebugManager::Start() {
    V = this;
    // Must come before the three steps below: with all_skins empty, Normalize leaves an unfit or
    // missing coat as it is.
    all_skins = BabySkins();
    NormalizeHamster();
    NormalizeKohamSkin();
    NormalizeSpouse();
}

UITitleDebugManager::TypeAndSkin UITitleDebugManager::Normalize(TypeAndSkin in) const {
    const bool golden = RaisingGolden();
    if (in.type == HAMSTERTYPE::NONE) {
        // The coat fits when exactly one of the two tests holds. Raising a golden hamster with a
        // "jungarian" coat compares true with true, so it does not fit and is replaced.
        const bool fits = !in.skin.empty() && IsJungarianSkin(in.skin) != golden;
        if (!fits && !all_skins.empty()) in.skin = all_skins.front();
        return in;
    }
    if (HamsterTypeUtil::GetAnimalType(in.type, in.skin) != G::pp()->animal_type())
        in.type = golden ? HAMSTERTYPE::GOLDEN : HAMSTERTYPE::DJAN_NORMAL;
    return in;
}

void UITitleDebugManager::NormalizeHamster() {
    PP& pp = *G::pp();
    const TypeAndSkin out = Normalize({pp.ham_type(), pp.ham_skin()});
    pp.set_ham_type(out.type);
    // The coat is stored only for a coat-defined breed; for any other breed it is cleared.
    pp.set_ham_skin(out.type == HAMSTERTYPE::NONE ? out.skin : std::string());
}

void UITitleDebugManager::NormalizeKohamSkin() {
    PP& pp = *G::pp();
    // Passing NONE forces the coat branch of Normalize, so the type that comes back is still NONE
    // and can be dropped.
    pp.set_cur_koham_skin(Normalize({HAMSTERTYPE::NONE, pp.cur_koham_skin()}).skin);
}

std::optional<std::string> UITitleDebugManager::SpouseSkin() {
    if (G::gp().spouse_type() != HAMSTERTYPE::NONE) return std::nullopt;
    return LogicUtil::Get_spouse_skin(G::pp()->cur_koham_spous());
}

void UITitleDebugManager::NormalizeSpouse() {
    PP& pp = *G::pp();
    const TypeAndSkin out = Normalize({G::gp().spouse_type(), SpouseSkin().value_or("")});
    // The fitted breed goes into the cache, so spouse_type() returns it from here on instead of
    // reading the record.
    _spouse_type = out.type;
    pp.set_cur_koham_spous(LogicUtil::Get_spouse_info_mod_skin(pp.cur_koham_spous(), out.skin));
}

std::string UITitleDebugManager::spouse_name() {
    if (!_spouse_name) {
        const std::string name = G::gp().spouse_name();
        _spouse_name = name.empty() ? std::string(kStandInSpouseName) : name;
    }
    return *_spouse_name;
}

HAMSTERTYPE UITitleDebugManager::spouse_type() {
    if (!_spouse_type) _spouse_type = G::gp().spouse_type();
    return *_spouse_type;
}

DateTime UITitleDebugManager::spouse_date() {
    if (!_spouse_date) _spouse_date = G::gp().spouse_date();
    return *_spouse_date;
}

void UITitleDebugManager::WriteSpouseRecord() {
    PP& pp = *G::pp();
    pp.set_cur_koham_spous(LogicUtil::Make_spose_info(spouse_type(), LogicUtil::Reverse_sex(pp.sex()), spouse_date(),
                                                      SpouseSkin().value_or(""), spouse_name()));
}
