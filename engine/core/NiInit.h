#pragma once
// Engine start-up and shut-down. Each engine library has an init and a shut-down
// function; the main library's pair and up to 16 added pairs are kept here. The
// process entry registers the libraries it links (explicit calls, no static
// registration), then runs NiInit before creating the application and NiShutdown after
// deleting it.

using NiLibraryFunction = void (*)();

class NiStaticDataRegistry {
public:
    static constexpr unsigned int MAX_LIBRARIES = 16;

    static void SetMainLibrary(NiLibraryFunction init, NiLibraryFunction shutdown);
    // False (nothing stored) when 16 libraries are registered already.
    static bool AddLibrary(NiLibraryFunction init, NiLibraryFunction shutdown);
    static unsigned int GetLibraryCount();
    // Forgets every registration (for tests that build their own set).
    static void Clear();
};

// NiSystemInit, the main library's init, then each added library's in the order added.
void NiInit();
// Each added library's shut-down in the order added (not reversed), the main library's,
// then NiSystemShutdown.
void NiShutdown();
