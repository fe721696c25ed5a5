#pragma once

// An X server of the test's own (Xvfb), so that tests which own the selection or move the pointer
// never meet tests running at the same time on a shared display. While it runs, DISPLAY names it.
// It does not reset when its last client leaves, so tests can connect and disconnect freely.

#include <sys/types.h>

#include <string>

namespace zudu::testing {

class PrivateXServer {
  public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // False when no Xvfb could be started.
    bool Running() const { return pid_ > 0; }

  private:
    pid_t pid_ = -1;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};

}  // namespace zudu::testing
