#pragma once
// The build stamp; it also ends the version text.
class Rev {
public:
    static constexpr const char* buildnum = "20251010";
    static constexpr const char* rev = "20251010";
    static constexpr const char* job = "editor";
};
