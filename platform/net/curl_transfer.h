#pragma once

// One HTTP exchange over libcurl, with the read time-out measured as TIdHTTP measures it: the
// longest silence of the peer after the connection is made. Throws only when no answer came.

#include <string>

#include "platform/net/http_types.h"

namespace zudu::net {

struct TransferRequest {
    std::string Method;  // "GET" or "POST"
    std::string Url;
    const std::string* Body = nullptr;  // sent as the request body when set
    std::string ContentType;
};

HttpResponse RunCurlTransfer(const HttpSettings& settings, const TransferRequest& request);

}  // namespace zudu::net
