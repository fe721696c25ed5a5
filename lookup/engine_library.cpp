#include "lookup/engine_library.h"

#include <dlfcn.h>

#include <array>
#include <mutex>
#include <set>
#include <utility>

#include "foundation/shared_state.h"
#include "platform/text/utf8.h"
#include "platform/win/message_box.h"
#include "platform/win/program_folder.h"

namespace zudu {
namespace {

constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 8> kEngineLibraries{{
    {u"谷歌翻译", u"TransGoogle"},
    {u"百度翻译", u"TransBaidu"},
    {u"网络中国", u"TransWlzg"},
    {u"雅虎翻译", u"TransYahoo"},
    {u"有道翻译", u"TransYoudao"},
    {u"WorldLingo翻译", u"TransWorldLingo"},
    {u"厦门大学翻译", u"TransXiaMen"},
    {u"企业翻译", u"TransVesk"},
}};

// Whether this is the first failure to load the library at `path` in this run. A missing plug-in
// is reported once: every look-up and every sentence of the full-text walk asks for it again, and
// a box each time would tell the user nothing new. Kept by path, so that a library of another
// program folder is reported by itself.
bool FirstFailureOf(const std::string& path) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    return reported.insert(path).second;
}

}  // namespace

std::u16string EngineDisplayNameToDll(const std::u16string& name) {
    for (const auto& [displayName, library] : kEngineLibraries) {
        if (name == displayName)
            return std::u16string(library);
    }
    return name;
}

void* LoadEngineDll(std::u16string& name) {
    name = EngineDisplayNameToDll(name);
    // The file system takes names as UTF-8, this system's 8-bit code page.
    const std::string path = (win::ProgramFolder() / text::ToUtf8(name + u".so")).string();
    WriteDiagnosticLine(u"正在装载" + text::FromUtf8(path));
    // RTLD_LOCAL keeps one plug-in's symbols from answering for another's; dlopen of a library
    // already loaded returns the same handle, and nothing ever closes it.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    EngineLibrary.store(library);
    if (library == nullptr) {
        const char* reason = dlerror();
        WriteDiagnosticLine(u"无法装载" + text::FromUtf8(path) + u": " +
                            text::FromUtf8(reason != nullptr ? reason : ""));
        if (FirstFailureOf(path))
            win::ShowMessageBox(u"loading Dll file error!", u"zudu");
    }
    return library;
}

const ZuduEngineClass* ResolveEngineClass(void* library) {
    if (library == nullptr)
        return nullptr;
    auto transClass =
        reinterpret_cast<ZuduTransClassFunction>(dlsym(library, ZUDU_TRANS_CLASS_SYMBOL));
    return transClass ? transClass() : nullptr;
}

}  // namespace zudu
