// A scripted input-method service for tests: it takes the service's name on the D-Bus
// bus given with --address, opens input contexts on request, and answers keys with the
// signals an input method sends:
//   'g'              composition "한" (cursor after it)
//   F9 / Hanja key   the candidate list: twelve candidates, pages of nine, first selected
//   Down             the next candidate selected
//   Escape           the candidate list hidden
//   Return           the selected candidate (or the composition) committed, then the
//                    composition and the list hidden
// Other keys, and every release, are not taken. Each call is printed as one line
// ("call <method> <arguments>"), and "ready" once the name is held. It ends when its input
// closes or after --max-seconds. It lives beside the platform layer because only this
// folder may include GLib.

#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Every CreateInputContext call is answered with this one path, so all clients share the same
// context and the same Peer state.
constexpr const char* kContextPath = "/org/freedesktop/IBus/InputContext_1";

const char* const kCandidates[] = {"韓", "寒", "漢", "限", "閑", "旱", "汗", "翰", "恨",
                                   "瀚", "悍", "罕"};
// Must match the number of entries in kCandidates: it bounds the loop in EmitTable and the wrap of
// the cursor in TakeKey, and a larger value would read past the array.
constexpr guint kCandidateCount = 12;
constexpr guint kPageSize = 9;

const char* const kIntrospection = R"(<node>
  <interface name="org.freedesktop.IBus">
    <method name="CreateInputContext">
      <arg type="s" direction="in"/><arg type="o" direction="out"/>
    </method>
  </interface>
</node>)";
// GLib checks the arguments of incoming calls against these signatures before OnCall runs, which
// is why OnCall can unpack a key event without testing its type.
const char* const kContextIntrospection = R"(<node>
  <interface name="org.freedesktop.IBus.InputContext">
    <method name="ProcessKeyEvent">
      <arg type="u" direction="in"/><arg type="u" direction="in"/><arg type="u" direction="in"/>
      <arg type="b" direction="out"/>
    </method>
    <method name="SetCursorLocation">
      <arg type="i" direction="in"/><arg type="i" direction="in"/>
      <arg type="i" direction="in"/><arg type="i" direction="in"/>
    </method>
    <method name="SetCapabilities"><arg type="u" direction="in"/></method>
    <method name="FocusIn"/>
    <method name="FocusOut"/>
    <method name="Reset"/>
    <method name="Destroy"/>
    <signal name="CommitText"><arg type="v"/></signal>
    <signal name="UpdatePreeditText"><arg type="v"/><arg type="u"/><arg type="b"/></signal>
    <signal name="HidePreeditText"/>
    <signal name="UpdateLookupTable"><arg type="v"/><arg type="b"/></signal>
    <signal name="HideLookupTable"/>
  </interface>
</node>)";

// The state of the whole service. It lives in main's frame and reaches each callback as its data
// pointer; the callbacks run on the main loop's thread, so nothing here is locked.
struct Peer {
    GDBusConnection* m_pkConnection = nullptr;
    GMainLoop* m_pkLoop = nullptr;
    // Empty means that no composition is in progress.
    std::string m_kPreedit;
    // Index into kCandidates, from 0 to 11; it selects something only while m_bTable is set.
    guint m_uiCursor = 0;
    bool m_bTable = false;
};

// Builds the serialized text object: type name, empty attachments, the string and an empty
// attribute list. The result is a floating reference, which the variant it is packed into takes
// over.
GVariant* Text(const char* utf8) {
    return g_variant_new("(sa{sv}sv)", "IBusText", nullptr, utf8,
                         g_variant_new("(sa{sv}av)", "IBusAttrList", nullptr, nullptr));
}

// A null destination broadcasts the signal, and null parameters send it without arguments.
// Floating parameters are consumed by the call, so callers free nothing.
void Emit(Peer& peer, const char* name, GVariant* parameters) {
    g_dbus_connection_emit_signal(peer.m_pkConnection, nullptr, kContextPath,
                                  "org.freedesktop.IBus.InputContext", name, parameters, nullptr);
}

// Sends the complete list each time, even when only the cursor moved. The labels array stays
// empty, and packing the two builders into the table ends them, so they need no clearing.
void EmitTable(Peer& peer) {
    GVariantBuilder list;
    GVariantBuilder labels;
    g_variant_builder_init(&list, G_VARIANT_TYPE("av"));
    g_variant_builder_init(&labels, G_VARIANT_TYPE("av"));
    for (guint i = 0; i < kCandidateCount; ++i) {
        g_variant_builder_add(&list, "v", Text(kCandidates[i]));
    }
    GVariant* table =
        g_variant_new("(sa{sv}uubbiavav)", "IBusLookupTable", nullptr, kPageSize,
                      peer.m_uiCursor, TRUE, FALSE, 0, &list, &labels);
    Emit(peer, "UpdateLookupTable", g_variant_new("(vb)", table, TRUE));
}

// Returns whether the key was consumed. Signals are emitted in here, before OnCall sends the
// reply, so a client receives them ahead of the answer to its key.
gboolean TakeKey(Peer& peer, guint keyval, guint modifiers) {
    // This bit marks a release. Without the test, a press and its release would each act, and one
    // Down would move the cursor twice.
    if (modifiers & (1u << 30)) {
        return FALSE;
    }
    switch (keyval) {
    case 'g':
        peer.m_kPreedit = "한";
        // The cursor counts characters, not bytes: 1 is the position after this single character,
        // although it takes three bytes in UTF-8.
        Emit(peer, "UpdatePreeditText", g_variant_new("(vub)", Text("한"), 1u, TRUE));
        return TRUE;
    case 0xffc6: // F9
    case 0xff34: // Hangul_Hanja
        // The list opens even without a composition, and pressing the key again while it is open
        // moves the selection back to the first candidate.
        peer.m_bTable = true;
        peer.m_uiCursor = 0;
        EmitTable(peer);
        return TRUE;
    case 0xff54: // Down
        if (!peer.m_bTable) {
            return FALSE;
        }
        // Wraps at the end: from 11, (11 + 1) % 12 gives 0. Moving from 8 to 9 crosses to the
        // second page, since pages hold nine.
        peer.m_uiCursor = (peer.m_uiCursor + 1) % kCandidateCount;
        EmitTable(peer);
        return TRUE;
    case 0xff1b: // Escape
        if (!peer.m_bTable) {
            return FALSE;
        }
        // The composition is kept, so a Return after this commits it instead of a candidate.
        peer.m_bTable = false;
        Emit(peer, "HideLookupTable", nullptr);
        return TRUE;
    case 0xff0d: { // Return
        if (!peer.m_bTable && peer.m_kPreedit.empty()) {
            return FALSE;
        }
        // An open list wins over the composition. The keys g, F9, Down, Return commit the
        // candidate at index 1, and the composed syllable is dropped.
        const std::string result = peer.m_bTable ? kCandidates[peer.m_uiCursor] : peer.m_kPreedit;
        Emit(peer, "CommitText", g_variant_new("(v)", Text(result.c_str())));
        Emit(peer, "HidePreeditText", nullptr);
        Emit(peer, "HideLookupTable", nullptr);
        peer.m_bTable = false;
        peer.m_kPreedit.clear();
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Serves both registered objects and chooses by method name alone, which works because the two
// interfaces share no method name. Each path must answer the invocation exactly once.
void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
            GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    Peer& peer = *static_cast<Peer*>(data);
    gchar* printed = g_variant_print(parameters, FALSE);
    std::printf("call %s %s\n", method, printed);
    // Output to a pipe is buffered; flushing lets the reading test see the call before its signals
    // and reply go out.
    std::fflush(stdout);
    g_free(printed);
    if (std::strcmp(method, "CreateInputContext") == 0) {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", kContextPath));
    } else if (std::strcmp(method, "ProcessKeyEvent") == 0) {
        guint keyval = 0;
        guint keycode = 0;
        guint modifiers = 0;
        g_variant_get(parameters, "(uuu)", &keyval, &keycode, &modifiers);
        const gboolean taken = TakeKey(peer, keyval, modifiers);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", taken));
    } else {
        // Both calls drop the state silently: no hide signals are sent. Other methods that reach
        // this branch change nothing and just get the empty reply.
        if (std::strcmp(method, "Reset") == 0 || std::strcmp(method, "FocusOut") == 0) {
            peer.m_bTable = false;
            peer.m_kPreedit.clear();
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

// The input's content is discarded; only its end matters. The bytes must still be read, or the
// watch would fire again at once for the same data.
gboolean OnInput(GIOChannel* channel, GIOCondition, gpointer data) {
    gchar buffer[256];
    gsize got = 0;
    const GIOStatus status = g_io_channel_read_chars(channel, buffer, sizeof(buffer), &got, nullptr);
    if (status == G_IO_STATUS_EOF || status == G_IO_STATUS_ERROR) {
        g_main_loop_quit(static_cast<Peer*>(data)->m_pkLoop);
        // FALSE removes the watch, while TRUE below keeps it for the next input.
        return FALSE;
    }
    return TRUE;
}

gboolean OnTimeOut(gpointer data) {
    g_main_loop_quit(static_cast<Peer*>(data)->m_pkLoop);
    return FALSE;
}

} // namespace

int main(int argc, char** argv) {
    const char* address = nullptr;
    guint maxSeconds = 60;
    // Options are read in pairs, so a last argument without a value is ignored, as is a pair with
    // an unknown name.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--address") == 0) {
            address = argv[i + 1];
        } else if (std::strcmp(argv[i], "--max-seconds") == 0) {
            maxSeconds = static_cast<guint>(std::strtoul(argv[i + 1], nullptr, 10));
        }
    }
    if (!address) {
        std::fprintf(stderr, "usage: ime_bus_peer --address <bus address> [--max-seconds n]\n");
        return 2;
    }
    Peer peer;
    GError* error = nullptr;
    // The message-bus flag makes GLib introduce itself to the bus while connecting, which the bus
    // requires before it accepts other calls such as the name request.
    peer.m_pkConnection = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!peer.m_pkConnection) {
        std::fprintf(stderr, "ime_bus_peer: %s\n", error ? error->message : "no bus");
        return 1;
    }
    GDBusNodeInfo* service = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    GDBusNodeInfo* context = g_dbus_node_info_new_for_xml(kContextIntrospection, nullptr);
    const GDBusInterfaceVTable vtable = {&OnCall, nullptr, nullptr, {}};
    // Both objects are registered before the name is requested, so a client that sees the name
    // appear finds them in place.
    g_dbus_connection_register_object(peer.m_pkConnection, "/org/freedesktop/IBus",
                                      service->interfaces[0], &vtable, &peer, nullptr, nullptr);
    g_dbus_connection_register_object(peer.m_pkConnection, kContextPath, context->interfaces[0],
                                      &vtable, &peer, nullptr, nullptr);
    GVariant* owned = g_dbus_connection_call_sync(
        peer.m_pkConnection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
        "org.freedesktop.DBus", "RequestName", g_variant_new("(su)", "org.freedesktop.IBus", 4u),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    if (!owned) {
        std::fprintf(stderr, "ime_bus_peer: %s\n", error ? error->message : "name refused");
        return 1;
    }
    g_variant_unref(owned);
    // The loop must exist before the input watch and the timer are added, because their handlers
    // quit it.
    peer.m_pkLoop = g_main_loop_new(nullptr, FALSE);
    GIOChannel* input = g_io_channel_unix_new(0);
    // No encoding means raw bytes; otherwise input that is not valid UTF-8 would count as a read
    // error and end the peer.
    g_io_channel_set_encoding(input, nullptr, nullptr);
    g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), &OnInput,
                   &peer);
    g_timeout_add_seconds(maxSeconds, &OnTimeOut, &peer);
    std::printf("ready\n");
    std::fflush(stdout);
    g_main_loop_run(peer.m_pkLoop);
    // Signals and replies are written asynchronously, so the last ones could be lost if the
    // process ended without this flush.
    g_dbus_connection_flush_sync(peer.m_pkConnection, nullptr, nullptr);
    return 0;
}
