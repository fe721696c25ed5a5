#pragma once

// The password with which the program protects the open Word document while it is locked. It is
// a setting, "Password" of section "Document" in "config.ini", so that it is not built into the
// program; its default is the value every earlier version used, so documents those versions
// protected still unprotect. It is never written to any output.

#include <string>

namespace zudu {

inline constexpr char16_t kDocumentPasswordSection[] = u"Document";
inline constexpr char16_t kDocumentPasswordKey[] = u"Password";

std::u16string DocumentPassword();

}  // namespace zudu
