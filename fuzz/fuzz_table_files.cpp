/*
 * Hands each fuzzer input to tableFilesInput and returns 0, as libFuzzer expects.
 */
#include "FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::tableFilesInput(data, size);
    return 0;
}
