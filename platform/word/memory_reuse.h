#pragma once

namespace zudu::word {

// Keeps the memory a closed document gave back within the process, for the next document to
// use. By default the C library hands large blocks, and freed memory at the top of its heap,
// back to the system at once, and the next open takes every page of them again from the kernel:
// for a long document that was about a third of the time its open took. Memory kept this way is
// still reused by anything else the program allocates. Called once at the start of a program
// that opens documents, before the first one is opened.
void KeepFreedMemoryForTheNextDocument();

}  // namespace zudu::word
