#include "tests/plugins/support/plugin_program_folder.h"

#include "foundation/shared_state.h"
#include "lookup/engine_bridge.h"
#include "tests/lookup/support/recording_window.h"

namespace zudu::testing {

namespace fs = std::filesystem;

PluginProgramFolder::PluginProgramFolder() {
    for (const char* library : {"TransHaici.so", "TransWenguo.so", "TransVesk.so"})
        fs::copy_file(BuiltProgramFolder() / library, File(library));
    // The dictionary is large and only read: the built one serves every test.
    if (fs::exists(BuiltProgramFolder() / "haici-cedict.sqlite"))
        fs::create_symlink(BuiltProgramFolder() / "haici-cedict.sqlite",
                           File("haici-cedict.sqlite"));
    fs::create_directories(CorpusFolder());
}

void PluginProgramFolder::InstallSampleCorpus() const {
    for (const auto& entry : fs::directory_iterator(BuiltProgramFolder() / "corpus"))
        fs::copy_file(entry.path(), CorpusFolder() / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
}

void PluginProgramFolder::AddCorpusFile(const fs::path& source, const std::string& name) const {
    fs::copy_file(source, CorpusFolder() / name, fs::copy_options::overwrite_existing);
}

PMeanSecArr LookUpWith(const std::u16string& library, const std::u16string& text,
                       std::int32_t srcLcid, std::int32_t tarLcid) {
    ResetLookupState();
    CallDictionaryEngine(library, text, srcLcid, tarLcid);
    return MeanSecs;
}

TQiyeResultArr CorpusHits(const std::u16string& text, std::int32_t srcLcid, std::int32_t tarLcid) {
    ResetLookupState();
    CallTranslateEngine(u"TransVesk", text, srcLcid, tarLcid);
    return QiyeResults;
}

std::vector<std::u16string> SenseTexts(const PMeanSecArr& sections) {
    std::vector<std::u16string> texts;
    for (const auto& section : sections)
        for (const auto& sense : section.Senses)
            texts.push_back(sense.SenseText);
    return texts;
}

}  // namespace zudu::testing
