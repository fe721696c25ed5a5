#pragma once

// Finding and loading engine plug-ins: display names to library base names, and the library
// "Trans<Name>.so" of the program folder.

#include <string>

#include "plugins/zudu_engine_abi.h"

namespace zudu {

// The library base name of a display name of the full-text dialog or the corpus ("谷歌翻译" ->
// "TransGoogle"); any other text, library base names included, comes back unchanged.
std::u16string EngineDisplayNameToDll(const std::u16string& name);

// Replaces `name` by its library base name and loads that library from the program folder. The
// handle (nullptr when it could not be loaded) is stored in EngineLibrary and returned: a caller
// uses the handle returned to it, since another thread may load a different library at the same
// moment. Libraries are never unloaded. A library that cannot be loaded shows the message
// "loading Dll file error!" the first time in the run, and is only logged afterwards.
void* LoadEngineDll(std::u16string& name);

// The engine class the loaded library exports as TransClass, or nullptr when it exports none.
const ZuduEngineClass* ResolveEngineClass(void* library);

}  // namespace zudu
