/*
 * Each text set is also kept in memory, so it stays readable here after the video system shuts
 * down.
 */
#include "engine/Clipboard.h"

#include <SDL.h>

namespace engine {

namespace {
bool SystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

void Clipboard::SetText(const std::string& utf8) {
    s_text = utf8;
    if (SystemClipboard()) SDL_SetClipboardText(utf8.c_str());
}

std::string Clipboard::GetText() {
    if (!SystemClipboard()) return s_text;
    // SDL allocates this text, so it is copied out before being freed.
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

}  // namespace engine
