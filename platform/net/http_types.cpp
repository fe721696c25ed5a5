#include "platform/net/http_types.h"

#include "platform/net/ascii_case.h"

namespace zudu::net {

std::string HttpResponse::Header(std::string_view name) const {
    for (const auto& [headerName, value] : Headers)
        if (EqualsNoCase(headerName, name))
            return value;
    return {};
}

}  // namespace zudu::net
