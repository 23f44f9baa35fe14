#pragma once
// Finds text keys by their text: a key matches when its text equals the match text byte
// for byte (case-sensitive). The last matched text is remembered for whoever reports the
// match. Other parts of the program derive their own rules from it.

#include "engine/core/NiHeapString.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"

class NiTextKeyMatch : public NiRefObject {
public:
    // Keeps a copy of the text; null matches nothing.
    explicit NiTextKeyMatch(const char* matchText = nullptr) : m_kMatchText(matchText) {}

    // False for a null text or without a match text; on a match the text (not a copy:
    // it belongs to the key) becomes the last matched text.
    virtual bool IsKeyMatch(const char* text);

    const char* GetMatchText() const { return m_kMatchText.Get(); }
    void SetMatchText(const char* text) { m_kMatchText.Set(text); }
    // Null until something matched.
    const char* GetLastMatchedText() const { return m_pcLastMatched; }

protected:
    void SetLastMatchedText(const char* text) { m_pcLastMatched = text; }

private:
    NiHeapString m_kMatchText;
    const char* m_pcLastMatched = nullptr;
};

NiSmartPointer(NiTextKeyMatch);
