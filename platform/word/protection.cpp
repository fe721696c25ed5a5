#include "platform/word/protection.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <vector>

#include "platform/word/word_error.h"

namespace zudu::word {
namespace {

// Word's own spin count for the hash, and the largest it accepts in a file: a file is outside
// input, and a spin count near 2^31 would keep one password check busy for many minutes.
constexpr int kSpinCount = 100000;
constexpr int kMaxSpinCount = 10000000;

std::string Base64(const unsigned char* data, std::size_t size) {
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::vector<unsigned char> Unbase64(std::string_view text) {
    std::vector<unsigned char> out(3 * (text.size() / 4 + 1));
    int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (written < 0) {
        return {};
    }
    std::size_t size = static_cast<std::size_t>(written);
    // EVP_DecodeBlock counts the padding as zero bytes.
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) {
        --size;
    }
    out.resize(size);
    return out;
}

const EVP_MD* Digest(std::string_view name) {
    if (name == "SHA-1") {
        return EVP_sha1();
    }
    if (name == "SHA-256") {
        return EVP_sha256();
    }
    if (name == "SHA-384") {
        return EVP_sha384();
    }
    if (name == "SHA-512") {
        return EVP_sha512();
    }
    return nullptr;
}

// hash = H(salt + password as UTF-16LE); then spinCount times hash = H(hash + iteration as
// 32-bit little endian).
std::vector<unsigned char> IteratedHash(const EVP_MD* digest,
                                        const std::vector<unsigned char>& salt,
                                        std::u16string_view password, int spinCount) {
    std::vector<unsigned char> input(salt);
    for (char16_t unit : password) {
        input.push_back(static_cast<unsigned char>(unit & 0xFF));
        input.push_back(static_cast<unsigned char>(unit >> 8));
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> hash{};
    unsigned int size = 0;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, digest, nullptr);
    EVP_DigestUpdate(context, input.data(), input.size());
    EVP_DigestFinal_ex(context, hash.data(), &size);
    for (int i = 0; i < spinCount; ++i) {
        unsigned char iteration[4] = {static_cast<unsigned char>(i & 0xFF),
                                      static_cast<unsigned char>((i >> 8) & 0xFF),
                                      static_cast<unsigned char>((i >> 16) & 0xFF),
                                      static_cast<unsigned char>((i >> 24) & 0xFF)};
        EVP_DigestInit_ex(context, digest, nullptr);
        EVP_DigestUpdate(context, hash.data(), size);
        EVP_DigestUpdate(context, iteration, sizeof iteration);
        EVP_DigestFinal_ex(context, hash.data(), &size);
    }
    EVP_MD_CTX_free(context);
    return {hash.begin(), hash.begin() + size};
}

std::string_view EditValue(int type) {
    switch (type) {
        case wdAllowOnlyRevisions:
            return "trackedChanges";
        case wdAllowOnlyComments:
            return "comments";
        case wdAllowOnlyFormFields:
            return "forms";
        default:
            return "readOnly";
    }
}

int TypeFromEditValue(std::string_view edit) {
    if (edit == "trackedChanges") {
        return wdAllowOnlyRevisions;
    }
    if (edit == "comments") {
        return wdAllowOnlyComments;
    }
    if (edit == "forms") {
        return wdAllowOnlyFormFields;
    }
    if (edit == "readOnly") {
        return wdAllowOnlyReading;
    }
    return wdNoProtection;
}

// Children of w:settings that the schema puts before w:documentProtection.
constexpr std::array<std::string_view, 34> kBeforeProtection = {"writeProtection",
                                                                "view",
                                                                "zoom",
                                                                "removePersonalInformation",
                                                                "removeDateAndTime",
                                                                "doNotDisplayPageBoundaries",
                                                                "displayBackgroundShape",
                                                                "printPostScriptOverText",
                                                                "printFractionalCharacterWidth",
                                                                "printFormsData",
                                                                "embedTrueTypeFonts",
                                                                "embedSystemFonts",
                                                                "saveSubsetFonts",
                                                                "saveFormsData",
                                                                "mirrorMargins",
                                                                "alignBordersAndEdges",
                                                                "bordersDoNotSurroundHeader",
                                                                "bordersDoNotSurroundFooter",
                                                                "gutterAtTop",
                                                                "hideSpellingErrors",
                                                                "hideGrammaticalErrors",
                                                                "activeWritingStyle",
                                                                "proofState",
                                                                "formsDesign",
                                                                "attachedTemplate",
                                                                "linkStyles",
                                                                "stylePaneFormatFilter",
                                                                "stylePaneSortMethod",
                                                                "documentType",
                                                                "mailMerge",
                                                                "revisionView",
                                                                "trackRevisions",
                                                                "doNotTrackMoves",
                                                                "doNotTrackFormatting"};

bool ComesBeforeProtection(std::string_view local) {
    for (std::string_view name : kBeforeProtection) {
        if (name == local) {
            return true;
        }
    }
    return false;
}

}  // namespace

ProtectionRecord MakeProtection(int type, std::u16string_view password) {
    ProtectionRecord record;
    record.type = type;
    if (password.empty()) {
        return record;
    }
    std::vector<unsigned char> salt(16);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) {
        throw WordError("无法保护文档：没有可用的随机数。");
    }
    record.algorithmName = "SHA-512";
    record.spinCount = kSpinCount;
    record.saltValue = Base64(salt.data(), salt.size());
    std::vector<unsigned char> hash = IteratedHash(EVP_sha512(), salt, password, kSpinCount);
    record.hashValue = Base64(hash.data(), hash.size());
    return record;
}

bool PasswordMatches(const ProtectionRecord& record, std::u16string_view password) {
    if (record.hashValue.empty()) {
        return true;
    }
    const EVP_MD* digest = Digest(record.algorithmName);
    if (!digest || record.spinCount < 0 || record.spinCount > kMaxSpinCount) {
        return false;
    }
    std::vector<unsigned char> hash =
        IteratedHash(digest, Unbase64(record.saltValue), password, record.spinCount);
    return Base64(hash.data(), hash.size()) == record.hashValue;
}

ProtectionRecord ReadProtection(pugi::xml_node settings, const WordNames& names) {
    ProtectionRecord record;
    pugi::xml_node element = settings.child(names.Q("documentProtection").c_str());
    if (!element) {
        return record;
    }
    std::string_view enforcement = element.attribute(names.Q("enforcement").c_str()).value();
    if (!(enforcement == "1" || enforcement == "true" || enforcement == "on")) {
        return record;
    }
    record.type = TypeFromEditValue(element.attribute(names.Q("edit").c_str()).value());
    record.algorithmName = element.attribute(names.Q("algorithmName").c_str()).value();
    record.hashValue = element.attribute(names.Q("hashValue").c_str()).value();
    record.saltValue = element.attribute(names.Q("saltValue").c_str()).value();
    record.spinCount = element.attribute(names.Q("spinCount").c_str()).as_int();
    if (record.hashValue.empty() && element.attribute(names.Q("hash").c_str())) {
        // Older files name the algorithm by number; such a password cannot be checked here, so
        // it is kept as a hash that nothing matches rather than dropped.
        record.hashValue = element.attribute(names.Q("hash").c_str()).value();
        record.saltValue = element.attribute(names.Q("salt").c_str()).value();
        record.algorithmName = "legacy";
    }
    return record;
}

void WriteProtection(pugi::xml_node settings, const ProtectionRecord& record,
                     const WordNames& names) {
    std::string name = names.Q("documentProtection");
    settings.remove_child(name.c_str());
    if (record.type == wdNoProtection) {
        return;
    }
    pugi::xml_node after;
    for (pugi::xml_node child : settings.children()) {
        if (child.type() == pugi::node_element && ComesBeforeProtection(LocalName(child.name()))) {
            after = child;
        }
    }
    pugi::xml_node element = after ? settings.insert_child_after(name.c_str(), after)
                                   : settings.prepend_child(name.c_str());
    element.append_attribute(names.Q("edit").c_str())
        .set_value(std::string(EditValue(record.type)).c_str());
    element.append_attribute(names.Q("enforcement").c_str()).set_value("1");
    if (!record.hashValue.empty()) {
        element.append_attribute(names.Q("algorithmName").c_str())
            .set_value(record.algorithmName.c_str());
        element.append_attribute(names.Q("hashValue").c_str()).set_value(record.hashValue.c_str());
        element.append_attribute(names.Q("saltValue").c_str()).set_value(record.saltValue.c_str());
        element.append_attribute(names.Q("spinCount").c_str()).set_value(record.spinCount);
    }
}

}  // namespace zudu::word
