#include "windows/quest/RoarWin.h"

#include "data/TextData.h"
#include "ui/ColorMarkup.h"
#include "windows/character/AnnounceWin.h"

#include <cstring>
#include <string>

namespace {

// The refusals' texts (TextData) and what shows when the table has none.
constexpr std::uint32_t kGlobalNoticeText = 0xD8F8002B;
constexpr std::uint32_t kCoolTimeText = 0xDC4F373E;
constexpr std::uint32_t kStringOverText = 0x89B5F6C7;
constexpr std::uint32_t kNotInputText = 0x820DE0EB;
// How far past a "{" a colour tag is looked for.
constexpr std::size_t kMarkupLook = 127;

const char* RoarText(std::uint32_t uiId, const char* pcFallback) {
    const char* pcText = TextData::GetText(uiId);
    return pcText && *pcText ? pcText : pcFallback;
}

} // namespace

std::size_t RoarWin::CountChars(const char* pcText) {
    std::size_t uiChars = 0;
    for (const char* p = pcText ? pcText : ""; *p; p += ColorMarkup::CharLength(p)) {
        ++uiChars;
    }
    return uiChars;
}

bool RoarWin::HasColourMarkup(const char* pcText) {
    static constexpr char kTag[] = "color,";
    const std::size_t uiLength = pcText ? std::strlen(pcText) : 0;
    for (std::size_t i = 0; i < uiLength; ++i) {
        if (pcText[i] != '{') {
            continue;
        }
        std::string kTight;
        for (std::size_t j = i + 1; j < uiLength && j - i <= kMarkupLook && kTight.size() < sizeof(kTag) - 1; ++j) {
            if (pcText[j] != ' ') {
                kTight += pcText[j];
            }
        }
        if (kTight == kTag) {
            return true;
        }
    }
    return false;
}

RoarWin::SendCheck RoarWin::CheckSend(const char* pcText, const char* pcHint, bool bCoolingDown) {
    if (AnnounceWin::IsTimedAnnouncementActive()) {
        return SendCheck::GlobalNotice;
    }
    if (bCoolingDown) {
        return SendCheck::CoolTime;
    }
    const char* pcShout = pcText ? pcText : "";
    if (HasColourMarkup(pcShout)) {
        return SendCheck::ColourMarkup;
    }
    const std::size_t uiChars = CountChars(pcShout);
    if (uiChars > kMaxChars) {
        return SendCheck::StringOver;
    }
    if (uiChars == 0 || (pcHint && std::strcmp(pcShout, pcHint) == 0)) {
        return SendCheck::NotInput;
    }
    return SendCheck::Send;
}

const char* RoarWin::RefusalText(SendCheck eCheck) {
    switch (eCheck) {
    case SendCheck::GlobalNotice:
        return RoarText(kGlobalNoticeText, "Error - Global Notice");
    case SendCheck::CoolTime:
        return RoarText(kCoolTimeText, "Error - CollTime");
    case SendCheck::StringOver:
        return RoarText(kStringOverText, "Error - String Over");
    case SendCheck::NotInput:
        return RoarText(kNotInputText, "Error - Not Input");
    default:
        return nullptr;
    }
}
