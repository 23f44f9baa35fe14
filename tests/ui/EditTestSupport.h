#pragma once
// A window that records the edit events that reach it (a control's owner, or the parent
// of an edit box) as "<kind>/<value>", with the sender of the last one.

#include "ui/RkWin.h"

#include <string>
#include <vector>

class EditEventLog : public RkWin {
public:
    void OnEditChanged(std::int32_t a, std::intptr_t b) override { Record(3, a, b); }
    void OnEditNotify(std::int32_t a, std::intptr_t b) override { Record(4, a, b); }
    void OnEditAltUp(std::int32_t a, std::intptr_t b) override { Record(8, a, b); }

    void Record(int kind, std::int32_t a, std::intptr_t b) {
        m_kEvents.push_back(std::to_string(kind) + "/" + std::to_string(a));
        m_iSender = b;
    }

    std::vector<std::string> m_kEvents;
    std::intptr_t m_iSender = 0;
};
