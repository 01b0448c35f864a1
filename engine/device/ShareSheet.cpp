/*
 * Carries out a share by writing files: Share reads the image, makes a numbered outbox entry and
 * fills it, then for an image also keeps a copy in the pictures folder and reports its path. An
 * outbox number is claimed by creating its folder, not by looking first. The outbox comes before
 * the pictures folder, so a failure in the second step returns false with the entry already in
 * place. Without a current engine, the working folder serves as data folder.
 */
#include "engine/device/ShareSheet.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

#include "engine/AtomicFile.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/device/PicturesFolder.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// None means the file could not be opened or read; an empty file gives an empty string, which
// still counts as an image.
std::optional<std::string> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool Write(const fs::path& file, const std::string& content, std::string& error) {
    return WriteFileAtomically(file.string(), content, true, error) == AtomicWrite::Written;
}

// The highest numbered entry there, 0 for none.
int HighestEntry(const fs::path& outbox) {
    int highest = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(outbox, ec)) {
        const std::string name = entry.path().filename().string();
        // Eight digits at most keep stoi inside int: 99999999 fits, while a longer run of digits
        // could throw.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos || name.size() > 8) continue;
        highest = std::max(highest, std::stoi(name));
    }
    return highest;
}

// A new numbered folder above the highest one; made here, so two shares never take the same.
std::optional<fs::path> MakeNextEntry(const fs::path& outbox) {
    for (int number = HighestEntry(outbox) + 1, tries = 0; tries < 1000; ++number, ++tries) {
        char name[16];
        std::snprintf(name, sizeof name, "%04d", number);
        std::error_code ec;
        // create_directory returns false without an error when the folder is already there, which
        // means the number is taken and the next is tried; a real error ends the search.
        if (fs::create_directory(outbox / name, ec)) return outbox / name;
        if (ec) return std::nullopt;
    }
    return std::nullopt;
}

// Has a resolution of one second, so two shares within it get the same stamp and KeepPicture must
// number them.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return stamp;
}

// Keeps the image under a name no other shot has, its text beside it; the image's path.
std::optional<std::string> KeepPicture(const std::string& image, const std::string& note, std::string& error) {
    const fs::path folder = ShareSheet::PicturesFolder();
    if (!EnsureFolder(folder.string())) {
        error = "Cannot make the pictures folder " + folder.string();
        return std::nullopt;
    }
    const std::string stem = "hamster-" + UtcStamp();
    // The first try is the bare stem, the next ones end in -2, -3 and so on up to -999.
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? stem : stem + "-" + std::to_string(n);
        const fs::path picture = folder / (name + ".png");
        // The text first: the picture's name is then taken only with its text beside it.
        const AtomicWrite text = WriteFileAtomically((folder / (name + ".txt")).string(), note, false, error);
        if (text == AtomicWrite::Exists) continue;
        if (text == AtomicWrite::Failed) return std::nullopt;
        const AtomicWrite shot = WriteFileAtomically(picture.string(), image, false, error);
        if (shot == AtomicWrite::Written) return picture.string();
        std::error_code ec;
        // The text was written by this call, so it is taken back when the picture's name is
        // occupied or its write fails; otherwise it would stay behind with no picture of this
        // share.
        fs::remove(folder / (name + ".txt"), ec);
        if (shot == AtomicWrite::Failed) return std::nullopt;
    }
    error = "No free name for the picture in " + folder.string();
    return std::nullopt;
}

void Tell(const std::string& line) {
    if (Engine::HasCurrent()) Engine::Current().log().Info(line);
    // The person at the terminal looks for the photograph there.
    std::cout << "hamster: " << line << "\n" << std::flush;
}

}  // namespace

std::string ShareSheet::OutboxFolder() {
    const std::string data = Engine::HasCurrent() ? Engine::Current().dataDir() : std::string(".");
    return data + "/" + kOutbox;
}

std::string ShareSheet::PicturesFolder() {
    // The qualified name is needed: inside ShareSheet, PicturesFolder alone means this method, not
    // the class.
    return engine::PicturesFolder::Resolve(Engine::HasCurrent() ? Engine::Current().picturesDir() : std::string());
}

bool ShareSheet::Share(const std::string& text, const std::string& url, const std::string& imagePath,
                       std::string& error) {
    std::optional<std::string> image;
    std::error_code ec;
    if (!imagePath.empty() && fs::exists(imagePath, ec)) {
        // Read before anything is created, so an unreadable image leaves no outbox entry behind.
        image = ReadBytes(imagePath);
        if (!image) {
            error = "Cannot read the shared image " + imagePath;
            return false;
        }
    }
    const fs::path outbox = OutboxFolder();
    if (!EnsureFolder(outbox.string())) {
        error = "Cannot make the outbox folder " + outbox.string();
        return false;
    }
    const std::optional<fs::path> entry = MakeNextEntry(outbox);
    if (!entry) {
        error = "Cannot make an outbox entry in " + outbox.string();
        return false;
    }
    // link.txt is written even for an empty link, so a completed entry has both files.
    if (!Write(*entry / "text.txt", text, error) || !Write(*entry / "link.txt", url, error)) return false;
    if (image && !Write(*entry / "image.png", *image, error)) return false;
    if (!image) return true;
    const std::string note = url.empty() ? text + "\n" : text + "\n" + url + "\n";
    const std::optional<std::string> kept = KeepPicture(*image, note, error);
    if (!kept) return false;
    Tell("photo saved as " + *kept);
    return true;
}

}  // namespace engine
