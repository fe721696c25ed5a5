// The libcurl entry points the program calls, bound to the library only at the first call.
//
// libcurl brings its TLS, Kerberos, LDAP, SSH and RTMP libraries with it; linked at start they
// cost several MiB of resident memory in a program that may sit idle without a single transfer.
// These definitions take the place of the library's own at link time and load "libcurl.so.4"
// (with everything it needs) when the first of them is called. Without the library every call
// fails the way libcurl reports a failed start.

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>
#include <type_traits>

#include "platform/win/lazy_library.h"

namespace {

struct CurlFunctions {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_reset) easy_reset = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_escape) easy_escape = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_getdate) getdate = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
};

CurlFunctions LoadCurl() {
    CurlFunctions functions;
    static const zudu::win::LazyLibrary library("libcurl.so.4");
    if (!library.Loaded())
        return functions;
    auto bind = [](auto& function, const char* name) {
        function = library.Bound<std::remove_reference_t<decltype(function)>>(name);
    };
    bind(functions.global_init, "curl_global_init");
    bind(functions.easy_init, "curl_easy_init");
    bind(functions.easy_setopt, "curl_easy_setopt");
    bind(functions.easy_perform, "curl_easy_perform");
    bind(functions.easy_getinfo, "curl_easy_getinfo");
    bind(functions.easy_reset, "curl_easy_reset");
    bind(functions.easy_cleanup, "curl_easy_cleanup");
    bind(functions.easy_strerror, "curl_easy_strerror");
    bind(functions.easy_escape, "curl_easy_escape");
    bind(functions.free, "curl_free");
    bind(functions.getdate, "curl_getdate");
    bind(functions.slist_append, "curl_slist_append");
    bind(functions.slist_free_all, "curl_slist_free_all");
    bind(functions.multi_init, "curl_multi_init");
    bind(functions.multi_add_handle, "curl_multi_add_handle");
    bind(functions.multi_remove_handle, "curl_multi_remove_handle");
    bind(functions.multi_perform, "curl_multi_perform");
    bind(functions.multi_poll, "curl_multi_poll");
    bind(functions.multi_info_read, "curl_multi_info_read");
    bind(functions.multi_cleanup, "curl_multi_cleanup");
    return functions;
}

const CurlFunctions& Curl() {
    static const CurlFunctions functions = LoadCurl();
    return functions;
}

// Calls the library's function when it has one, else gives the failure answer.
template <typename Function, typename Result, typename... Args>
Result Forward(Function function, Result failure, Args... args) {
    return function != nullptr ? function(args...) : failure;
}

using AnyFunction = void (*)();

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
    return Forward(Curl().global_init, CURLE_FAILED_INIT, flags);
}

CURL* curl_easy_init(void) {
    return Forward(Curl().easy_init, static_cast<CURL*>(nullptr));
}

// The signatures are libcurl's own, with an enumeration before the dots, whose promotion clang
// warns of; the value is an int either way.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif

// The value's type follows from the option's number, as in libcurl itself.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    const auto setopt = Curl().easy_setopt;
    if (setopt == nullptr)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode result;
    // The branches differ in the type they read, which the clone check does not compare.
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = setopt(handle, option, va_arg(args, long));  // NOLINT(bugprone-branch-clone)
    else if (option >= CURLOPTTYPE_FUNCTIONPOINT && option < CURLOPTTYPE_OFF_T)
        result = setopt(handle, option, va_arg(args, AnyFunction));
    else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB)
        result = setopt(handle, option, va_arg(args, curl_off_t));
    else  // objects and blobs
        result = setopt(handle, option, va_arg(args, void*));
    va_end(args);
    return result;
}

CURLcode curl_easy_perform(CURL* handle) {
    return Forward(Curl().easy_perform, CURLE_FAILED_INIT, handle);
}

// Every piece of information is answered through one pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    va_list args;
    va_start(args, info);
    void* answer = va_arg(args, void*);
    va_end(args);
    return Forward(Curl().easy_getinfo, CURLE_FAILED_INIT, handle, info, answer);
}

#ifdef __clang__
#pragma clang diagnostic pop
#endif

void curl_easy_reset(CURL* handle) {
    if (Curl().easy_reset != nullptr)
        Curl().easy_reset(handle);
}

void curl_easy_cleanup(CURL* handle) {
    if (Curl().easy_cleanup != nullptr)
        Curl().easy_cleanup(handle);
}

const char* curl_easy_strerror(CURLcode code) {
    return Forward(Curl().easy_strerror, "libcurl could not be loaded", code);
}

char* curl_easy_escape(CURL* handle, const char* text, int length) {
    return Forward(Curl().easy_escape, static_cast<char*>(nullptr), handle, text, length);
}

void curl_free(void* pointer) {
    if (Curl().free != nullptr)
        Curl().free(pointer);
}

time_t curl_getdate(const char* text, const time_t* now) {
    return Forward(Curl().getdate, static_cast<time_t>(-1), text, now);
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    return Forward(Curl().slist_append, static_cast<curl_slist*>(nullptr), list, text);
}

void curl_slist_free_all(curl_slist* list) {
    if (Curl().slist_free_all != nullptr)
        Curl().slist_free_all(list);
}

CURLM* curl_multi_init(void) {
    return Forward(Curl().multi_init, static_cast<CURLM*>(nullptr));
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
    return Forward(Curl().multi_add_handle, CURLM_INTERNAL_ERROR, multi, handle);
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
    return Forward(Curl().multi_remove_handle, CURLM_INTERNAL_ERROR, multi, handle);
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    return Forward(Curl().multi_perform, CURLM_INTERNAL_ERROR, multi, running);
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned int count, int timeout,
                          int* ready) {
    return Forward(Curl().multi_poll, CURLM_INTERNAL_ERROR, multi, extra, count, timeout, ready);
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
    return Forward(Curl().multi_info_read, static_cast<CURLMsg*>(nullptr), multi, left);
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    return Forward(Curl().multi_cleanup, CURLM_INTERNAL_ERROR, multi);
}

}  // extern "C"
