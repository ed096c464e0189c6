// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "xdisplay.h"

#include <QProcess>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace redadar::test::x11 {

namespace {

// Asks the X server about windows and sends it real input through the xdotool program. A query
// sends its request and blocks until the reply comes; xcb allocates replies with malloc, so Reply
// releases them with free(). Property lookups go through atom(), which turns a name into the
// server's number, and mostly through cardinals(), which reads 32-bit values. hasWindowManager()
// decides whether clients() and activeWindow() read the window manager's root properties or ask
// the server directly. The queries need an open connection, which isOpen() reports.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

}  // namespace

Display::Display()
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and the
    // failed object still has to be released. connection_ stays null, which makes isOpen() false.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    // The display name selects a screen by number, and the iterator starts at screen 0: number 1
    // takes one step.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    connection_ = connection;
    root_ = it.data->root;
}

Display::~Display()
{
    if (connection_)
        xcb_disconnect(connection_);
}

std::uint32_t Display::atom(const char* name)
{
    // The 0 tells the server to create a name it doesn't know yet, so XCB_ATOM_NONE comes back
    // only when the request itself fails.
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
}

std::vector<std::uint32_t> Display::cardinals(Window window, const char* property, const char* type)
{
    // Without a type, a property of any type is accepted. With one, a property of another type
    // yields no values.
    const std::uint32_t typeAtom = type ? atom(type) : std::uint32_t{XCB_GET_PROPERTY_TYPE_ANY};
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, atom(property), typeAtom, 0, 1024),
        nullptr));
    // A property that isn't set has format 0, so it gives the same empty result as a failed
    // request. The request's limit of 1024 counts 32-bit units, so a longer list is cut after 1024
    // values.
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes make 3 values.
    return std::vector<std::uint32_t>(values,
                                      values + xcb_get_property_value_length(reply.get()) / 4);
}

bool Display::hasWindowManager()
{
    const std::vector<std::uint32_t> check = cardinals(root_, "_NET_SUPPORTING_WM_CHECK", "WINDOW");
    if (check.empty())
        return false;
    // The check window names itself, or the announcement is stale.
    const std::vector<std::uint32_t> self =
        cardinals(check[0], "_NET_SUPPORTING_WM_CHECK", "WINDOW");
    return !self.empty() && self[0] == check[0];
}

std::vector<Window> Display::mappedRootChildren(bool overrideRedirect)
{
    // Looks only at direct children of the root, in the server's stacking order, bottom first. A
    // window destroyed between the tree query and its own attribute query has no reply and is
    // skipped.
    std::vector<Window> mapped;
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree)
        return mapped;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, children[i]), nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE
            && static_cast<bool>(attributes->override_redirect) == overrideRedirect)
            mapped.push_back(children[i]);
    }
    return mapped;
}

std::vector<Window> Display::clients()
{
    // Window managers commonly put clients inside frame windows, so the root's children would then
    // be frames rather than clients.
    if (hasWindowManager())
        return cardinals(root_, "_NET_CLIENT_LIST", "WINDOW");
    return mappedRootChildren(false);
}

bool Display::popupShown()
{
    return !mappedRootChildren(true).empty();
}

std::optional<Window> Display::clientTitled(const QString& wanted)
{
    // The title must match exactly, and the first match wins when several windows share it.
    for (Window window : clients())
        if (title(window) == wanted)
            return window;
    return std::nullopt;
}

QString Display::title(Window window)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection_,
                               xcb_get_property(connection_, 0, window, atom("_NET_WM_NAME"),
                                                atom("UTF8_STRING"), 0, 1024),
                               nullptr));
    // A title is a string of bytes, hence format 8 here where cardinals() wants 32. A window
    // without the property gets an empty title.
    if (!reply || reply->format != 8)
        return QString();
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

std::vector<QString> Display::atomNames(Window window, const char* property)
{
    std::vector<QString> names;
    // Names keep the property's order. An atom whose name can't be fetched is left out, so the
    // result can be shorter than the property.
    for (std::uint32_t value : cardinals(window, property, "ATOM")) {
        Reply<xcb_get_atom_name_reply_t> reply(
            xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, value), nullptr));
        if (reply)
            names.push_back(QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                                                xcb_get_atom_name_name_length(reply.get())));
    }
    return names;
}

std::optional<MotifHints> Display::motifHints(Window window)
{
    // No type is asked for, so the hints are read whatever type the property was stored with. The
    // first three values are flags, functions and decorations; anything shorter is treated as no
    // hints.
    const std::vector<std::uint32_t> values = cardinals(window, "_MOTIF_WM_HINTS", nullptr);
    if (values.size() < 3)
        return std::nullopt;
    return MotifHints{values[0], values[1], values[2]};
}

SizeHints Display::sizeHints(Window window)
{
    // WM_SIZE_HINTS: flags, four unused, then minimum and maximum width and height.
    constexpr std::uint32_t kMinSize = 1u << 4, kMaxSize = 1u << 5;
    const std::vector<std::uint32_t> v = cardinals(window, "WM_NORMAL_HINTS", "WM_SIZE_HINTS");
    SizeHints hints;
    // The maximum height sits at index 8, so nine values are needed before any is read.
    if (v.size() < 9)
        return hints;
    // The size fields mean something only when their flag is set. An unset optional therefore says
    // that no limit was given, which differs from a limit of zero.
    if (v[0] & kMinSize)
        hints.minimum = QSize(static_cast<int>(v[5]), static_cast<int>(v[6]));
    if (v[0] & kMaxSize)
        hints.maximum = QSize(static_cast<int>(v[7]), static_cast<int>(v[8]));
    return hints;
}

std::optional<std::uint32_t> Display::pid(Window window)
{
    const std::vector<std::uint32_t> values = cardinals(window, "_NET_WM_PID", "CARDINAL");
    if (values.empty())
        return std::nullopt;
    return values[0];
}

QMargins Display::frameExtents(Window window)
{
    const std::vector<std::uint32_t> v = cardinals(window, "_NET_FRAME_EXTENTS", "CARDINAL");
    if (v.size() < 4)
        return QMargins();
    // The property lists left, right, top, bottom, while QMargins takes left, top, right, bottom,
    // so the middle two swap: 1, 1, 24, 2 becomes a top margin of 24.
    return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                    static_cast<int>(v[3]));
}

QRect Display::clientRect(Window window)
{
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    // A window's geometry gives its position relative to its parent, which may be a frame.
    // Translating its point 0,0 to the root gives the place on the screen.
    Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    if (!geometry || !origin)
        return QRect();
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

QImage Display::image(Window window)
{
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    // The row copy below fits only the 32-bit pixels of depth 24, so other depths give a null
    // image.
    if (!geometry || geometry->depth != 24)
        return {};
    Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width,
                      geometry->height, ~0u),
        nullptr));
    if (!reply)
        return {};
    // Depth 24 comes as 32 bits a pixel, blue first: Qt's RGB32 on a little-endian machine.
    const int width = geometry->width, height = geometry->height;
    // Checked before copying, so that memcpy can't read past the reply: 401 x 255 pixels need
    // 409020 bytes.
    if (xcb_get_image_data_length(reply.get()) < width * height * 4)
        return {};
    QImage copy(width, height, QImage::Format_RGB32);
    const std::uint8_t* data = xcb_get_image_data(reply.get());
    for (int y = 0; y < height; ++y)
        std::memcpy(copy.scanLine(y), data + std::size_t(y) * width * 4, std::size_t(width) * 4);
    return copy;
}

Window Display::activeWindow()
{
    if (hasWindowManager()) {
        const std::vector<std::uint32_t> active = cardinals(root_, "_NET_ACTIVE_WINDOW", "WINDOW");
        // Under a window manager, an empty property means no active window; the input focus isn't
        // used as a substitute.
        return active.empty() ? 0 : active[0];
    }
    Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    return focus ? focus->focus : 0;
}

Window Display::selectionOwner(const char* selection)
{
    Reply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, atom(selection)), nullptr));
    return reply ? reply->owner : Window{0};
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

bool xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // Waiting fails both when the program can't be started and when it still runs after 20
    // seconds, so false covers these cases as well as a crash or a nonzero exit code.
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

bool click(QPoint onScreen, int button)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(onScreen.x()),
                    QString::number(onScreen.y()), QStringLiteral("click"),
                    QString::number(button)});
}

}  // namespace redadar::test::x11
