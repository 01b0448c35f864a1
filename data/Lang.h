#pragma once
// The user-interface languages, in the order of the message lists.
enum class Lang : int { JP = 0, ENG = 1, SC = 2, TC = 3, K = 4, NONE = 5 };
