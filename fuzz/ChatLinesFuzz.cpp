// Chat lines come from the server and from other players: whatever bytes a line holds,
// the chat board stores it (cut to 255 bytes), wraps it into whole characters with its
// colour tags carried, picks names from its rows without reading past them, and the spam
// matcher compares it with the line before.
//
// Input: lines separated by newlines; the first byte of each line picks its kind and
// whether it carries a colour code, the rest is the text (bytes of any value, NULs too).
// The seeds are hand-written chat lines: plain, coloured names, whispers, Korean text,
// broken tags.

#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "platform/Cp949.h"
#include "ui/FontSlots.h"
#include "ui/RkWinMgr.h"
#include "windows/social/chat/ChatBoardFlex.h"
#include "windows/social/chat/ChatSpamMatcher.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace chat_lines_target {

namespace {

using fuzzing::Check;

constexpr std::uint32_t kKinds[] = {CHAT_OWN_AREA, CHAT_NORMAL,  CHAT_SYSTEM,         CHAT_WHISPER,
                                    CHAT_AREA,     CHAT_SERVER,  CHAT_WHISPER_MARKED, CHAT_SPAM};
constexpr std::int32_t kCapacity = 60;

// A parent that takes the board's whisper addressing.
class FuzzAddressee : public RkWin, public ChatWhisperAddressee {
public:
    void AddressWhisper(bool) override {}
};

} // namespace

// Longest input: a screenful of chat lines.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 8192);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static RkWinMgr* pkMgr = [] {
        fuzzing::PrivateDataRoot();
        NiRegisterMainLibrary();
        NiMainInit();
        NiGeometryInit();
        auto* pkNew = new RkWinMgr;
        pkNew->Init();
        GetFontByIndex(1);
        return pkNew;
    }();
    static ChatSpamMatcher* pkMatcher = [] {
        auto* pkNew = new ChatSpamMatcher;
        pkNew->Init(128);
        return pkNew;
    }();

    FuzzAddressee* pkParent = new FuzzAddressee;
    pkMgr->Register(pkParent);
    pkParent->Create(0, 0, 400, 400, nullptr, "ChatFuzz", 0);
    pkMgr->Open(pkParent);
    // Narrow, so that lines wrap; a view of a few rows, so that some lines do not fit.
    ChatBoardFlex* pkBoard = ChatBoardFlex::New(0, 0, 70, 90, GetFontByIndex(1), true, pkParent);
    Check(pkBoard != nullptr);
    pkBoard->AllocateLines(kCapacity);
    pkBoard->m_iHiddenKind = static_cast<std::int32_t>(CHAT_SPAM);

    std::string kPrevious;
    std::size_t uiStart = 0;
    while (uiStart < size) {
        const std::uint8_t* pucEnd = static_cast<const std::uint8_t*>(
            std::memchr(data + uiStart, '\n', size - uiStart));
        const std::size_t uiEnd = pucEnd ? static_cast<std::size_t>(pucEnd - data) : size;
        if (uiEnd > uiStart) {
            const std::uint8_t ucSelector = data[uiStart];
            const std::string kText(reinterpret_cast<const char*>(data) + uiStart + 1,
                                    uiEnd - uiStart - 1);
            const std::uint32_t uiKind = kKinds[ucSelector % std::size(kKinds)];
            if (ucSelector & 0x80) {
                pkBoard->AddTextWithColor(uiKind, kText.c_str(), ucSelector & 7);
            } else {
                pkBoard->AddText(uiKind, kText.c_str());
            }
            pkMatcher->Compare(kText.c_str(), kPrevious.c_str());
            Check(pkMatcher->GetSimilarity() >= 0.0f && pkMatcher->GetSimilarity() <= 100.0f);
            kPrevious = kText;
        }
        uiStart = uiEnd + 1;
    }
    Check(pkBoard->GetWritePos() >= 0 && pkBoard->GetWritePos() < kCapacity);
    for (std::int32_t i = 0; i < kCapacity; ++i) {
        Check(std::strlen(pkBoard->GetLineText(i)) <= 255);
    }
    for (int iScroll = 0; iScroll < 3; ++iScroll) {
        pkBoard->Update(0.0f);
        for (int iRow = 0; iRow < ChatBoardFlex::kRowCount; ++iRow) {
            const char* pcRow = pkBoard->GetRow(iRow)->GetText();
            // Rows end on whole characters (a lead byte keeps its trail byte).
            std::size_t j = 0;
            const std::size_t uiLength = pcRow ? std::strlen(pcRow) : 0;
            while (j < uiLength) {
                j += platform::IsCp949Lead(pcRow[j]) && j + 1 < uiLength ? 2 : 1;
            }
            Check(j == uiLength);
            // Both clicks on every row: names come from inside the row's text.
            std::int32_t aiPoint[2] = {5, static_cast<std::int32_t>(
                                              pkBoard->GetRow(iRow)->GetTranslate().y +
                                              pkBoard->GetRowRoot()->GetTranslate().y) + 3};
            pkBoard->ClientToScreen(aiPoint[0], aiPoint[1]);
            pkBoard->OnMessage(RkWin::MSG_LBUTTON_PRESSED, aiPoint, pkBoard);
            pkBoard->OnMessage(RkWin::MSG_RBUTTON_PRESSED, aiPoint, pkBoard);
        }
        pkBoard->ScrollUp();
    }
    pkMgr->CloseAll();
    pkMgr->ProcessRequests();
    pkMgr->Destroy(pkParent);
    pkMgr->ProcessRequests();
    return 0;
}

} // namespace chat_lines_target
