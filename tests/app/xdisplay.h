// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct xcb_connection_t;

// What the X server holds about windows, as a window manager reads it: titles,
// hints, frames and the active window. A connection of its own, so reading never
// disturbs the program's own event handling.
namespace redadar::test::x11 {

using Window = std::uint32_t;

// _MOTIF_WM_HINTS bits.
inline constexpr std::uint32_t kFuncResize = 1u << 1, kFuncMove = 1u << 2, kFuncMinimize = 1u << 3,
                               kFuncMaximize = 1u << 4, kFuncClose = 1u << 5;
inline constexpr std::uint32_t kDecorAll = 1u << 0, kDecorTitle = 1u << 3, kDecorMinimize = 1u << 5,
                               kDecorMaximize = 1u << 6;

struct MotifHints {
    std::uint32_t flags = 0;
    std::uint32_t functions = 0;
    std::uint32_t decorations = 0;
};

struct SizeHints {
    std::optional<QSize> minimum;
    std::optional<QSize> maximum;
};

class Display {
public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool isOpen() const { return connection_ != nullptr; }

    // Whether a window manager has announced itself on the root window.
    bool hasWindowManager();

    // Top-level client windows: the window manager's list, or the root's mapped
    // children when there is none.
    std::vector<Window> clients();
    std::optional<Window> clientTitled(const QString& title);
    // Whether a window that bypasses the window manager, such as an open menu, is shown.
    bool popupShown();

    QString title(Window window);  // _NET_WM_NAME
    std::vector<QString> atomNames(Window window, const char* property);
    std::optional<MotifHints> motifHints(Window window);
    SizeHints sizeHints(Window window);
    std::optional<std::uint32_t> pid(Window window);
    QMargins frameExtents(Window window);  // _NET_FRAME_EXTENTS, zero without one

    // The client area on the screen, and the outer rectangle with the frame.
    QRect clientRect(Window window);
    QRect frameRect(Window window) { return clientRect(window) + frameExtents(window); }

    // _NET_ACTIVE_WINDOW under a window manager, the input focus without one.
    Window activeWindow();

    // The window that owns a selection such as PRIMARY; 0 when nobody does.
    Window selectionOwner(const char* selection);

    // What the X server holds of a mapped window's inside, as the screen shows it.
    QImage image(Window window);

private:
    std::uint32_t atom(const char* name);
    std::vector<Window> mappedRootChildren(bool overrideRedirect);
    std::vector<std::uint32_t> cardinals(Window window, const char* property, const char* type);

    xcb_connection_t* connection_ = nullptr;
    Window root_ = 0;
};

// Waits up to timeoutMs for condition, letting the program handle its events.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

// Real input through the X server (XTEST), to whatever window has the focus.
bool xdotool(const QStringList& arguments);

// A click of a mouse button at a point of the screen, through the X server. The move
// and the click go in one stream of requests, which the server takes in order, so the
// button is pressed at the point. (xdotool's --sync waits about 16 s under a window
// manager when the pointer is already there, and a click after the limit is lost.)
bool click(QPoint onScreen, int button = 1);

}  // namespace redadar::test::x11
