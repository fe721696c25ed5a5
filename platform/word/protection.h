#pragma once

// Document protection as the file keeps it (w:documentProtection in the settings part). The
// password is never kept: only a salted, iterated SHA-512 hash of it, which is what Word's own
// files carry in the same attributes.

#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "platform/word/word_constants.h"
#include "platform/word/xml_names.h"

namespace zudu::word {

struct ProtectionRecord {
    int type = wdNoProtection;
    std::string algorithmName;  // empty when no password was given
    std::string hashValue;      // base64
    std::string saltValue;      // base64
    int spinCount = 0;

    bool operator==(const ProtectionRecord&) const = default;
};

ProtectionRecord MakeProtection(int type, std::u16string_view password);
// A protection without a password accepts every password, as Word does.
bool PasswordMatches(const ProtectionRecord& record, std::u16string_view password);

// Reads w:documentProtection of a w:settings element; an element without enforcement is no
// protection.
ProtectionRecord ReadProtection(pugi::xml_node settings, const WordNames& names);
// Replaces (or removes, for wdNoProtection) w:documentProtection, at its place in the schema.
void WriteProtection(pugi::xml_node settings, const ProtectionRecord& record,
                     const WordNames& names);

}  // namespace zudu::word
