// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "dialogs/taskbarhint.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace redadar::dialogs {

namespace {

// Marks a window to be left out of the taskbar by one of two routes, chosen by whether its window
// handle is visible: a client message to the root window if it is, an edit of the window's own
// state property if not. Both routes first need two atoms looked up by name, and each lookup waits
// for the server's reply.
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

}  // namespace

void keepOffTaskbar(QWidget& window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    // winId() creates the native window if there is none yet, so the property below has a window
    // to go on before the first showing.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skip = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE)
        return;

    if (window.windowHandle() && window.windowHandle()->isVisible()) {
        // A mapped window's state belongs to the window manager: ask it.
        const xcb_setup_t* setup = xcb_get_setup(connection);
        const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = state;
        message.data.data32[0] = 1;  // _NET_WM_STATE_ADD
        // data32[2] stays 0 from the initialiser: only one state is changed by this message.
        message.data.data32[1] = skip;
        message.data.data32[3] = 1;  // from an application
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
        return;
    }
    // Before mapping the window holds its own state; Qt adds its own states to it.
    std::vector<xcb_atom_t> states;
    // The length limit counts 32-bit units, so up to 1024 atoms are read.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The value length is in bytes: 8 bytes give 2 atoms. They are copied because values
        // points into reply, which is freed below.
        states.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    for (xcb_atom_t s : states)
        if (s == skip)
            return;
    states.push_back(skip);
    // Replacing writes the whole list, so the states read above must be in it or they would be
    // lost.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}

}  // namespace redadar::dialogs
