#include "ui/login/login_requests.h"

#include "foundation/text_routines.h"
#include "platform/text/code_page.h"
#include "platform/text/trim.h"

namespace zudu::ui {

namespace {

bool EqualsNoCase(std::u16string_view text, std::u16string_view lowerCase) {
    if (text.size() != lowerCase.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != lowerCase[i])
            return false;
    }
    return true;
}

std::u16string Encoded(std::u16string_view value) {
    return text::AnsiToWide(UrlEncodeUtf8Login(std::u16string(value)));
}

bool IsSessionItem(std::u16string_view item) {
    const auto equals = item.find(u'=');
    return equals != std::u16string_view::npos && equals + 1 < item.size() &&
           EqualsNoCase(item.substr(0, equals), u"sessionid");
}

}  // namespace

std::u16string LoginHost(std::u16string_view host, bool useInNet) {
    return useInNet ? u"in" + std::u16string(host) : std::u16string(host);
}

std::u16string FirstLoginUrl(std::u16string_view host, std::u16string_view user,
                             std::u16string_view password) {
    return u"http://" + std::u16string(host) + u"/index.php?username=" + Encoded(user) +
           u"&userpwd=" + Encoded(password);
}

std::u16string SecondLoginUrl(std::u16string_view host, std::u16string_view user,
                              std::u16string_view password) {
    return u"http://" + std::u16string(host) + u"/index.php?do=interface&Action=login&Username=" +
           Encoded(user) + u"&Password=" + Encoded(password);
}

bool RefusesLogin(std::u16string_view firstReply) {
    return text::TrimWhiteAndControl(firstReply).empty() || EqualsNoCase(firstReply, u"no user") ||
           EqualsNoCase(firstReply, u"false");
}

bool HasSessionId(std::u16string_view reply) {
    if (text::TrimWhiteAndControl(reply).empty())
        return false;
    std::size_t start = 0;
    while (true) {
        const auto colon = reply.find(u':', start);
        if (IsSessionItem(reply.substr(start, colon - start)))
            return true;
        if (colon == std::u16string_view::npos)
            return false;
        start = colon + 1;
    }
}

}  // namespace zudu::ui
