#pragma once

// The file name of the screen word-capture library in the program folder. The build names the
// library after this line, and the loader loads it by this name.

namespace zudu::capture {

inline constexpr char kCaptureLibraryFileName[] = "GetText.so";

}  // namespace zudu::capture
