// A configurable engine plug-in for the tests, built under the names of the real engines. It
// reads what to do from "fake_engines.ini" next to its own library file at every call, so a test
// sets the behaviour by writing that file:
//
//   [TransGoogle]                   the section of the library's base name
//   answer=text                     the answer to any query ...
//   answer.<query>=text             ... or to this query (UTF-8; "{query}" stands for the query)
//   pairs=1033-2052,2052-1033       the pairs served (all when missing)
//   fail=<code>:<message>           translate / look_up fail with this code and message
//   fail_pair=<code>:<message>      supports_pair fails
//   sleep_ms=<n>                    translate / look_up first sleep this long
//   hold_until=<file>               ... or wait until this file exists in the folder (10 s at most)
//   entered=<file>                  create this file in the folder when translate / look_up start
//   sense=<pos>|<number>|<sense>|<extra>|<key>    one section with one sense per line; repeatable
//   qiye=<kind>|<source>|<target>|<term source>   one corpus hit per line; repeatable
//   qiye.<query>=...                ... or hits for this query only (UTF-8)
//   answer_from_try=<n>             translate answers nothing before the library's n-th call
//   abi_version=<n>                 the interface version the class claims
//   no_object=1                     create makes no object
//   orphan_sense=1                  look_up first hands a sense before any section
//
// Every operation appends a line to "fake_engine_calls.log" in the same folder:
//   <library> <operation> <object number> engine=<FEngineName> session=<FSessionId>
//   src=<lcid> tar=<lcid> text=<FText>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "plugins/zudu_engine_abi.h"

namespace {

namespace fs = std::filesystem;

struct FakeObject {
    ZuduEngineObject base;  // first, as the interface requires
    int number = 0;
};

std::atomic<int> objectCount{0};
std::mutex logMutex;

fs::path LibraryPath() {
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&LibraryPath), &info);
    return fs::path(info.dli_fname ? info.dli_fname : "");
}

std::string LibraryName() {
    return LibraryPath().stem().string();
}

fs::path Folder() {
    return LibraryPath().parent_path();
}

// The library's section of the behaviour file: key -> values in file order.
std::multimap<std::string, std::string> Settings() {
    std::multimap<std::string, std::string> settings;
    std::ifstream file(Folder() / "fake_engines.ini");
    const std::string wanted = "[" + LibraryName() + "]";
    bool inSection = false;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inSection = line == wanted;
            continue;
        }
        const auto equals = line.find('=');
        if (inSection && equals != std::string::npos) {
            settings.emplace(line.substr(0, equals), line.substr(equals + 1));
        }
    }
    return settings;
}

std::string Setting(const std::multimap<std::string, std::string>& settings, const std::string& key,
                    const std::string& fallback = {}) {
    const auto found = settings.find(key);
    return found == settings.end() ? fallback : found->second;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

std::u16string Utf16(const std::string& utf8) {
    std::u16string result;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        char32_t code = lead;
        std::size_t length = 1;
        if (lead >= 0xF0) {
            code = lead & 0x07;
            length = 4;
        } else if (lead >= 0xE0) {
            code = lead & 0x0F;
            length = 3;
        } else if (lead >= 0xC0) {
            code = lead & 0x1F;
            length = 2;
        }
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += length;
        if (code >= 0x10000) {
            code -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            result.push_back(static_cast<char16_t>(code));
        }
    }
    return result;
}

std::string Utf8(ZuduText text) {
    std::string result;
    for (std::size_t i = 0; i < text.length; ++i) {
        char32_t code = text.units[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.length) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text.units[++i] - 0xDC00);
        }
        if (code < 0x80) {
            result += static_cast<char>(code);
        } else if (code < 0x800) {
            result += static_cast<char>(0xC0 | (code >> 6));
            result += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            result += static_cast<char>(0xE0 | (code >> 12));
            result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            result += static_cast<char>(0xF0 | (code >> 18));
            result += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return result;
}

// Keeps the UTF-16 form alive while the host copies it.
struct Text {
    std::u16string units;
    explicit Text(const std::string& utf8) : units(Utf16(utf8)) {}
    ZuduText Abi() const {
        return ZuduText{reinterpret_cast<const ZuduUnit*>(units.data()), units.size()};
    }
};

std::string ReplaceQuery(std::string text, const std::string& query) {
    for (auto at = text.find("{query}"); at != std::string::npos;
         at = text.find("{query}", at + query.size())) {
        text.replace(at, 7, query);
    }
    return text;
}

void Log(const FakeObject* object, const char* operation) {
    std::lock_guard lock(logMutex);
    std::ofstream log(Folder() / "fake_engine_calls.log", std::ios::app);
    log << LibraryName() << ' ' << operation << ' ' << object->number
        << " engine=" << Utf8(object->base.engine_name)
        << " session=" << Utf8(object->base.session_id) << " src=" << object->base.src_lcid
        << " tar=" << object->base.tar_lcid << " text=" << Utf8(object->base.text) << '\n';
}

// How often this library was asked to translate, this call included (the library may be loaded
// anew for every call, so the calls log counts).
int TranslateCalls() {
    std::lock_guard lock(logMutex);
    std::ifstream log(Folder() / "fake_engine_calls.log");
    const std::string wanted = LibraryName() + " translate ";
    int calls = 0;
    for (std::string line; std::getline(log, line);)
        calls += line.rfind(wanted, 0) == 0;
    return calls;
}

// Applies a "code:message" failure setting; returns the code (0 for none).
int32_t Fail(const ZuduEngineObject* object, const std::string& failure) {
    if (failure.empty())
        return ZUDU_ENGINE_OK;
    const auto colon = failure.find(':');
    const int32_t code = std::atoi(failure.substr(0, colon).c_str());
    const Text message(colon == std::string::npos ? std::string() : failure.substr(colon + 1));
    object->host->set_error(object->host->context, message.Abi());
    return code;
}

void Delay(const std::multimap<std::string, std::string>& settings) {
    const std::string entered = Setting(settings, "entered");
    if (!entered.empty())
        std::ofstream(Folder() / entered).put('1');
    const int sleepMs = std::atoi(Setting(settings, "sleep_ms", "0").c_str());
    if (sleepMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    const std::string holdUntil = Setting(settings, "hold_until");
    if (holdUntil.empty())
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(Folder() / holdUntil) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

ZuduEngineObject* Create();

int32_t Translate(ZuduEngineObject* object, const ZuduTranslateArgs* args) {
    auto* fake = reinterpret_cast<FakeObject*>(object);
    Log(fake, args->reserved == nullptr && args->database && args->query ? "translate"
                                                                         : "translate-bad-args");
    const auto settings = Settings();
    Delay(settings);
    if (const int32_t code = Fail(object, Setting(settings, "fail")))
        return code;

    const std::string query = Utf8(object->text);
    const std::string qiyeKey = settings.count("qiye." + query) ? "qiye." + query : "qiye";
    for (auto [at, end] = settings.equal_range(qiyeKey); at != end; ++at) {
        const auto parts = Split(at->second, '|');
        std::vector<Text> fields;
        const std::string values[13] = {query,
                                        parts.size() > 0 ? parts[0] : "",
                                        parts.size() > 1 ? parts[1] : "",
                                        parts.size() > 2 ? parts[2] : "",
                                        "100%",
                                        "IT",
                                        "author",
                                        "2026-01-01 00:00:00",
                                        parts.size() > 3 ? parts[3] : "",
                                        "",
                                        "",
                                        "",
                                        ""};
        ZuduText abi[13];
        fields.reserve(13);
        for (int i = 0; i < 13; ++i) {
            fields.emplace_back(values[i]);
            abi[i] = fields.back().Abi();
        }
        object->host->add_qiye_result(object->host->context, abi);
    }
    if (TranslateCalls() < std::atoi(Setting(settings, "answer_from_try", "0").c_str()))
        return ZUDU_ENGINE_OK;
    const std::string answer =
        Setting(settings, "answer." + query, Setting(settings, "answer", ""));
    const Text answerText(ReplaceQuery(answer, query));
    object->host->set_answer(object->host->context, answerText.Abi());
    return ZUDU_ENGINE_OK;
}

int32_t LookUp(ZuduEngineObject* object) {
    auto* fake = reinterpret_cast<FakeObject*>(object);
    Log(fake, "look_up");
    const auto settings = Settings();
    Delay(settings);
    if (const int32_t code = Fail(object, Setting(settings, "fail")))
        return code;
    const std::string query = Utf8(object->text);
    if (Setting(settings, "orphan_sense") == "1") {
        const Text orphan("orphan");
        object->host->add_word_mean(object->host->context, orphan.Abi(), orphan.Abi(), orphan.Abi(),
                                    orphan.Abi(), 0);
    }
    for (auto [at, end] = settings.equal_range("sense"); at != end; ++at) {
        const auto parts = Split(ReplaceQuery(at->second, query), '|');
        if (parts.size() < 5)
            continue;
        const Text queryText(query), partOfSpeech(parts[0]), sense(parts[2]), extra(parts[3]),
            spare(""), key(parts[4]);
        object->host->add_mean_section(object->host->context, queryText.Abi(), partOfSpeech.Abi(),
                                       std::atoi(parts[1].c_str()));
        object->host->add_word_mean(object->host->context, sense.Abi(), extra.Abi(), spare.Abi(),
                                    key.Abi(), 0);
    }
    return ZUDU_ENGINE_OK;
}

int32_t SupportsPair(ZuduEngineObject* object, int32_t src, int32_t tar, int32_t* supported) {
    Log(reinterpret_cast<FakeObject*>(object), "supports_pair");
    const auto settings = Settings();
    if (const int32_t code = Fail(object, Setting(settings, "fail_pair")))
        return code;
    const std::string pairs = Setting(settings, "pairs", "*");
    const std::string pair = std::to_string(src) + "-" + std::to_string(tar);
    *supported = pairs == "*" || ("," + pairs + ",").find("," + pair + ",") != std::string::npos;
    return ZUDU_ENGINE_OK;
}

void Destroy(ZuduEngineObject* object) {
    auto* fake = reinterpret_cast<FakeObject*>(object);
    Log(fake, "destroy");
    delete fake;
}

ZuduEngineClass MakeClass() {
    ZuduEngineClass engineClass{};
    engineClass.abi_version = ZUDU_ENGINE_ABI_VERSION;
    engineClass.struct_size = sizeof(ZuduEngineClass);
    engineClass.create = &Create;
    engineClass.translate = &Translate;
    engineClass.look_up = &LookUp;
    engineClass.supports_pair = &SupportsPair;
    engineClass.destroy = &Destroy;
    return engineClass;
}

ZuduEngineClass fakeClass = MakeClass();

ZuduEngineObject* Create() {
    if (Setting(Settings(), "no_object") == "1")
        return nullptr;
    auto* object = new FakeObject{};
    object->base.engine_class = &fakeClass;
    object->number = ++objectCount;
    Log(object, "create");
    return &object->base;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const ZuduEngineClass* TransClass(void) {
    const auto settings = Settings();
    fakeClass.abi_version = static_cast<uint32_t>(std::atoi(
        Setting(settings, "abi_version", std::to_string(ZUDU_ENGINE_ABI_VERSION)).c_str()));
    return &fakeClass;
}
