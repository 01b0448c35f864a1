#include "framework/Debug.h"

#include "engine/Engine.h"
#include "framework/ErrorDlg.h"

namespace {

// The one text the dialog drops (G::Error): it is no failure, so it is not echoed either.
constexpr const char* kDroppedText = "Screen position out of view";

}  // namespace

void Debug::ShowError(const std::string& s) {
    // Without a dialog G::Error writes an engine error line, which the engine echoes itself.
    const bool inDialog = ErrorDlg::V != nullptr && s.find(kDroppedText) == std::string::npos;
    G::Error(s);
    if (inDialog && engine::Engine::HasCurrent()) engine::Engine::Current().log().EchoError(s);
}
