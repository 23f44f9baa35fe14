#pragma once
// The NPC-dialogue scripts are parsed into nodes; an attribute node (kind 1) remembers
// where its value begins in the document text, and the value is read from there as a
// quoted text.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ScriptNode {
public:
    static constexpr int kAttribute = 1;

    ScriptNode(int kind, std::string_view name, std::size_t valuePosition)
        : m_iKind(kind), m_kName(name), m_uiValuePosition(valuePosition) {}

    ScriptNode* AddChild(int kind, std::string_view name, std::size_t valuePosition);
    // The first child attribute whose name equals `name` exactly; null when none.
    const ScriptNode* FindAttribute(std::string_view name) const;

    int GetKind() const { return m_iKind; }
    const std::string& GetName() const { return m_kName; }
    std::size_t GetValuePosition() const { return m_uiValuePosition; }

private:
    int m_iKind;
    std::string m_kName;
    std::size_t m_uiValuePosition;
    std::vector<std::unique_ptr<ScriptNode>> m_kChildren;
};

class ScriptDocument {
public:
    explicit ScriptDocument(std::string_view text = {}) : m_kText(text) {}

    void SetText(std::string_view text) {
        m_kText = text;
        m_uiPosition = 0;
    }
    const std::string& GetText() const { return m_kText; }
    std::size_t GetPosition() const { return m_uiPosition; }

    // Reads the quoted value that follows the attribute's value position into `buffer`:
    // at most buffer.size() - 1 characters, always terminated. A backslash takes the next
    // character literally ("\n" is a line feed); the closing quote ends the value. With
    // no quote (or nothing after it) the buffer holds the empty text. False only for a
    // backslash whose escaped character would be past the end of the document.
    bool ReadQuotedValue(const ScriptNode& attribute, std::span<char> buffer);

private:
    std::string m_kText;
    std::size_t m_uiPosition = 0;
};
