/*
 * Builds the script node tree and decodes quoted attribute values from the raw document text. A
 * caller finds an attribute node and passes it to ReadQuotedValue, which starts its search at the
 * position the node remembers.
 */
#include "data/ScriptDocument.h"

ScriptNode* ScriptNode::AddChild(int kind, std::string_view name, std::size_t valuePosition) {
    // Children are held by pointer, so the returned node stays valid when the vector grows.
    m_kChildren.push_back(std::make_unique<ScriptNode>(kind, name, valuePosition));
    return m_kChildren.back().get();
}

const ScriptNode* ScriptNode::FindAttribute(std::string_view name) const {
    for (const auto& child : m_kChildren) {
        if (child->m_iKind == kAttribute && child->m_kName == name) {
            return child.get();
        }
    }
    return nullptr;
}

bool ScriptDocument::ReadQuotedValue(const ScriptNode& attribute, std::span<char> buffer) {
    if (buffer.empty()) {
        return true;
    }
    buffer[0] = '\0';
    const std::size_t length = m_kText.size();
    std::size_t pos = m_kText.find('"', attribute.GetValuePosition());
    if (pos == std::string::npos || pos + 1 >= length) {
        return true;
    }
    ++pos;
    const std::size_t capacity = buffer.size() - 1;
    std::size_t written = 0;
    bool ok = true;
    // A full buffer also ends the value: with 4 bytes, "abcdef" yields abc and the position stays
    // at the d.
    while (pos < length && written < capacity) {
        char c = m_kText[pos++];
        if (c == '"') {
            break;
        }
        if (c == '\\') {
            if (pos >= length - 1) {
                // The escaped character would be the last of the document.
                ok = false;
                break;
            }
            c = m_kText[pos++];
            if (c == 'n') {
                c = '\n';
            }
        }
        buffer[written++] = c;
    }
    buffer[written] = '\0';
    m_uiPosition = pos;
    return ok;
}
