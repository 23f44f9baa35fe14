#pragma once
// An owned text that may be absent: the engine tells an unnamed object (no name) from
// one named "" and prints the first as NULL. Holds its own copy.

#include <cstring>
#include <string>
#include <utility>

class NiHeapString {
public:
    NiHeapString() = default;
    NiHeapString(const char* text) { Set(text); }

    // Stores a copy; null makes the text absent. Out of line: inlined with a short literal,
    // g++ 12 at -O3 reports a false overlap in the string copy (-Wrestrict).
    void Set(const char* text);
    void Set(const std::string& text) {
        m_bPresent = true;
        m_kText = text;
    }
    void Set(std::string&& text) {
        m_bPresent = true;
        m_kText = std::move(text);
    }
    void Clear() { Set(nullptr); }
    // Makes the text present and hands out its characters to be filled in place (a
    // reader's way to skip a copy of every name it reads).
    std::string& PresentText() {
        m_bPresent = true;
        return m_kText;
    }

    // The text, or null when absent.
    const char* Get() const { return m_bPresent ? m_kText.c_str() : nullptr; }
    bool IsPresent() const { return m_bPresent; }
    bool IsEmpty() const { return !m_bPresent || m_kText.empty(); }
    const std::string& GetString() const { return m_kText; }

    // Both absent, or both present with the same bytes.
    bool operator==(const NiHeapString& other) const {
        return m_bPresent == other.m_bPresent && m_kText == other.m_kText;
    }
    // Against a C string: null matches only an absent text.
    bool Equals(const char* text) const {
        return text ? (m_bPresent && std::strcmp(m_kText.c_str(), text) == 0) : !m_bPresent;
    }

private:
    std::string m_kText;
    bool m_bPresent = false;
};
