#pragma once

// An X server of the test's own (Xvfb), so that tests which own the selection or move the pointer
// never meet tests running at the same time on a shared display. While it runs, DISPLAY names it.
// It does not reset when its last client leaves, so tests can connect and disconnect freely.
// With a window manager (openbox) it is a desktop as a translator has one: focus, stacking and
// placement of windows go through the manager, as they do outside the tests.

#include <sys/types.h>

#include <string>

namespace zudu::testing {

class PrivateXServer {
  public:
    enum class Desktop { Bare, WithWindowManager };
    explicit PrivateXServer(Desktop desktop = Desktop::Bare);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // False when no Xvfb could be started.
    bool Running() const { return pid_ > 0; }
    // False when a window manager was asked for and did not start.
    bool HasWindowManager() const { return windowManagerPid_ > 0; }

  private:
    void StartWindowManager();

    pid_t pid_ = -1;
    pid_t windowManagerPid_ = -1;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};

}  // namespace zudu::testing
