// The seed of a randomized test: fixed, so that a run repeats, unless
// KR420_SEED names another; printed either way, so that a failure can be
// run again.
#pragma once

#include <cstdio>
#include <cstdlib>

inline unsigned TestSeed()
{
    const char* env = std::getenv("KR420_SEED");
    unsigned seed = env ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : 20261218u;
    std::printf("random seed %u (set KR420_SEED to repeat another)\n", seed);
    return seed;
}
