/*
 * Tells a caller whether the content server can be reached, through a callback. With a server set,
 * a routine on G::mono fetches the index; otherwise the packaged copy decides within the call.
 */
#include "stage/NetAppUtil.h"

#include <memory>
#include <utility>

#include "data/SettingIni.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "model/G.h"
#include "util/WebRequestUtil.h"

namespace {

// The arguments are taken by value because the routine outlives the call that started it.
engine::Routine CheckRoutine(std::string url, std::function<void(bool)> act, engine::Component* host) {
    auto ok = std::make_shared<bool>(false);
    engine::RoutineHandle transfer = WebRequestUtil::GetTextFile(
        url, [ok](const std::string&) { *ok = true; }, host);
    co_await transfer;
    act(*ok);
}

}  // namespace

std::string NetAppUtil::server() {
    std::string s = m_server_override ? *m_server_override : SettingIni::get(kSettingFile, kSettingKey).value_or("");
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

void NetAppUtil::check_net_alive(std::function<void(bool)> act) {
    const std::string base = server();
    if (base.empty()) {
        act(engine::Engine::Current().resources().Exists(kLocalIndex));
        return;
    }
    engine::Component* host = G::mono.get();
    if (!host) {
        act(false);
        return;
    }
    host->StartRoutine(CheckRoutine(base + kIndexPath, std::move(act), host));
}
