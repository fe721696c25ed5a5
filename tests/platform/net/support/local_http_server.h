#pragma once

// A real HTTP server on 127.0.0.1 for tests: handlers are registered on Server() before Start();
// it listens on a port of the system's choosing and serves from a thread of its own until it is
// stopped or destroyed. Every request it received is recorded (without its body).

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zudu::testing {

struct RecordedRequest {
    std::string method;
    std::string target;  // path and query as they came on the request line
    httplib::Headers headers;

    std::string Header(const std::string& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
};

class LocalHttpServer {
  public:
    LocalHttpServer() {
        // Recorded before any handler runs, so a request is in the record by the time its
        // answer reaches the client.
        server_.set_pre_routing_handler(
            [this](const httplib::Request& request, httplib::Response&) {
                std::lock_guard lock(mutex_);
                requests_.push_back({request.method, request.target, request.headers});
                return httplib::Server::HandlerResponse::Unhandled;
            });
    }
    ~LocalHttpServer() { Stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& Server() { return server_; }

    void Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
    }

    void Stop() {
        if (!thread_.joinable())
            return;
        server_.stop();
        thread_.join();
    }

    int Port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    std::vector<RecordedRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    // The path and query of every request received, in order.
    std::vector<std::string> Targets() const {
        std::vector<std::string> targets;
        for (const auto& request : Requests())
            targets.push_back(request.target);
        return targets;
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<RecordedRequest> requests_;
};

}  // namespace zudu::testing

namespace zudu::testing {

// Holds a handler back until the test opens it (or a generous bound passes), so that a test can
// play a slow server without making the server's shutdown wait for the full delay.
class Gate {
  public:
    void WaitOpen(std::chrono::milliseconds bound = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        opened_.wait_for(lock, bound, [this] { return open_; });
    }
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

}  // namespace zudu::testing
