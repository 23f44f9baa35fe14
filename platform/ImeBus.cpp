// The input-method bus client over GDBus, with the bus address from libibus.

#include "platform/ImeBus.h"

#include "platform/Cp949.h"
#include "platform/KeyboardFocus.h"
#include "platform/Log.h"
#include "platform/SharedLibrary.h"
#include "platform/WindowMessages.h"

#include <SDL.h>
#include <gio/gio.h>
#include <ibus.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

namespace platform {

namespace {

// GLib, GIO and libibus are opened when the bus is first looked for: most runs of the
// tests never look, and a start without a bus pays for nothing more.
#define PLATFORM_IME_GLIB(X)                                                                       \
    X(g_main_context_new) X(g_main_context_unref) X(g_main_context_iteration)                      \
    X(g_main_context_push_thread_default) X(g_main_context_pop_thread_default) X(g_error_free)     \
    X(g_variant_get_type_string) X(g_variant_n_children) X(g_variant_get_child_value)    \
    X(g_variant_get_string) X(g_variant_get_uint32) X(g_variant_get_boolean)                       \
    X(g_variant_get_variant) X(g_variant_unref) X(g_variant_ref_sink) X(g_variant_new)             \
    X(g_variant_new_from_data) X(g_variant_type_new) X(g_variant_type_free) X(g_variant_get_data)  \
    X(g_variant_get_size) X(g_variant_builder_new) X(g_variant_builder_add)                        \
    X(g_variant_builder_unref)
// The functions are grouped by the library that is opened for them, so a new one must go into the
// list of the library that exports it.
#define PLATFORM_IME_GOBJECT(X) X(g_object_unref)
#define PLATFORM_IME_GIO(X)                                                                        \
    X(g_dbus_connection_new_for_address) X(g_dbus_connection_new_for_address_finish)               \
    X(g_dbus_connection_call_sync) X(g_dbus_connection_call) X(g_dbus_connection_signal_subscribe) \
    X(g_dbus_connection_signal_unsubscribe) X(g_dbus_connection_is_closed) X(g_cancellable_new)    \
    X(g_cancellable_cancel)
#define PLATFORM_IME_IBUS(X) X(ibus_get_address)

// Each list above expands to one member per function under the function's own name, so calls read
// like the plain library calls. While m_kError is not empty some members may be unbound, and entry
// points that can run without a connection check it before they call anything.
struct BusLibraries {
    std::string m_kError; // empty once every function is bound
    PLATFORM_IME_GLIB(PLATFORM_LIBRARY_MEMBER)
    PLATFORM_IME_GOBJECT(PLATFORM_LIBRARY_MEMBER)
    PLATFORM_IME_GIO(PLATFORM_LIBRARY_MEMBER)
    PLATFORM_IME_IBUS(PLATFORM_LIBRARY_MEMBER)
};

// The static is filled on the first call and kept for the whole run, so a library that could not
// be opened is not tried again.
const BusLibraries& ImeBusLibraries() {
    static const BusLibraries libraries = [] {
        BusLibraries api;
        {
            SharedLibrary library(CLIENT_GLIB_LIBRARY);
            PLATFORM_IME_GLIB(PLATFORM_LIBRARY_BIND)
            library.KeepFirstError(api.m_kError);
        }
        {
            SharedLibrary library(CLIENT_GOBJECT_LIBRARY);
            PLATFORM_IME_GOBJECT(PLATFORM_LIBRARY_BIND)
            library.KeepFirstError(api.m_kError);
        }
        {
            SharedLibrary library(CLIENT_GIO_LIBRARY);
            PLATFORM_IME_GIO(PLATFORM_LIBRARY_BIND)
            library.KeepFirstError(api.m_kError);
        }
        {
            SharedLibrary library(CLIENT_IBUS_LIBRARY);
            PLATFORM_IME_IBUS(PLATFORM_LIBRARY_BIND)
            library.KeepFirstError(api.m_kError);
        }
        return api;
    }();
    return libraries;
}

// Returns the whole table, GIO, GObject and libibus functions included, despite its name.
const BusLibraries& Glib() {
    return ImeBusLibraries();
}

constexpr const char* kService = "org.freedesktop.IBus";
constexpr const char* kServicePath = "/org/freedesktop/IBus";
constexpr const char* kContextInterface = "org.freedesktop.IBus.InputContext";
// The children by index are the type name, attachments, the string and the attributes; ReadText
// takes the string at 2.
constexpr const char* kTextType = "(sa{sv}sv)";
// ReadTable uses child 2 (page size), 3 (cursor) and 7 (candidates). The last array holds the
// labels and is not read.
constexpr const char* kTableType = "(sa{sv}uubbiavav)";
// How long connecting may take, and the most bus events one poll takes.
constexpr double kConnectSeconds = 1.0;
constexpr int kEventsPerPoll = 64;
// SDL's text events hold this many bytes of UTF-8 (and a terminator).
constexpr std::size_t kSdlTextBytes = 31;

// The one connection and what was last heard or said over it. StopImeBus puts everything back to
// these defaults except m_bTried.
struct BusState {
    GMainContext* m_pkContext = nullptr;
    GDBusConnection* m_pkConnection = nullptr;
    std::string m_kContextPath;
    guint m_uiSubscription = 0;
    bool m_bActive = false;
    // Set by the first start attempt, successful or not, and kept afterwards, so that EnsureImeBus
    // does not repeat a connection attempt that can take a second.
    bool m_bTried = false;
    // The focus last sent to the service; repeated requests for the same state are not sent again.
    bool m_bFocused = false;
    bool m_bTableShown = false;
    // Whether m_kTable arrived since the last reset or loss of focus. ShowLookupTable carries no
    // table itself and depends on this.
    bool m_bTableKnown = false;
    ImeCandidateList m_kTable;
};

BusState& ImeState() {
    static BusState state;
    return state;
}

// The owner of a variant reference.
struct VariantRef {
    GVariant* m_pkValue = nullptr;
    explicit VariantRef(GVariant* value) : m_pkValue(value) {}
    // GLib's child and unboxing getters return a new reference each time, which this gives back at
    // the end of the scope.
    ~VariantRef() {
        if (m_pkValue) {
            Glib().g_variant_unref(m_pkValue);
        }
    }
    // A copy would give the same reference back twice.
    VariantRef(const VariantRef&) = delete;
    VariantRef& operator=(const VariantRef&) = delete;
};

// Demands the exact type string. The getters used afterwards expect a fixed type, so every value
// from the bus passes here before its children are read.
bool IsOfType(GVariant* value, const char* type) {
    return value && std::strcmp(Glib().g_variant_get_type_string(value), type) == 0;
}

// The text of a serialized text object; false when the value is not one.
bool ReadText(GVariant* value, std::string& utf8) {
    if (!IsOfType(value, kTextType)) {
        return false;
    }
    VariantRef text(Glib().g_variant_get_child_value(value, 2));
    gsize length = 0;
    const gchar* chars = Glib().g_variant_get_string(text.m_pkValue, &length);
    // The characters belong to the variant, so they are copied while `text` still holds it.
    utf8.assign(chars, length);
    return true;
}

// The text inside a variant child of a signal's parameters.
bool ReadTextChild(GVariant* parameters, gsize index, std::string& utf8) {
    // The child is itself a box of type "v"; the text object is only reached by opening it. The
    // caller must have checked that the child at this index is such a box.
    VariantRef boxed(Glib().g_variant_get_child_value(parameters, index));
    VariantRef inner(Glib().g_variant_get_variant(boxed.m_pkValue));
    return ReadText(inner.m_pkValue, utf8);
}

// The start of UTF-8 text cut to at most `bytes` bytes without splitting a character.
std::string CutUtf8(const std::string& utf8, std::size_t bytes) {
    if (utf8.size() <= bytes) {
        return utf8;
    }
    std::size_t end = bytes;
    // utf8[end] is the first byte left out. While it is a continuation byte the cut lies inside a
    // character, so it moves back to that character's start. Eleven Hangul syllables take 33
    // bytes; with a limit of 31 the cut moves to 30 and ten whole syllables stay.
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) {
        --end;
    }
    return utf8.substr(0, end);
}

// Null when SDL's video part is not running or none of the program's windows has the keyboard.
HWND FocusWindow() {
    return SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetKeyboardFocus() : nullptr;
}

Uint32 FocusWindowId() {
    SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetKeyboardFocus() : nullptr;
    return window ? SDL_GetWindowID(window) : 0;
}

// Sends the made-up event through the translation used for SDL events, so that text from the bus
// reaches the window as the same messages SDL's own text would.
void PostTranslated(const SDL_Event& event) {
    WindowMessage messages[kMaxMessagesPerEvent];
    const std::size_t count = TranslateSdlEvent(&event, messages, std::size(messages));
    for (std::size_t i = 0; i < count; ++i) {
        PostWindowMessage(messages[i]);
    }
}

// The composition as SDL's editing event gives it (empty: the composition ends).
void PostPreedit(const std::string& utf8, std::uint32_t cursor) {
    SDL_Event event{};
    event.edit.type = SDL_TEXTEDITING;
    event.edit.windowID = FocusWindowId();
    const std::string cut = CutUtf8(utf8, kSdlTextBytes);
    // The event starts zeroed and the cut leaves at least one byte of the field, so the text stays
    // terminated.
    std::memcpy(event.edit.text, cut.data(), cut.size());
    // Limited before the cast: 0xFFFFFFFF becomes 1024 and not a negative start.
    event.edit.start = static_cast<Sint32>(std::min<std::uint32_t>(cursor, 1024));
    event.edit.length = 0;
    PostTranslated(event);
}

// The result as SDL's text events give it, a piece of at most 31 bytes each.
void PostCommit(const std::string& utf8) {
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::string piece = CutUtf8(utf8.substr(at), kSdlTextBytes);
        // Empty only for malformed text, a long run of continuation bytes with no character start
        // to cut at. Without the break the loop would never advance. Sixty bytes of Hangul go out
        // as two pieces of 30.
        if (piece.empty()) {
            break;
        }
        SDL_Event event{};
        event.text.type = SDL_TEXTINPUT;
        event.text.windowID = FocusWindowId();
        std::memcpy(event.text.text, piece.data(), piece.size());
        PostTranslated(event);
        at += piece.size();
    }
}

void PostNotify(std::uintptr_t what) {
    PostWindowMessage(FocusWindow(), WM_IME_NOTIFY, what, 0);
}

// Turns the service's show and hide signals into candidate messages. Opening and closing are
// announced once per change; a table that was already open is announced as changed, and hiding a
// hidden one posts nothing.
void ShowTable(bool shown) {
    BusState& state = ImeState();
    if (shown == state.m_bTableShown) {
        if (shown) {
            PostNotify(IMN_CHANGECANDIDATE);
        }
        return;
    }
    // Changed before the message is posted, so GetImeCandidateList already agrees when the window
    // handles it.
    state.m_bTableShown = shown;
    PostNotify(shown ? IMN_OPENCANDIDATE : IMN_CLOSECANDIDATE);
}

// A lookup table into the candidate list; false when the value is not one.
bool ReadTable(GVariant* table, ImeCandidateList& list) {
    if (!IsOfType(table, kTableType)) {
        return false;
    }
    const BusLibraries& g = Glib();
    VariantRef pageSize(g.g_variant_get_child_value(table, 2));
    VariantRef cursor(g.g_variant_get_child_value(table, 3));
    VariantRef candidates(g.g_variant_get_child_value(table, 7));
    list = ImeCandidateList();
    const gsize count = g.g_variant_n_children(candidates.m_pkValue);
    list.m_uiCount = static_cast<std::uint32_t>(std::min<gsize>(count, UINT32_MAX));
    list.m_uiPageSize = g.g_variant_get_uint32(pageSize.m_pkValue);
    // The cursor counts through all candidates, not within the page. The start is rounded down
    // from it: cursor 7 with pages of 5 gives 7 / 5 * 5 = 5.
    list.m_uiSelection = g.g_variant_get_uint32(cursor.m_pkValue);
    // A page of no size has no start but the first candidate.
    list.m_uiPageStart =
        list.m_uiPageSize == 0 ? 0 : list.m_uiSelection / list.m_uiPageSize * list.m_uiPageSize;
    // Added in 64 bits so that a huge page size cannot wrap, then limited to the real count. A
    // page size of 0 or a cursor beyond the last page leaves the range empty.
    const std::uint64_t end =
        std::min<std::uint64_t>(std::uint64_t{list.m_uiPageStart} + list.m_uiPageSize, count);
    for (std::uint64_t i = list.m_uiPageStart; i < end; ++i) {
        VariantRef boxed(g.g_variant_get_child_value(candidates.m_pkValue, i));
        VariantRef inner(g.g_variant_get_variant(boxed.m_pkValue));
        std::string utf8;
        if (!ReadText(inner.m_pkValue, utf8)) {
            // An unreadable candidate keeps an empty place, or the later ones would move to wrong
            // indices in Candidate.
            utf8.clear();
        }
        list.m_kPage.push_back(Utf8ToCp949Lossy(utf8));
    }
    return true;
}

// One signal of the input context. False when its parameters are not of its type.
bool HandleSignal(const char* name, GVariant* parameters) {
    // Each branch checks the parameter types that its getters rely on. A false return, for a wrong
    // type or an unknown name, makes OnSignal log the signal as dropped.
    BusState& state = ImeState();
    const BusLibraries& g = Glib();
    if (std::strcmp(name, "CommitText") == 0) {
        std::string utf8;
        if (!IsOfType(parameters, "(v)") || !ReadTextChild(parameters, 0, utf8)) {
            return false;
        }
        PostCommit(utf8);
        return true;
    }
    if (std::strcmp(name, "UpdatePreeditText") == 0) {
        std::string utf8;
        if (!IsOfType(parameters, "(vub)") || !ReadTextChild(parameters, 0, utf8)) {
            return false;
        }
        VariantRef cursor(g.g_variant_get_child_value(parameters, 1));
        VariantRef visible(g.g_variant_get_child_value(parameters, 2));
        const bool shown = g.g_variant_get_boolean(visible.m_pkValue);
        // A preedit marked invisible is posted as an empty one, which ends the composition on the
        // window's side.
        PostPreedit(shown ? utf8 : std::string(), g.g_variant_get_uint32(cursor.m_pkValue));
        return true;
    }
    if (std::strcmp(name, "HidePreeditText") == 0) {
        // The composition ends whatever the parameters are; their type only decides the return
        // value.
        PostPreedit(std::string(), 0);
        return IsOfType(parameters, "()");
    }
    if (std::strcmp(name, "UpdateLookupTable") == 0) {
        if (!IsOfType(parameters, "(vb)")) {
            return false;
        }
        VariantRef boxed(g.g_variant_get_child_value(parameters, 0));
        VariantRef table(g.g_variant_get_variant(boxed.m_pkValue));
        VariantRef visible(g.g_variant_get_child_value(parameters, 1));
        // Read into a local list first, so a malformed table leaves the previous one in place.
        ImeCandidateList list;
        if (!ReadTable(table.m_pkValue, list)) {
            return false;
        }
        state.m_kTable = std::move(list);
        state.m_bTableKnown = true;
        // A table without candidates counts as hidden even when the service marks it visible.
        ShowTable(g.g_variant_get_boolean(visible.m_pkValue) && state.m_kTable.m_uiCount > 0);
        return true;
    }
    if (std::strcmp(name, "ShowLookupTable") == 0) {
        // Without a table since the last reset or focus change there is nothing to open, and the
        // candidates still stored belong to earlier input.
        if (state.m_bTableKnown && state.m_kTable.m_uiCount > 0) {
            ShowTable(true);
        }
        return IsOfType(parameters, "()");
    }
    if (std::strcmp(name, "HideLookupTable") == 0) {
        ShowTable(false);
        return IsOfType(parameters, "()");
    }
    if (std::strcmp(name, "ForwardKeyEvent") == 0) {
        if (!IsOfType(parameters, "(uuu)")) {
            return false;
        }
        VariantRef keyval(g.g_variant_get_child_value(parameters, 0));
        VariantRef modifiers(g.g_variant_get_child_value(parameters, 2));
        const std::uint32_t value = g.g_variant_get_uint32(keyval.m_pkValue);
        const std::uint32_t mask = g.g_variant_get_uint32(modifiers.m_pkValue);
        // A key the input method gives back types its character.
        if (value >= 0x20 && value < 0x7F && !(mask & IBUS_RELEASE_MASK)) {
            PostWindowMessage(FocusWindow(), WM_CHAR, value, 1);
        }
        return true;
    }
    return false;
}

// GDBus calls this while the private context is iterated, in PollImeBus for example, so the
// messages are posted from the thread that polls.
void OnSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
              GVariant* parameters, gpointer) {
    if (name && parameters && !HandleSignal(name, parameters)) {
        Log(LogLevel::Warning, "input method: a %s signal of the wrong form was dropped", name);
    }
}

// Carries the outcome of the asynchronous connect from OnConnected back to the loop in
// StartImeBus.
struct ConnectWait {
    GDBusConnection* m_pkConnection = nullptr;
    bool m_bDone = false;
    std::string m_kError;
};

void OnConnected(GObject*, GAsyncResult* result, gpointer data) {
    auto* wait = static_cast<ConnectWait*>(data);
    GError* error = nullptr;
    // Gives either a connection, whose reference passes to the waiting caller, or null with an
    // error that has to be freed here.
    wait->m_pkConnection = Glib().g_dbus_connection_new_for_address_finish(result, &error);
    if (error) {
        wait->m_kError = error->message ? error->message : "?";
        Glib().g_error_free(error);
    }
    // Set for success and failure alike, since it is what ends the wait.
    wait->m_bDone = true;
}

// A call to the input context (or the service) that waits at most kImeBusCallMs; the
// reply, or null.
GVariant* Call(const char* path, const char* interface, const char* method, GVariant* arguments) {
    BusState& state = ImeState();
    GError* error = nullptr;
    // Takes over the floating `arguments`. No reply type is demanded, so callers check the reply
    // with IsOfType, and they must release it when it is not null.
    GVariant* reply = Glib().g_dbus_connection_call_sync(
        state.m_pkConnection, kService, path, interface, method, arguments, nullptr,
        G_DBUS_CALL_FLAGS_NONE, kImeBusCallMs, nullptr, &error);
    if (error) {
        Log(LogLevel::Warning, "input method: %s failed: %s", method,
            error->message ? error->message : "?");
        Glib().g_error_free(error);
    }
    return reply;
}

// A call whose answer nobody waits for.
void Send(const char* method, GVariant* arguments) {
    BusState& state = ImeState();
    // Without a callback GDBus tells the service that no reply is expected, so a failure of the
    // call is not seen here. The connection and the context path must both be set.
    Glib().g_dbus_connection_call(state.m_pkConnection, kService, state.m_kContextPath.c_str(),
                               kContextInterface, method, arguments, nullptr,
                               G_DBUS_CALL_FLAGS_NONE, kImeBusCallMs, nullptr, nullptr, nullptr);
}

void SleepMilliseconds(long ms) {
    // Holds only for less than a second, because the nanosecond field must stay below 1000000000.
    timespec pause{0, ms * 1000000L};
    nanosleep(&pause, nullptr);
}

// SDL's own text and editing events, off while the bus brings the text.
void SetSdlTextEvents(bool on) {
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_EventState(SDL_TEXTINPUT, on ? SDL_ENABLE : SDL_DISABLE);
        SDL_EventState(SDL_TEXTEDITING, on ? SDL_ENABLE : SDL_DISABLE);
    }
}

// The key's X key symbol as the input method reads it; 0 for none.
std::uint32_t KeyvalOf(const SDL_Keysym& key) {
    const SDL_Keycode sym = key.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) {
        // Shift and Caps Lock cancel each other: either one alone gives 'A', both together give
        // 'a'.
        const bool upper = ((key.mod & KMOD_SHIFT) != 0) != ((key.mod & KMOD_CAPS) != 0);
        return static_cast<std::uint32_t>(upper ? sym - SDLK_a + 'A' : sym);
    }
    if (sym >= 0x20 && sym < 0x7F) {
        // X key symbols equal ASCII in this range. SDL's key code ignores Shift, so Shift+1 is
        // sent as '1' and the Shift bit goes into the modifiers in ProcessImeBusKey.
        return static_cast<std::uint32_t>(sym);
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) {
        // Both sides number the function keys in a row, so F5 is IBUS_KEY_F1 + 4.
        return IBUS_KEY_F1 + static_cast<std::uint32_t>(sym - SDLK_F1);
    }
    switch (sym) {
    case SDLK_BACKSPACE: return IBUS_KEY_BackSpace;
    case SDLK_TAB: return IBUS_KEY_Tab;
    case SDLK_RETURN: return IBUS_KEY_Return;
    case SDLK_KP_ENTER: return IBUS_KEY_KP_Enter;
    case SDLK_ESCAPE: return IBUS_KEY_Escape;
    case SDLK_DELETE: return IBUS_KEY_Delete;
    case SDLK_INSERT: return IBUS_KEY_Insert;
    case SDLK_HOME: return IBUS_KEY_Home;
    case SDLK_END: return IBUS_KEY_End;
    case SDLK_PAGEUP: return IBUS_KEY_Page_Up;
    case SDLK_PAGEDOWN: return IBUS_KEY_Page_Down;
    case SDLK_LEFT: return IBUS_KEY_Left;
    case SDLK_RIGHT: return IBUS_KEY_Right;
    case SDLK_UP: return IBUS_KEY_Up;
    case SDLK_DOWN: return IBUS_KEY_Down;
    case SDLK_LSHIFT: return IBUS_KEY_Shift_L;
    case SDLK_RSHIFT: return IBUS_KEY_Shift_R;
    case SDLK_LCTRL: return IBUS_KEY_Control_L;
    case SDLK_RCTRL: return IBUS_KEY_Control_R;
    case SDLK_LALT: return IBUS_KEY_Alt_L;
    case SDLK_RALT: return IBUS_KEY_Alt_R;
    default:
        break;
    }
    // The Korean keyboard's Hangul and Hanja keys have no key code of their own in SDL.
    switch (SDL_GetScancodeFromKey(sym)) {
    case SDL_SCANCODE_LANG1: return IBUS_KEY_Hangul;
    case SDL_SCANCODE_LANG2: return IBUS_KEY_Hangul_Hanja;
    default: return 0;
    }
}

} // namespace

const std::string* ImeCandidateList::Candidate(std::uint32_t i) const {
    // `i` counts through the whole table while m_kPage holds only the current page. With a page
    // start of 5 and five entries, 7 gives m_kPage[2], and 4 and 10 give null. The first test also
    // keeps the subtraction from wrapping.
    if (i < m_uiPageStart || i - m_uiPageStart >= m_kPage.size()) {
        return nullptr;
    }
    return &m_kPage[i - m_uiPageStart];
}

bool StartImeBus(const std::string& address) {
    BusState& state = ImeState();
    // Recorded before anything can fail, so a failed start also counts as the one automatic
    // attempt.
    state.m_bTried = true;
    // A running bus is kept as it is, even if another address was passed.
    if (state.m_bActive) {
        return true;
    }
    const BusLibraries& g = Glib();
    if (!g.m_kError.empty()) {
        Log(LogLevel::Info, "input method bus: not available (%s)", g.m_kError.c_str());
        return false;
    }
    std::string where = address;
    if (where.empty()) {
        const gchar* published = g.ibus_get_address();
        if (!published) {
            Log(LogLevel::Info, "input method bus: none found; SDL's text input stays");
            return false;
        }
        where = published;
    }
    // A context of its own keeps bus callbacks from running anywhere but where this file iterates
    // it. It is made the thread's default because GIO binds an asynchronous operation to the
    // default context at the moment it starts.
    state.m_pkContext = g.g_main_context_new();
    g.g_main_context_push_thread_default(state.m_pkContext);
    ConnectWait wait;
    GCancellable* cancel = g.g_cancellable_new();
    g.g_dbus_connection_new_for_address(
        where.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancel, &OnConnected, &wait);
    const std::uint32_t start = SDL_GetTicks();
    bool cancelled = false;
    // Bounded: a service that does not answer is cancelled, and a cancelled connect
    // reports at once.
    for (int spins = 0; !wait.m_bDone && spins < 4000; ++spins) {
        // Does not block; the pause is taken only when nothing was ready, so pending work is not
        // slowed down.
        if (!g.g_main_context_iteration(state.m_pkContext, FALSE)) {
            SleepMilliseconds(1);
        }
        // The unsigned difference stays right when the tick counter wraps. The loop goes on after
        // the cancel so that OnConnected can still report.
        if (!cancelled && SDL_GetTicks() - start > static_cast<std::uint32_t>(kConnectSeconds * 1000)) {
            g.g_cancellable_cancel(cancel);
            cancelled = true;
        }
    }
    g.g_object_unref(cancel);
    state.m_pkConnection = wait.m_pkConnection;
    if (!state.m_pkConnection) {
        // The context has to stop being the thread's default before StopImeBus releases it; the
        // other failure path below keeps the same order.
        g.g_main_context_pop_thread_default(state.m_pkContext);
        Log(LogLevel::Info, "input method bus: cannot connect (%s)",
            wait.m_bDone ? wait.m_kError.c_str() : "no answer");
        StopImeBus();
        return false;
    }
    GVariant* reply = Call(kServicePath, kService, "CreateInputContext",
                           g.g_variant_new("(s)", "client"));
    // The service answers with the object path of a new input context. A missing or differently
    // typed reply leaves the path empty, which is handled below as a failed start.
    if (reply && IsOfType(reply, "(o)")) {
        VariantRef path(g.g_variant_get_child_value(reply, 0));
        state.m_kContextPath = g.g_variant_get_string(path.m_pkValue, nullptr);
    }
    if (reply) {
        g.g_variant_unref(reply);
    }
    if (state.m_kContextPath.empty()) {
        g.g_main_context_pop_thread_default(state.m_pkContext);
        Log(LogLevel::Info, "input method bus: no input context");
        StopImeBus();
        return false;
    }
    // Must happen before the context is popped, because GDBus delivers signals to the context that
    // was the default when subscribing. Null for the sender and the signal name lets through every
    // signal of this interface at this path.
    state.m_uiSubscription = g.g_dbus_connection_signal_subscribe(
        state.m_pkConnection, nullptr, kContextInterface, nullptr, state.m_kContextPath.c_str(),
        nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &OnSignal, nullptr, nullptr);
    g.g_main_context_pop_thread_default(state.m_pkContext);
    // Tells the service that the client takes preedit text, the lookup table and focus changes. If
    // the call fails, Call logs it and the bus is still used.
    if (GVariant* answer = Call(state.m_kContextPath.c_str(), kContextInterface, "SetCapabilities",
                                g.g_variant_new("(u)", IBUS_CAP_PREEDIT_TEXT |
                                                           IBUS_CAP_LOOKUP_TABLE |
                                                           IBUS_CAP_FOCUS))) {
        g.g_variant_unref(answer);
    }
    // Has to be set before the focus call below, which returns at once while the bus is inactive.
    state.m_bActive = true;
    SetSdlTextEvents(false);
    Log(LogLevel::Info, "input method bus: input context %s", state.m_kContextPath.c_str());
    if (IsTextInputEnabled()) {
        SetImeBusFocus(true);
    }
    return true;
}

// Also cleans up after a start that failed halfway, so every part is released only if it exists.
// The order matters: unsubscribe and say goodbye while the connection is held, release it, then
// empty and release the context.
void StopImeBus() {
    BusState& state = ImeState();
    const BusLibraries& g = Glib();
    if (state.m_pkConnection) {
        if (state.m_uiSubscription) {
            g.g_dbus_connection_signal_unsubscribe(state.m_pkConnection, state.m_uiSubscription);
        }
        // A closed connection could not carry the message, and without a path there is no context
        // to destroy.
        if (!state.m_kContextPath.empty() && !g.g_dbus_connection_is_closed(state.m_pkConnection)) {
            Send("Destroy", nullptr);
        }
        g.g_object_unref(state.m_pkConnection);
    }
    if (state.m_pkContext) {
        // What the connection still queued for the context is dropped with it.
        for (int i = 0; i < kEventsPerPoll && g.g_main_context_iteration(state.m_pkContext, FALSE);
             ++i) {
        }
        g.g_main_context_unref(state.m_pkContext);
    }
    const bool wasActive = state.m_bActive;
    const bool tried = state.m_bTried;
    // Drops the path, table and focus along with the pointers just released. m_bTried is put back
    // so that EnsureImeBus does not reconnect by itself.
    state = BusState();
    state.m_bTried = tried;
    // SDL's text events are turned off only by a start that succeeded, so a failed one has nothing
    // to restore.
    if (wasActive) {
        SetSdlTextEvents(true);
    }
}

bool IsImeBusActive() {
    return ImeState().m_bActive;
}

// Makes at most one attempt. After a failure or a lost bus only a direct StartImeBus call tries
// again.
void EnsureImeBus() {
    if (!ImeState().m_bTried) {
        StartImeBus();
    }
}

void PollImeBus() {
    BusState& state = ImeState();
    if (!state.m_bActive) {
        return;
    }
    const BusLibraries& g = Glib();
    // Never waits, and stops after a fixed number of rounds so that a flood of signals cannot hold
    // up the caller; the rest stays queued for the next poll.
    for (int i = 0; i < kEventsPerPoll && g.g_main_context_iteration(state.m_pkContext, FALSE);
         ++i) {
    }
    // Looked at after the events were taken, so signals that arrived before the close still have
    // their effect.
    if (g.g_dbus_connection_is_closed(state.m_pkConnection)) {
        Log(LogLevel::Info, "input method bus: closed; SDL's text input again");
        StopImeBus();
    }
}

void SetImeBusFocus(bool focused) {
    BusState& state = ImeState();
    if (!state.m_bActive) {
        return;
    }
    // Repeated even when the focus does not change, because SDL_StartTextInput turns these events
    // on again and text would then arrive both from SDL and from the bus.
    SetSdlTextEvents(false);
    if (focused == state.m_bFocused) {
        return;
    }
    state.m_bFocused = focused;
    if (!focused) {
        // Makes GetImeCandidateList return null at once, and keeps a late ShowLookupTable from
        // opening the old candidates. No close message is posted here.
        state.m_bTableShown = false;
        state.m_bTableKnown = false;
    }
    Send(focused ? "FocusIn" : "FocusOut", nullptr);
}

// Asks the service to drop the composition in progress; the candidate list is forgotten at once,
// without waiting for the service's own signals.
void ResetImeBus() {
    BusState& state = ImeState();
    if (!state.m_bActive) {
        return;
    }
    state.m_bTableShown = false;
    state.m_bTableKnown = false;
    Send("Reset", nullptr);
}

// Returns true when the input method used the key. The call blocks for at most kImeBusCallMs, and
// a timeout or an odd reply counts as not used, so the key still works as an ordinary one. Text
// that results from the key arrives as signals through PollImeBus.
bool ProcessImeBusKey(const void* sdlKeysym, bool down) {
    BusState& state = ImeState();
    if (!state.m_bActive || !state.m_bFocused || !sdlKeysym) {
        return false;
    }
    const auto& key = *static_cast<const SDL_Keysym*>(sdlKeysym);
    const std::uint32_t keyval = KeyvalOf(key);
    // A key with no symbol is not sent; the service would have nothing to go by.
    if (keyval == 0) {
        return false;
    }
    // Releases are sent as well, marked by this bit. Shift+A going down sends 'A' with the Shift
    // bit; going up it adds the release bit.
    std::uint32_t modifiers = down ? 0 : IBUS_RELEASE_MASK;
    modifiers |= (key.mod & KMOD_SHIFT) ? IBUS_SHIFT_MASK : 0;
    modifiers |= (key.mod & KMOD_CAPS) ? IBUS_LOCK_MASK : 0;
    modifiers |= (key.mod & KMOD_CTRL) ? IBUS_CONTROL_MASK : 0;
    modifiers |= (key.mod & KMOD_ALT) ? IBUS_MOD1_MASK : 0;
    const BusLibraries& g = Glib();
    GVariant* reply = Call(state.m_kContextPath.c_str(), kContextInterface, "ProcessKeyEvent",
                           g.g_variant_new("(uuu)", keyval, 0u, modifiers));
    bool taken = false;
    if (reply) {
        if (IsOfType(reply, "(b)")) {
            VariantRef answer(g.g_variant_get_child_value(reply, 0));
            taken = g.g_variant_get_boolean(answer.m_pkValue);
        }
        g.g_variant_unref(reply);
    }
    return taken;
}

void SetImeBusCursorRect(std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height) {
    if (ImeState().m_bActive && ImeState().m_bFocused) {
        Send("SetCursorLocation", Glib().g_variant_new("(iiii)", x, y, width, height));
    }
}

std::uint32_t GetImeKeyboardLayout() {
    return kKoreanKeyboardLayout;
}

const ImeCandidateList* GetImeCandidateList() {
    const BusState& state = ImeState();
    // Points into the shared state, so the next table signal changes what it shows; callers should
    // not keep it between polls.
    return state.m_bTableShown ? &state.m_kTable : nullptr;
}

// Feeds one serialized signal through HandleSignal just as OnSignal would, but needs no
// connection. False for an unknown name, a null name or unbound libraries.
bool TakeImeBusSignal(const char* signal, const std::uint8_t* payload, std::size_t size) {
    // The types must stay the same as those HandleSignal checks, since the payload is read as the
    // type listed here.
    static constexpr struct {
        const char* m_pcName;
        const char* m_pcType;
    } kSignals[] = {
        {"CommitText", "(v)"},        {"UpdatePreeditText", "(vub)"}, {"HidePreeditText", "()"},
        {"UpdateLookupTable", "(vb)"}, {"ShowLookupTable", "()"},     {"HideLookupTable", "()"},
        {"ForwardKeyEvent", "(uuu)"},
    };
    const BusLibraries& g = Glib();
    if (!signal || !g.m_kError.empty()) {
        return false;
    }
    for (const auto& known : kSignals) {
        if (std::strcmp(known.m_pcName, signal) != 0) {
            continue;
        }
        GVariantType* type = g.g_variant_type_new(known.m_pcType);
        // GLib copies unaligned bytes only when they are longer than the whole value's
        // alignment; a shorter value at an odd address, whose child needs alignment,
        // fails GLib's own check as it is read and aborts the process. The bytes are
        // read from a copy aligned for every type a value holds (eight bytes at most).
        const std::size_t bytes = payload ? size : 0;
        // The extra element rounds up and keeps the pointer valid for an empty payload: 13 bytes
        // give 13 / 8 + 1 = 2 elements, or 16 bytes. The variant reads from this buffer without
        // owning it, so the buffer is declared first and outlives `held`.
        std::vector<std::uint64_t> aligned(bytes / sizeof(std::uint64_t) + 1);
        if (bytes > 0) {
            std::memcpy(aligned.data(), payload, bytes);
        }
        // Untrusted bytes: GLib checks them as it reads and gives defaults where they
        // do not hold what the type says.
        GVariant* value = g.g_variant_new_from_data(type, aligned.data(), bytes, FALSE, nullptr, nullptr);
        g.g_variant_type_free(type);
        // A new variant starts with a floating reference; sinking it makes it an owned one that
        // VariantRef can release.
        VariantRef held(g.g_variant_ref_sink(value));
        return HandleSignal(signal, held.m_pkValue);
    }
    return false;
}

namespace {

// Null for an array in the format gives an empty one. The result is floating, so the variant it is
// put into takes it over and callers do not release it. The text must be valid UTF-8 and ends at
// its first zero byte.
GVariant* NewText(const std::string& utf8) {
    const BusLibraries& g = Glib();
    GVariant* attributes = g.g_variant_new("(sa{sv}av)", "IBusAttrList", nullptr, nullptr);
    return g.g_variant_new("(sa{sv}sv)", "IBusText", nullptr, utf8.c_str(), attributes);
}

std::vector<std::uint8_t> Serialize(GVariant* value) {
    const BusLibraries& g = Glib();
    // Takes over the floating value and frees it on return, after its bytes have been copied.
    VariantRef held(g.g_variant_ref_sink(value));
    const auto* data = static_cast<const std::uint8_t*>(g.g_variant_get_data(held.m_pkValue));
    return std::vector<std::uint8_t>(data, data + g.g_variant_get_size(held.m_pkValue));
}

} // namespace

// Any name other than "CommitText" gets the preedit form; a commit ignores the cursor and the
// visibility. The result is empty when the libraries are not bound.
std::vector<std::uint8_t> MakeImeBusTextPayload(const std::string& signal, const std::string& utf8,
                                                std::uint32_t cursor, bool visible) {
    const BusLibraries& g = Glib();
    if (!g.m_kError.empty()) {
        return {};
    }
    if (signal == "CommitText") {
        return Serialize(g.g_variant_new("(v)", NewText(utf8)));
    }
    return Serialize(g.g_variant_new("(vub)", NewText(utf8), cursor, visible ? TRUE : FALSE));
}

std::vector<std::uint8_t> MakeImeBusTablePayload(const std::vector<std::string>& candidates,
                                                 std::uint32_t pageSize, std::uint32_t cursor,
                                                 bool visible) {
    const BusLibraries& g = Glib();
    if (!g.m_kError.empty()) {
        return {};
    }
    GVariantType* listType = g.g_variant_type_new("av");
    GVariantBuilder* list = g.g_variant_builder_new(listType);
    GVariantBuilder* labels = g.g_variant_builder_new(listType);
    // The builders keep their own copy of the type, so it can be freed before they are filled.
    g.g_variant_type_free(listType);
    for (const std::string& candidate : candidates) {
        g.g_variant_builder_add(list, "v", NewText(candidate));
    }
    // Each "av" takes a builder and uses up its contents, but not the reference to it, hence the
    // two releases below. No label is ever added, so that array is empty.
    GVariant* table = g.g_variant_new("(sa{sv}uubbiavav)", "IBusLookupTable", nullptr, pageSize,
                                      cursor, TRUE, FALSE, 0, list, labels);
    g.g_variant_builder_unref(list);
    g.g_variant_builder_unref(labels);
    return Serialize(g.g_variant_new("(vb)", table, visible ? TRUE : FALSE));
}

} // namespace platform
