#pragma once
// The device cameras of the platform and their live pictures. This machine has no camera, so the
// list holds only file-backed stand-ins: a PNG file, or a folder of PNG files played in name
// order one per frame. A stand-in reports the camera's usual placeholder size (16 x 16) in the
// frame it starts and its real size from its second frame on, as real devices do.
//
//   auto pic = engine::LiveCameraPicture::Open(0, 750, 1334, 30);  // throws on a bad index
//   pic->Play();
//   ... next frame: pic->width(), pic->height(), pic->texture()
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Texture.h"

namespace engine {

struct CameraDevice {
    std::string name;
    bool isFrontFacing = false;
};

class DeviceCameras {
public:
    // The cameras in platform order.
    static std::vector<CameraDevice> devices();
    static int count() { return static_cast<int>(s_standIns.size()); }
    // Adds a stand-in device that plays the PNG file, or the PNG files of the folder.
    static void AddStandIn(const std::string& path);
    static void ClearStandIns() { s_standIns.clear(); }

    static const std::string& standInPath(int index) { return s_standIns.at(static_cast<size_t>(index)); }

private:
    static inline std::vector<std::string> s_standIns;
};

// The failure of a device camera ("Camera index out of range", "Cannot read camera frames").
class CameraError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LiveCameraPicture {
public:
    static constexpr int kPlaceholderSize = 16;

    // The live picture of device `index` at the requested size and rate; the device may answer
    // with another size. Throws CameraError for an index outside the list or an unreadable source.
    static std::unique_ptr<LiveCameraPicture> Open(int index, int requestedWidth, int requestedHeight, int fps);

    void Play();
    void Stop();
    bool isPlaying() const { return m_playing; }
    // The size reported now: the placeholder until the second frame after Play.
    int width();
    int height();
    // The picture, updated in place each frame it is read while playing.
    const std::shared_ptr<Texture>& texture();
    int deviceIndex() const { return m_index; }

private:
    LiveCameraPicture(int index, std::vector<std::shared_ptr<Texture>> frames);
    void Refresh();
    bool SizeKnown() const;

    int m_index = 0;
    std::vector<std::shared_ptr<Texture>> m_frames;
    std::shared_ptr<Texture> m_texture;
    bool m_playing = false;
    long long m_startFrame = 0;
    long long m_shownFrame = -1;
};

}  // namespace engine
