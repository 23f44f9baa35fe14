#pragma once
// Base of the descriptions a shader library publishes about itself and its shaders, so
// that a tool or the application can see what is offered without creating any shader:
// a name and a free-text description, each absent or a non-empty text.

#include "engine/core/NiHeapString.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"

class NiShaderDescBase : public NiRefObject {
public:
    NiShaderDescBase() = default;
    ~NiShaderDescBase() override = default;

    // Null when absent.
    virtual const char* GetName() const { return m_kName.Get(); }
    virtual const char* GetDescription() const { return m_kDescription.Get(); }
    // Each keeps a copy; a null or empty text leaves none.
    virtual void SetName(const char* name);
    virtual void SetDescription(const char* description);

private:
    NiHeapString m_kName;
    NiHeapString m_kDescription;
};

NiSmartPointer(NiShaderDescBase);
