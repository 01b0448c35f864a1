#include "util/RandomUtil.h"

#include "engine/Engine.h"

int RandomUtil::Draw() { return engine::Engine::Current().random().Range(0, INT_MAX); }

int RandomUtil::GetInt(int max) {
    if (!s_next.empty()) {
        const int v = s_next.front();
        s_next.pop_front();
        if (max < 0) return 0;
        return v < 0 ? 0 : (v > max ? max : v);
    }
    // max + 1 would overflow for the largest int; that one draw stops one short of it.
    const int high = max == INT_MAX ? INT_MAX : max + 1;
    return engine::Engine::Current().random().Range(0, high);
}

int RandomUtil::Mod(int num) {
    const int d = Draw();
    // d is never negative, so the remainder lies from 0 to |num| - 1 and INT_MIN % -1 cannot occur.
    return num == 0 ? d : d % num;
}
