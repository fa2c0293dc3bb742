#pragma once
// A log of a million mails puts gigabytes of small strings on the heap; with
// 4 KiB pages the kernel's page faults then cost more than reading the file.
// glibc backs its heap with transparent huge pages when the tunable
// glibc.malloc.hugetlb=1 is set, but reads tunables only when a process
// starts. This restarts the running program once with the tunable set.

namespace platform {

// Replaces the process with a fresh start of the same executable and the
// same arguments, the tunable added, when the kernel offers transparent huge
// pages and the tunable is not yet set. Returns (and the program goes on as
// it is) when there is nothing to do or the restart cannot be made.
void RestartWithHugePageHeap(char** argv);

}  // namespace platform
