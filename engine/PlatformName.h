#pragma once
// The name of the platform the program was built for, as start-up lines report it.
namespace engine {

constexpr const char* PlatformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
    return "OSX";
#elif defined(_WIN32)
    return "Windows";
#else
    return "Linux";
#endif
}

}  // namespace engine
