#pragma once

// The address of the remote database-interface script, kept in one global for the program's
// life. The document-list pane's search replaces it from "config.ini" before every search.

#include <string>

namespace zudu {

class TJiekouGonfig {
  public:
    TJiekouGonfig();

    std::string Url;
    std::string Shiyongzhe;  // a user name kept beside the address; no request sends it
};

extern TJiekouGonfig JiekouGonfig;

}  // namespace zudu
