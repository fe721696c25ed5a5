#include "capture/primary_selection.h"

#include <poll.h>

#include <cstring>

#include "platform/text/utf8.h"
#include "platform/win/x_connection.h"

namespace zudu::capture {

namespace {

using Clock = std::chrono::steady_clock;

struct SelectionAtoms {
    xcb_atom_t utf8String;
    xcb_atom_t incr;
    xcb_atom_t property;  // where the owner leaves the text for us
};

// Waits for the next event of the connection that `accept` takes, until the deadline.
template <typename Accept>
win::XcbReply<xcb_generic_event_t> WaitForEvent(const win::XConnection& x,
                                                Clock::time_point deadline, Accept&& accept) {
    while (true) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(x.Get())) {
            auto event = win::TakeReply(raw);
            if (accept(event.get()))
                return event;
        }
        if (xcb_connection_has_error(x.Get()))
            break;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        pollfd descriptor{xcb_get_file_descriptor(x.Get()), POLLIN, 0};
        poll(&descriptor, 1, static_cast<int>(left.count()));
    }
    return win::TakeReply<xcb_generic_event_t>(nullptr);
}

int EventType(const xcb_generic_event_t* event) {
    return event->response_type & 0x7F;
}

// The property's value, deleting it (which tells an owner in an incremental transfer to go on).
win::XcbReply<xcb_get_property_reply_t> TakeProperty(const win::XConnection& x, xcb_window_t window,
                                                     xcb_atom_t property) {
    const auto cookie =
        xcb_get_property(x.Get(), 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0x1FFFFFFF);
    return win::TakeReply(xcb_get_property_reply(x.Get(), cookie, nullptr));
}

std::string PropertyBytes(const xcb_get_property_reply_t* reply) {
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
    return std::string(data, xcb_get_property_value_length(reply));  // already in bytes
}

// Large selections come in pieces: the owner writes one piece after each deletion of the property
// and ends with an empty one.
std::optional<std::string> ReadIncrementally(const win::XConnection& x, xcb_window_t window,
                                             xcb_atom_t property, Clock::time_point deadline,
                                             xcb_atom_t& type) {
    std::string bytes;
    while (true) {
        const auto notify = WaitForEvent(x, deadline, [&](const xcb_generic_event_t* event) {
            if (EventType(event) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            return change->window == window && change->atom == property &&
                   change->state == XCB_PROPERTY_NEW_VALUE;
        });
        if (!notify)
            return std::nullopt;
        const auto piece = TakeProperty(x, window, property);
        if (!piece)
            return std::nullopt;
        type = piece->type;
        if (xcb_get_property_value_length(piece.get()) == 0)
            return bytes;
        bytes += PropertyBytes(piece.get());
    }
}

std::u16string LatinOneToWide(const std::string& bytes) {
    std::u16string wide;
    wide.reserve(bytes.size());
    for (char c : bytes)
        wide += static_cast<char16_t>(static_cast<unsigned char>(c));
    return wide;
}

// Asks the owner for the selection in the target format; nothing when it refuses or is silent.
std::optional<std::u16string> Convert(const win::XConnection& x, xcb_window_t window,
                                      const SelectionAtoms& atoms, xcb_atom_t target,
                                      Clock::time_point deadline) {
    xcb_convert_selection(x.Get(), window, XCB_ATOM_PRIMARY, target, atoms.property,
                          XCB_CURRENT_TIME);
    xcb_flush(x.Get());
    const auto answer = WaitForEvent(x, deadline, [&](const xcb_generic_event_t* event) {
        return EventType(event) == XCB_SELECTION_NOTIFY &&
               reinterpret_cast<const xcb_selection_notify_event_t*>(event)->requestor == window;
    });
    if (!answer)
        return std::nullopt;
    const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(answer.get());
    if (notify->property == XCB_ATOM_NONE)
        return std::nullopt;

    const auto value = TakeProperty(x, window, atoms.property);
    if (!value)
        return std::nullopt;
    xcb_atom_t type = value->type;
    std::optional<std::string> bytes = PropertyBytes(value.get());
    if (type == atoms.incr)
        bytes = ReadIncrementally(x, window, atoms.property, deadline, type);
    if (!bytes)
        return std::nullopt;
    if (type == XCB_ATOM_STRING)
        return LatinOneToWide(*bytes);
    return text::FromUtf8(*bytes);
}

}  // namespace

std::optional<std::u16string> ReadPrimarySelection(std::chrono::milliseconds wait) {
    const auto deadline = Clock::now() + wait;
    win::XConnection x;
    if (!x.Ok())
        return std::nullopt;

    const auto owner = win::TakeReply(xcb_get_selection_owner_reply(
        x.Get(), xcb_get_selection_owner(x.Get(), XCB_ATOM_PRIMARY), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return std::nullopt;

    const SelectionAtoms atoms{x.Intern("UTF8_STRING"), x.Intern("INCR"),
                               x.Intern("ZUDU_CAPTURED_SELECTION")};
    // An unmapped window of our own to receive the text on; the user never sees it.
    const xcb_window_t window = xcb_generate_id(x.Get());
    const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(x.Get(), XCB_COPY_FROM_PARENT, window, x.Root(), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &eventMask);

    auto text = Convert(x, window, atoms, atoms.utf8String, deadline);
    if (!text)
        text = Convert(x, window, atoms, XCB_ATOM_STRING, deadline);
    xcb_destroy_window(x.Get(), window);
    xcb_flush(x.Get());
    return text;
}

}  // namespace zudu::capture
