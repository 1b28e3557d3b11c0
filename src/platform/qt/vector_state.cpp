// The upper halves of the vector registers cleared where the processor has them.
#include "platform/qt/vector_state.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define KESTREL_X86_VECTORS 1
#endif

namespace kestrel {

#ifdef KESTREL_X86_VECTORS

namespace {

// The instruction exists only where the processor and the system keep 256-bit registers.
__attribute__((target("avx"))) void zeroUpperHalves() {
    _mm256_zeroupper();
}

bool hasWideRegisters() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

} // namespace

void clearUpperVectorHalves() {
    static const bool wide = hasWideRegisters();
    if (wide) zeroUpperHalves();
}

#else

void clearUpperVectorHalves() {}

#endif

} // namespace kestrel
