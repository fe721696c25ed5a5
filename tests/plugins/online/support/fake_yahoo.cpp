#include "tests/plugins/online/support/fake_services.h"

namespace zudu::testing {

void ServeYahooPages(FakeService& service) {
    service.Get("/page", [](const httplib::Request& request, httplib::Response& response) {
        const std::string target = request.get_param_value("to");
        const std::string translation =
            FakeTranslation(request.get_param_value("text"), target == "zh" ? "zh" : target);
        response.set_content(
            "<html><head><meta charset=\"utf-8\"><title>Translation</title>"
            "</head><body><div class=\"box\"><div id=\"result\">" +
                translation + "</div></div></body></html>",
            "text/html; charset=utf-8");
    });
}

}  // namespace zudu::testing
