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

private:
    void* Find(const char* name);

    void* m_pvHandle = nullptr;
    std::string m_kFile;
    std::string m_kError;
};

} // namespace platform
