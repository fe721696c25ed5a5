#include "tests/plugins/online/support/online_program_folder.h"

namespace zudu::testing {

OnlineProgramFolder::OnlineProgramFolder() {
    for (const char* engine :
         {"TransGoogle", "TransBaidu", "TransYoudao", "TransWlzg", "TransYahoo"}) {
        const std::string file = std::string(engine) + ".so";
        std::filesystem::copy_file(BuiltProgramFolder() / file, File(file));
    }
}

}  // namespace zudu::testing
