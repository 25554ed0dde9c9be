// A fuzz target runs input after input in one process, for hours.
// AddressSanitizer keeps freed blocks out of use for a while, so that a use
// after free is caught: 256 MB of them by default, held in the allocator's
// size classes with their red zones, which takes a target past 300 MB within
// a few thousand runs of one input and a long run, whose inputs allocate ever
// other sizes, on towards its memory limit. One run frees a few megabytes at
// most (an ini run about 2.5 MB, a table's caches no more): 16 MB still keeps
// every block a run frees out of use until several runs later.
// It also records the stack of every allocation and of every free, 30 frames
// each by default, in a store that is never emptied: a long run's ever new
// paths through Qt and the engine fill it without end. Five frames still
// name the function that allocated and its callers, which is what a report
// needs. ASAN_OPTIONS overrides both, as it overrides any default.
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=16:malloc_context_size=5";
}
