#pragma once
// The rules of a hamster's name, shared by every field that names one.
namespace NameRules {
// The most characters a typed name takes.
inline constexpr int kMaxLength = 10;
} // namespace NameRules
