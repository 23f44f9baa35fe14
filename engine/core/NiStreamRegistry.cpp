// The class loader registry: class names to create functions, and the functions run
// on every top object after a load. Created by the main library's start-up.

#include "engine/core/NiStream.h"

#include "engine/core/NiTStringMap.h"

namespace {

// Keeps one process-wide table from class names to create functions, and a list of functions to
// run on top objects. Both sit in one heap object behind a single pointer, so it must be created
// before anything registers: while the pointer is null, registrations are dropped and lookups give
// null. An object is made by finding the function for its name and calling it.
struct LoaderRegistry {
    // The names are string constants of the program: not copied.
    NiTStringPointerMap<NiCreateFunction> m_kLoaders{59, false};
    NiTArray<NiPostProcessFunction> m_kPostProcess{0, 3};
};

// Returned by reference so that creating and destroying the registry can replace the pointer
// itself.
LoaderRegistry*& StreamClassRegistry() {
    static LoaderRegistry* registry = nullptr;
    return registry;
}

} // namespace

void NiStream::CreateLoaderRegistry() {
    if (!StreamClassRegistry()) {
        StreamClassRegistry() = new LoaderRegistry;
    }
}

void NiStream::DestroyLoaderRegistry() {
    delete StreamClassRegistry();
    // Back to null, so later calls do nothing and the registry can be created again.
    StreamClassRegistry() = nullptr;
}

void NiStream::RegisterLoader(const char* name, NiCreateFunction create) {
    if (StreamClassRegistry() && name && create) {
        StreamClassRegistry()->m_kLoaders.SetAt(name, create);
    }
}

bool NiStream::UnregisterLoader(const char* name) {
    return StreamClassRegistry() && name && StreamClassRegistry()->m_kLoaders.RemoveAt(name);
}

NiCreateFunction NiStream::FindLoader(const char* name) {
    NiCreateFunction create = nullptr;
    if (StreamClassRegistry() && name) {
        StreamClassRegistry()->m_kLoaders.Lookup(name, create);
    }
    return create;
}

NiObject* NiStream::CreateObjectByName(const char* name) {
    const NiCreateFunction create = FindLoader(name);
    // A null result means either an unknown name or a create function that returned null.
    return create ? create() : nullptr;
}

int NiStream::AddPostProcessFunction(NiPostProcessFunction function) {
    if (!StreamClassRegistry() || !function) {
        return -1;
    }
    return static_cast<int>(StreamClassRegistry()->m_kPostProcess.AddInFirstFreeSlot(function));
}

void NiStream::RemovePostProcessFunction(NiPostProcessFunction function) {
    if (!StreamClassRegistry()) {
        return;
    }
    NiTArray<NiPostProcessFunction>& functions = StreamClassRegistry()->m_kPostProcess;
    for (unsigned int i = 0; i < functions.GetSize(); ++i) {
        if (functions.GetAt(i) == function) {
            functions.RemoveAt(i);
            // Stops at the first match: a function added twice still runs once per object.
            return;
        }
    }
}

void NiStream::RunPostProcessFunctions() {
    if (!StreamClassRegistry() || StreamClassRegistry()->m_kPostProcess.GetEffectiveSize() == 0) {
        return;
    }
    const NiTArray<NiPostProcessFunction>& functions = StreamClassRegistry()->m_kPostProcess;
    for (unsigned int top = 0; top < m_kTopObjects.GetSize(); ++top) {
        // This reference keeps the object alive even if a function removes it from the top
        // objects.
        NiObjectPtr object = m_kTopObjects.GetAt(top);
        if (!object) {
            continue;
        }
        for (unsigned int i = 0; i < functions.GetSize(); ++i) {
            if (const NiPostProcessFunction function = functions.GetAt(i)) {
                function(*this, object);
            }
        }
    }
}
