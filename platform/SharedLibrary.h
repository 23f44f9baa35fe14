#pragma once
// A system library opened when a feature first needs it rather than at process start.
// Shader translation and screenshots each use a library that most starts never touch;
// linked as a dependency, each would still be loaded and relocated before main. A
// library opened here stays loaded until the process ends: unloading one whose C++
// runtime registered exit handlers or thread state is not safe.

#include <string>

namespace platform {

class SharedLibrary {
public:
    // Opens `file`, a library's run-time name ("libjpeg.so.62"); a failure is kept in
    // Error(), naming the library and the loader's reason.
    explicit SharedLibrary(const char* file);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Looks `name` up and stores it in `function`: null when the library failed, has no
    // such function or an earlier one was missing. The first function missing is kept
    // in Error(), so a table of functions is bound with one check at its end.
    template <class Function> void Bind(Function*& function, const char* name) {
        function = reinterpret_cast<Function*>(Find(name));
    }

    bool IsLoaded() const { return m_kError.empty(); }
    // Empty while the library and every function asked for were found.
    const std::string& Error() const { return m_kError; }

    // Keeps this library's error in `error` unless `error` already holds one: a table bound
    // from several libraries reports the first that failed.
    void KeepFirstError(std::string& error) const {
        if (error.empty() && !IsLoaded()) {
            error = m_kError;
        }
    }

private:
    void* Find(const char* name);

    void* m_pvHandle = nullptr;
    std::string m_kFile;
    std::string m_kError;
};

} // namespace platform

// A table of a library's functions, for a list macro LIST(X) naming each function once:
// LIST(PLATFORM_LIBRARY_MEMBER) declares a member of each function's type, and
// LIST(PLATFORM_LIBRARY_BIND) binds each from the SharedLibrary `library` into the table
// `api` (both in scope).
#define PLATFORM_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
#define PLATFORM_LIBRARY_BIND(name) library.Bind(api.name, #name);
