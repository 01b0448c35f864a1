#pragma once
// Whole-file writes that a crash or a power cut never leaves half done: the content goes to a
// temporary file beside the target, is flushed to disk, and only then takes the target's name;
// the folder is flushed after, so the new name survives too.
#include <string>
#include <string_view>

namespace engine {

enum class AtomicWrite { Written, Exists, Failed };

// Writes the content as path. With replace, an existing file is replaced; without, an existing
// path is left as it is and Exists returned, so two writers can never take the same name.
// Failed comes with the reason in error.
AtomicWrite WriteFileAtomically(const std::string& path, std::string_view content, bool replace, std::string& error);

}  // namespace engine
