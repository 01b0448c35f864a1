#include "engine/device/ShareSheet.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/DataFolder.h"
#include "engine/Engine.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

bool WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// The first free number, one above the highest entry there.
fs::path NextEntry(const fs::path& outbox) {
    int highest = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(outbox, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos || name.size() > 8) continue;
        highest = std::max(highest, std::stoi(name));
    }
    char number[16];
    std::snprintf(number, sizeof number, "%04d", highest + 1);
    return outbox / number;
}

}  // namespace

std::string ShareSheet::OutboxFolder() {
    const std::string data = Engine::HasCurrent() ? Engine::Current().dataDir() : std::string(".");
    return data + "/" + kOutbox;
}

bool ShareSheet::Share(const std::string& text, const std::string& url, const std::string& imagePath,
                       std::string& error) {
    const fs::path outbox = OutboxFolder();
    if (!EnsureFolder(outbox.string())) {
        error = "Cannot make the outbox folder " + outbox.string();
        return false;
    }
    const fs::path entry = NextEntry(outbox);
    std::error_code ec;
    fs::create_directory(entry, ec);
    if (ec || !WriteText(entry / "text.txt", text) || !WriteText(entry / "link.txt", url)) {
        error = "Cannot write the outbox entry " + entry.string();
        return false;
    }
    if (!imagePath.empty() && fs::exists(imagePath, ec)) {
        fs::copy_file(imagePath, entry / "image.png", fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "Cannot copy the shared image: " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace engine
