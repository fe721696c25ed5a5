#include "viewer/focus_when_embedded.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <cstdlib>
#include <memory>

namespace zudu::viewer {
namespace {

// Frames of window managers lie between a top-level window and the root; they carry no WM_CLASS.
// A window with one above the viewer's is another program's.
constexpr int kMaxAncestors = 16;

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

bool HasWindowClass(xcb_connection_t* connection, xcb_window_t window) {
    const ReplyPointer<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 0),
            nullptr),
        &std::free);
    return reply && reply->type != XCB_ATOM_NONE;
}

// Whether the window lies inside a window of another program rather than on the desktop.
bool EmbeddedInAnotherProgram(xcb_connection_t* connection, xcb_window_t window) {
    for (int depth = 0; depth < kMaxAncestors; ++depth) {
        const ReplyPointer<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr),
            &std::free);
        if (!tree || tree->parent == XCB_WINDOW_NONE || tree->parent == tree->root)
            return false;
        window = tree->parent;
        if (HasWindowClass(connection, window))
            return true;
    }
    return false;
}

}  // namespace

FocusWhenEmbedded::FocusWhenEmbedded(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool FocusWhenEmbedded::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return false;
    // A press that the widget under the pointer does not take goes on to its parents; the focus
    // is taken once for it.
    const auto* press = static_cast<const QMouseEvent*>(event);
    if (press->timestamp() == lastPress_)
        return false;
    lastPress_ = press->timestamp();
    const QWidget* window = static_cast<QWidget*>(watched)->window();
    if (window == nullptr)
        return false;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return false;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (!EmbeddedInAnotherProgram(connection, id))
        return false;
    // When the window goes, the focus falls back to the program around it.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    xcb_flush(connection);
    return false;
}

}  // namespace zudu::viewer
