#pragma once
// HAM_CONSTINIT: constinit where the compiler can make the object at compile time, so a static
// that reads it while the program starts finds its defaults. clang 14 (the fuzz build's compiler)
// cannot evaluate libstdc++ 12's std::string constructor at compile time: there such an object
// is made dynamically, like any other static.
#if defined(__clang__) && __clang_major__ < 15
#define HAM_CONSTINIT
#else
#define HAM_CONSTINIT constinit
#endif
