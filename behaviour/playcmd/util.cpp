/*
 * Forwards script diagnostics to the current engine's log, and drops them silently while no engine
 * exists.
 */
#include "behaviour/playcmd/util.h"

#include "engine/Engine.h"

namespace playcmd {

void util::error(std::int32_t linenum, const std::string& text) {
    if (!engine::Engine::HasCurrent()) return;
    engine::Engine::Current().log().Info("ERROR AT " + std::to_string(linenum) + " : " + text);
}

}  // namespace playcmd
