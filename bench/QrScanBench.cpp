// CPU time of one camera frame read by the code scanner (zbar over a 1280 x 720 picture), the
// work the scan scene does on the main thread each frame while the camera plays.
//
// Two frames: one with a 280-pixel QR code of a real exchange code's length (94 characters) in
// the middle of a light ground, and an empty one of the same ground. The goal is at most 15 ms
// each on one core (half a frame at 30 frames per second); over it, the decode moves off the
// main thread, one frame at a time. It is over it, so the scanner decodes on a worker and the
// main thread keeps only the grey copy of the frame, timed last.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Texture.h"
#include "engine/device/CameraQRScanner.h"
#include "framework/QRCodeEncoder.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kCodeSide = 280;

// A camera-sized frame of a grey-beige ground, with the QR picture in its middle when given.
std::shared_ptr<engine::Texture> Frame(const std::shared_ptr<engine::Texture>& qr) {
    auto frame = std::make_shared<engine::Texture>(kWidth, kHeight, engine::Color32{214, 206, 190, 255});
    if (!qr) return frame;
    const int x0 = (kWidth - qr->width()) / 2, y0 = (kHeight - qr->height()) / 2;
    for (int y = 0; y < qr->height(); ++y)
        for (int x = 0; x < qr->width(); ++x) frame->SetPixel32(x0 + x, y0 + y, qr->GetPixel32(x, y));
    return frame;
}

// An exchange code of 94 characters: two prefix characters and the Base64 of 64 cipher bytes.
const std::string kCode =
    "aBq3N0v8cY1r2XJkWm5ZpL7tH9sGdF4eC6uA0oI2yT8wQ1xR3zV5bK7nM9jE1hU3gS5fD7lP9iO1kJ3mN5bV7cX9zA1sD3fG5hJ7kL9qW1eR3tY5=";

void BM_ScanFrameWithCode(benchmark::State& state) {
    const auto qr = QRCodeEncoder::MakeTexture(kCode, kCodeSide, QRCodeEncoder::Level::M, engine::Color32{0, 0, 0, 255},
                                               engine::Color32{255, 255, 255, 255});
    const auto frame = Frame(qr);
    if (engine::CameraQRScanner::Decode(*frame) != std::vector<std::string>{kCode}) {
        state.SkipWithError("the frame does not read back as the code");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine::CameraQRScanner::Decode(*frame));
}
BENCHMARK(BM_ScanFrameWithCode)->Unit(benchmark::kMillisecond);

void BM_ScanEmptyFrame(benchmark::State& state) {
    const auto frame = Frame(nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(engine::CameraQRScanner::Decode(*frame));
}
BENCHMARK(BM_ScanEmptyFrame)->Unit(benchmark::kMillisecond);

// What stays on the main thread per frame: the frame's grey copy for the worker.
void BM_GreyCopyOnTheMainThread(benchmark::State& state) {
    const auto frame = Frame(nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(engine::CameraQRScanner::GrayOf(*frame));
}
BENCHMARK(BM_GreyCopyOnTheMainThread)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
