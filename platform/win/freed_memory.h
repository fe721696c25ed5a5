#pragma once

namespace zudu::win {

// Hands the pages that the allocator holds free back to the system: start-up builds and drops a
// good deal (the document's parts, images, the splash), and the allocator keeps those pages
// resident otherwise.
void ReturnFreedMemory();

}  // namespace zudu::win
