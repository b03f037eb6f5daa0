#pragma once

/// Ends the process with `status` once the caller's own objects are gone,
/// without the libraries' teardown at exit. Qt Multimedia's PulseAudio engine,
/// made at a process's first sound, frees its connection there while its loop's
/// thread still runs, and PulseAudio then aborts the process now and then.
/// Output is flushed first; under AddressSanitizer the leak check still runs.
[[noreturn]] void EndProcess(int status);
