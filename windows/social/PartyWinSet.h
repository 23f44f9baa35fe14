#pragma once
// The party member panels of the game screen: four full panels (PartyWin) and four
// compact ones (MiniPartyWin), of which one set is shown at a time. Panel i of either set
// shows the party model's record i. The game makes the panels through its window factory;
// each panel joins the set as it is made and leaves it when it is destroyed, so the set
// never touches a panel that is missing.

#include <array>
#include <cstdint>

class PartyMemberPanel;
class PartyWin;
class MiniPartyWin;

class PartyWinSet {
public:
    static constexpr int kPanels = 4;

    // The game screen's set.
    static PartyWinSet& Instance();

    // A panel made at index `iIndex`: the first of its set is placed at the left edge with
    // its centre at a third of the screen height, the later ones stack under it. A full
    // panel is opened; every panel gets the model's record. Nothing for an index out of
    // range.
    void AdoptPartyWin(int iIndex, PartyWin* pkWin);
    void AdoptMiniPartyWin(int iIndex, MiniPartyWin* pkWin);
    // A panel being destroyed leaves the set.
    void Forget(const PartyMemberPanel* pkWin);

    // Every panel shows the model's record of its index (or none).
    void Refresh();
    void RefreshPartyWins();
    void RefreshMiniPartyWins();
    // Switches between the full and the compact set; each newly shown panel takes the
    // option bits of the one it replaces. Nothing without the first full panel.
    void Toggle();
    // Hides (culls) or shows again the shown set's panels of the members.
    void SetHidden(bool bHidden);
    // The shown panel of that name opens its option menu in its next update.
    void OpenOptionsMenu(const char* pcName);

    bool IsMiniShown() const { return m_bMiniShown; }
    PartyWin* GetPartyWin(int i) const;
    MiniPartyWin* GetMiniPartyWin(int i) const;
    PartyMemberPanel* GetShownPanel(int i) const;

private:
    template <class Panel> void Adopt(std::array<Panel*, kPanels>& apSet, int iIndex, Panel* pkWin);
    template <class Panel> void RefreshSet(const std::array<Panel*, kPanels>& apSet);

    bool m_bMiniShown = false;
    std::array<PartyWin*, kPanels> m_apPartyWin{};
    std::array<MiniPartyWin*, kPanels> m_apMiniPartyWin{};
};
