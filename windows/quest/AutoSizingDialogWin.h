#pragma once
// The text body of an NPC dialogue: lays out a plain text or a quest dialogue script
// (QuestScriptReader markup) in up to three wrapping text blocks with up to ten reply
// buttons between them, and chooses its own width so that the text reads about 2.4 times
// as wide as high (never wider than 600 pixels unless a script asks for more).

#include "ui/RkWin.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CQuest;
class RkFont;
class RkWinSpr;
class RkWinText;
class TextBtn;

class AutoSizingDialogWin : public RkWin {
public:
    static constexpr const char* kLayoutFile = "Game\\DialogBtn.nif";
    static constexpr int kBlockCount = 3;
    static constexpr int kReplyButtonCount = 10;
    static constexpr int kSeparatorCount = 3;
    static constexpr int kReplyFont = 3;
    static constexpr std::int32_t kLineSpacing = 4;
    static constexpr std::int32_t kReplyX = 10;
    static constexpr std::int32_t kMaxWidth = 600;
    static constexpr double kAspect = 2.4;
    static constexpr std::int32_t kNoQuest = 0xFFFF;
    static constexpr std::uint8_t kNoValue = 255;
    // The reply buttons' type data.
    static constexpr std::int32_t kReplyType = 1;

    // One piece of the text while it is measured: a text line that wraps, or a button or
    // panel that does not.
    struct VirtualRect {
        std::int32_t m_iWidth = 0;
        std::int32_t m_iHeight = 0;
        bool m_bFixed = false;
    };
    // The height the pieces take at the width; the width is first raised to the widest
    // fixed piece. A wrapping piece wider than the width takes (w / width + 1) lines.
    static std::int32_t TotalHeight(const std::vector<VirtualRect>& kRects, std::int32_t& iWidth);
    // The width whose ratio to the height comes nearest 2.4 (halving search from the given
    // width), widened when a piece would leave a short last line, capped at 600.
    static std::int32_t ChooseWidth(const std::vector<VirtualRect>& kRects, std::int32_t iWidth);

    static AutoSizingDialogWin* New(std::int32_t x, std::int32_t y, std::int32_t iCommandId, RkFont* pkFont,
                                    NiNode* pkParent);
    bool Create(std::int32_t x, std::int32_t y, std::int32_t iCommandId, RkFont* pkFont, NiNode* pkParent);

    // A text without script keywords; the width chosen is capped at `iMaxWidth`. `pkExtra`
    // (the menu button row) is measured with the text.
    void LayoutPlainText(const char* pcText, std::int32_t iMaxWidth, const VirtualRect* pkExtra);
    // The quest dialogue script of the id; the width chosen is at least `iMinWidth`.
    void LayoutScript(std::uint32_t uiDialogId, std::int32_t iMinWidth, std::int32_t iQuestId, std::uint8_t ucValue,
                      const VirtualRect* pkExtra);
    // The same on a script text (the dialogue table's row).
    void LayoutScriptText(std::string_view kScript, std::int32_t iMinWidth, std::int32_t iQuestId,
                          std::uint8_t ucValue, const VirtualRect* pkExtra);

    // A reply button's command goes on to the owner (the bubble).
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // The interface step the text armed is disarmed.
    void OnClose() override;

    std::int32_t GetReplyButtonCount() const { return m_iReplyCount; }
    TextBtn* GetReplyButton(int i) const { return i >= 0 && i < kReplyButtonCount ? m_apkReplies[i] : nullptr; }
    // The text blocks filled by the last layout.
    std::int32_t GetBlockCount() const { return m_iBlockCount; }
    std::string GetBlockText(int i) const;
    RkWinText* GetBlock(int i) const { return i >= 0 && i < kBlockCount ? m_apkBlocks[i] : nullptr; }
    std::int32_t GetArmedTrigger() const { return m_iArmedTrigger; }
    std::int32_t GetQuestId() const { return m_iQuestId; }
    std::uint8_t GetValue() const { return m_ucValue; }

private:
    // One line's size in the body font: the text without its line breaks, one line of
    // text high per line.
    void MeasureText(const std::string& kText, std::int32_t& w, std::int32_t& h) const;
    void HideAll();
    // The text into the next block at y (wrapping at the width); y grows by its height.
    // Nothing when the text is empty or every block is in use.
    void PutBlock(const std::string& kText, std::int32_t iWidth, std::int32_t& y);
    std::int32_t FontHeight() const;

    RkFont* m_pkFont = nullptr;
    std::array<RkWinText*, kBlockCount> m_apkBlocks{};
    std::array<TextBtn*, kReplyButtonCount> m_apkReplies{};
    std::array<RkWinSpr*, kSeparatorCount> m_apkLines{};
    std::int32_t m_iBlockCount = 0;
    std::int32_t m_iReplyCount = 0;
    std::int32_t m_iQuestId = kNoQuest;
    std::uint8_t m_ucValue = kNoValue;
    std::int32_t m_iArmedTrigger = 0;
};
