/*
 * Plays picture files as the frames of a camera. A camera index picks a path given to AddStandIn,
 * Open loads its readable pictures at once, and Play notes the engine frame it began on. From then
 * on nothing is pushed: texture() works out the picture from the frames passed since Play and
 * copies it into one lasting texture, which starts as a black placeholder.
 */
#include "engine/device/DeviceCamera.h"

#include <algorithm>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/FileUtil.h"

namespace engine {
namespace {

std::shared_ptr<Texture> ReadPicture(const std::filesystem::path& file) {
    const auto bytes = ReadWholeFileBytes(file);
    return bytes ? Texture::FromImageBytes(*bytes) : nullptr;
}

std::vector<std::filesystem::path> PictureFiles(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A path that is no directory is returned unchecked, so a missing file shows up as the read
    // failure in Open.
    if (!fs::is_directory(path, ec)) return {fs::path(path)};
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(path, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".png") files.push_back(entry.path());
    }
    // Directory order is unspecified, and this sets the playing order. It goes by characters:
    // 10.png comes before 2.png.
    std::sort(files.begin(), files.end());
    return files;
}

long long NowFrame() { return Engine::HasCurrent() ? Engine::Current().currentFrame() : 0; }

}  // namespace

std::vector<CameraDevice> DeviceCameras::devices() {
    std::vector<CameraDevice> list;
    for (size_t i = 0; i < s_standIns.size(); ++i) {
        // Phones list the back camera first and the front (selfie) camera second.
        list.push_back({"Stand-in camera " + std::to_string(i) + " (" + s_standIns[i] + ")", i == 1});
    }
    return list;
}

void DeviceCameras::AddStandIn(const std::string& path) { s_standIns.push_back(path); }

// The three unnamed arguments have no effect: the pictures keep the size of their files.
std::unique_ptr<LiveCameraPicture> LiveCameraPicture::Open(int index, int, int, int) {
    if (index < 0 || index >= DeviceCameras::count()) {
        throw CameraError("Camera index out of range: " + std::to_string(index));
    }
    const std::string& source = DeviceCameras::standInPath(index);
    std::vector<std::shared_ptr<Texture>> frames;
    for (const auto& file : PictureFiles(source)) {
        if (auto tex = ReadPicture(file)) frames.push_back(std::move(tex));
    }
    // Leaves at least one frame, which width(), height() and the remainder in Refresh rely on.
    if (frames.empty()) throw CameraError("Cannot read camera frames: " + source);
    return std::unique_ptr<LiveCameraPicture>(new LiveCameraPicture(index, std::move(frames)));
}

LiveCameraPicture::LiveCameraPicture(int index, std::vector<std::shared_ptr<Texture>> frames)
    : m_index(index), m_frames(std::move(frames)),
      m_texture(std::make_shared<Texture>(kPlaceholderSize, kPlaceholderSize, Color32{0, 0, 0, 255})) {
    m_texture->name = "LiveCameraPicture";
}

void LiveCameraPicture::Play() {
    if (m_playing) return;
    m_playing = true;
    m_startFrame = NowFrame();
    // Forgets the frame last shown, so the first Refresh after a restart does not return early.
    m_shownFrame = -1;
}

void LiveCameraPicture::Stop() { m_playing = false; }

bool LiveCameraPicture::SizeKnown() const { return m_playing && NowFrame() > m_startFrame; }

int LiveCameraPicture::width() { return SizeKnown() ? m_frames.front()->width() : kPlaceholderSize; }
int LiveCameraPicture::height() { return SizeKnown() ? m_frames.front()->height() : kPlaceholderSize; }

const std::shared_ptr<Texture>& LiveCameraPicture::texture() {
    Refresh();
    return m_texture;
}

void LiveCameraPicture::Refresh() {
    if (!SizeKnown()) return;
    const long long now = NowFrame();
    if (now == m_shownFrame) return;
    m_shownFrame = now;
    // One picture per engine frame, repeating: with three pictures and a start at frame 10, frame
    // 11 shows index 1, frame 12 index 2 and frame 13 index 0.
    const auto& frame = m_frames[static_cast<size_t>((now - m_startFrame) % static_cast<long long>(m_frames.size()))];
    // The texture object stays the same, so a material holding it sees every new frame.
    if (m_texture->width() != frame->width() || m_texture->height() != frame->height()) {
        m_texture->LoadImage(frame->EncodeToPNG());
    }
    m_texture->SetPixels32(frame->pixels());
    m_texture->Apply();
}

}  // namespace engine
