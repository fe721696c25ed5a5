#include "platform/win/x_connection.h"

#include <chrono>
#include <thread>

namespace zudu::win {
namespace {

std::string DisplayName() {
    const char* name = std::getenv("DISPLAY");
    return name == nullptr ? std::string() : std::string(name);
}

}  // namespace

XConnection::XConnection() {
    Connect();
}

XConnection::~XConnection() {
    Disconnect();
}

void XConnection::Connect() {
    display_ = DisplayName();
    if (display_.empty())
        return;
    // A busy server may refuse a connection for a moment (its queue of new connections full).
    constexpr int kAttempts = 5;
    int screenNumber = 0;
    for (int attempt = 1;; ++attempt) {
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (!xcb_connection_has_error(connection_))
            break;
        xcb_disconnect(connection_);
        connection_ = nullptr;
        if (attempt == kAttempts)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem > 0)
        screen_ = screens.data;
}

void XConnection::Disconnect() {
    if (connection_)
        xcb_disconnect(connection_);
    connection_ = nullptr;
    screen_ = nullptr;
    display_.clear();
}

const XConnection& XConnection::OfThisThread() {
    thread_local XConnection connection;
    const std::string display = DisplayName();
    if (display != connection.display_ || !connection.Ok() ||
        xcb_connection_has_error(connection.connection_)) {
        connection.Disconnect();
        connection.Connect();
    }
    if (connection.Ok())
        connection.DropQueuedEvents();
    return connection;
}

void XConnection::DropQueuedEvents() const {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
        std::free(event);
}

xcb_atom_t XConnection::Intern(std::string_view name) const {
    const auto cookie =
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data());
    const auto reply = TakeReply(xcb_intern_atom_reply(connection_, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::optional<XConnection::Property> XConnection::ReadProperty(xcb_window_t window,
                                                               xcb_atom_t property,
                                                               xcb_atom_t type) const {
    // The whole value in one go: the longest caption or protocol list is far below this.
    constexpr std::uint32_t kMaxLength32 = 1U << 20;
    const auto cookie = xcb_get_property(connection_, 0, window, property, type, 0, kMaxLength32);
    const auto reply = TakeReply(xcb_get_property_reply(connection_, cookie, nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE)
        return std::nullopt;
    Property result;
    result.type = reply->type;
    result.format = reply->format;
    const auto* data = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    if (result.format == 8) {
        result.bytes.assign(data, data + length);
    } else if (result.format == 32) {
        const auto* items = reinterpret_cast<const std::uint32_t*>(data);
        result.items.assign(items, items + length / 4);
    }
    return result;
}

std::vector<xcb_window_t> XConnection::Children(xcb_window_t window) const {
    const auto reply =
        TakeReply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    if (!reply)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(reply.get());
    return std::vector<xcb_window_t>(children,
                                     children + xcb_query_tree_children_length(reply.get()));
}

}  // namespace zudu::win
