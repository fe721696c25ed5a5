#pragma once

// A program folder of the test's own with the real online plug-ins of the build in it, and the
// translation services they are sent to: fakes on 127.0.0.1 that check accounts and signatures.

#include <string>

#include "tests/plugins/online/support/fake_services.h"
#include "tests/support/temp_program_folder.h"

namespace zudu::testing {

// The accounts the fakes accept.
inline constexpr const char* kGoogleKey = "AIzaGoodGoogleKey0123456789";
inline constexpr const char* kBaiduAppId = "20240001";
inline constexpr const char* kBaiduSecret = "baiduSecretValue42";
inline constexpr const char* kYoudaoAppKey = "youdao-app-7";
inline constexpr const char* kYoudaoSecret = "youdaoSecretValue42";
inline constexpr const char* kLibreKey = "libreKeyValue42";

class OnlineProgramFolder : public TempProgramFolder {
  public:
    // Copies every online plug-in ("TransGoogle.so", ...) of the build's program folder.
    OnlineProgramFolder();

    // "config.ini" with the given text.
    void SetConfig(const std::string& text) const { WriteFile("config.ini", text); }
};

}  // namespace zudu::testing
