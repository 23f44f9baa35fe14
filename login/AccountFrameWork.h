#pragma once
// The account login screen, the first screen of the program and the one it returns to
// after a lost connection or a log-out: the 3D login background with its animated logo,
// four full-screen picture layers, the account window, and the conversation with the
// login server (build stamp, account login, world list, world choice) up to the hand-over
// of the world manager's address to LoginWorldNetFrameWork.
//
// The login connection is the network manager's; every message the server sends is read
// in Update and answered in OnPacket. The password lives only in the account window's
// box until the login request is built: the request carries its digest, and the text is
// wiped once the request has gone.

#include "app/RkFrameWork.h"
#include "engine/core/NiPointer.h"
#include "login/AccountLoginMessages.h"
#include "login/LoginAnswerWait.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class AccountWin;
class SignUpWin;
class WorldSelectWin;
class SpawnAppsWin;
class KeyMap;
class Net;
class NiAVObject;
class NiCamera;
class NiNode;
class NiTimeController;
class PopupMenuWin;
class RkWin;
class RkWinSpr;
class Shadow;

class AccountFrameWork : public RkFrameWork {
    RkDeclareFrameWork;

public:
    // Framework messages.
    enum Message : std::int32_t {
        MSG_WORLD_CONNECT_FAILED = 9,
        MSG_TO_CHAR_SELECT = 10,
        MSG_WORLD_LOGIN_REFUSED = 11,
        MSG_START_ZONE_LOGIN = 12,
        MSG_LOGIN_FAILED = 13,
        MSG_QUIT = 14,
        MSG_BOX_15 = 15,
        MSG_TO_LOADING = 16,
        MSG_BOX_17 = 17,
        MSG_DISCONNECT_AND_QUIT = 18,
        MSG_REQUEST_WORLD_LIST = 19,
        MSG_BACK_TO_LOGIN_FORM = 20,
        MSG_RESOLUTION_MENU = 21,
        MSG_FIRST_RESOLUTION = 22,
        MSG_LAST_RESOLUTION = 36,
    };
    // The F5 key of the keyboard's numbering.
    static constexpr std::int32_t kRefreshKey = 63;
    // While the world list is shown it is asked for again this often.
    static constexpr float kWorldListIntervalSeconds = 10.0f;
    static constexpr std::size_t kNameCapacity = 256;
    static constexpr std::size_t kPasswordCapacity = 16;
    static constexpr std::int32_t kMaxPacketsPerFrame = 100;
    // Texts of the boxes (main text table).
    static constexpr std::uint32_t kConnectFailedText = 0xC50DD512;
    static constexpr std::uint32_t kLostLoginText = 0xD009162F;
    static constexpr std::uint32_t kLostWorldText = 0xD3141630;
    static constexpr std::uint32_t kSessionResultText = 0x16526A50;
    static constexpr std::uint32_t kForcedExitText = 0x3E413758;
    static constexpr std::uint32_t kWorldConnectFailedText = 0x40526158;
    static constexpr std::uint32_t kWorldLoginRefusedText = 0x1A1F264B;
    static constexpr std::uint32_t kBox15Text = 0x414F1857;
    static constexpr std::uint32_t kBox17Text = 0xD11E2748;
    // The refusal texts of world-address results 0 to 5.
    static constexpr std::uint32_t kWorldRefusalTexts[6] = {0x283D4D3A, 0x29878F92, 0xF04A3156,
                                                           0x687C9E69, 0xE2E3F21A, 0x03382D26};
    // The requests whose answers the screen waits for (LoginAnswerWait).
    enum Wait : std::int32_t {
        WAIT_LOGIN = 1, // from the connect to the world list (3/10) or the refusal (3/9)
        WAIT_WORLD = 2, // the world choice (3/11) until the world's address (3/12)
    };
    // Shown for a world-address result above 10, which no table names.
    static constexpr const char* kUnknownWorldRefusal = "The world cannot be entered now.";

    AccountFrameWork();
    ~AccountFrameWork() override;

    bool Start(const RkFrameRecord* pkRecord) override;
    void Update(float fTime) override;
    void Render() override;
    void Stop() override;
    std::int32_t OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                          std::int32_t iLength, const std::uint8_t* pucPayload) override;
    void HandleMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b) override;

    // --- the login road ---------------------------------------------------------------
    // Keeps the name (at most 256 characters) and the password (at most 16) for the
    // request, disables the account window and connects the login connection to its
    // stored address (a connection still open is closed first). A failed connect shows
    // its box (which quits in launcher mode) and enables the account window again. False
    // when the connect failed. The login server's answer is awaited at most
    // LoginAnswerWait::kLimitSeconds.
    virtual bool Login(std::string_view name, std::string_view password);
    void SendBuildStamp();
    // The re-login key when one is armed (and disarms it), else the account login; then
    // the password is wiped.
    void SendLoginRequest();
    void SendVersion();
    // Only while the world list is shown.
    void SendWorldListRequest();
    // Sends the choice of the selected world once until its answer comes.
    virtual void RequestWorld();
    void SendWorldChoice(std::uint8_t ucWorld);
    // Closes the world selection and shows the login form (launcher mode: quits).
    virtual void BackToLoginForm();
    // Lays the screen out again for a new screen size (after a display-mode change).
    void Relayout(std::int32_t width, std::int32_t height);

    // The re-login key the game framework leaves when it returns here
    // (GameFrameWork::ArmRelogin); the next login request sends it instead of the name
    // and password.
    void ArmRelogin(const std::array<std::uint8_t, AccountLogin::kReloginKeySize>& kKey);
    bool IsReloginArmed() const { return m_bRelogin; }
    // The key zero-filled and the re-login off (the character select screen's way back).
    void DisarmRelogin() {
        m_aucReloginKey.fill(0);
        m_bRelogin = false;
    }
    const std::array<std::uint8_t, AccountLogin::kReloginKeySize>& GetReloginKey() const {
        return m_aucReloginKey;
    }

    // Whether the world list is shown (the world selection window is open).
    bool IsWorldListShown() const { return m_bWorldListShown; }
    // The selected world number (-1 none): the world selection window's; a run without
    // the window framework (the protocol alone) keeps the one set here.
    std::int32_t GetSelectedWorld() const;
    void SelectWorld(std::int32_t iWorld) { m_iSelectedWorld = iWorld; }
    WorldSelectWin* GetWorldSelectWin() const { return m_pkWorldSelectWin; }
    bool IsWorldRequested() const { return m_bWorldRequested; }
    const LoginAnswerWait& GetWait() const { return m_kWait; }

    // The channel the login request names: the application's when it names one other
    // than "Original", else the settings module's.
    static std::string GetChannelName();
    // The file that keeps the last chosen world ("ConnectWorldInfo.txt" in the log
    // folder).
    static std::string GetConnectWorldInfoPath();

    AccountWin* GetAccountWin() const { return m_pkAccountWin; }
    SignUpWin* GetSignUpWin() const { return m_pkSignUpWin; }
    SpawnAppsWin* GetSpawnAppsWin() const { return m_pkSpawnAppsWin; }
    // Whether the sign-up windows exist: the application names a channel other than
    // "Original".
    static bool IsSpawnAppsChannel();
    NiNode* GetRoot() const { return m_spRoot; }
    NiCamera* GetCamera() const { return m_spCamera; }
    NiAVObject* GetLogoIntro() const { return m_pkLogoIntro; }
    NiAVObject* GetLogo() const { return m_pkLogo; }
    // The blob shadows under the background's casters ("dragon", "cat", "Sphere01"),
    // laid on its ground pieces ("Object05", "Object049", "Object04"), which move below
    // the node "ShadowNode"; the shadows hang below the property node, which gives them
    // their multiplying blend.
    static constexpr std::uint32_t kShadowCount = 3;
    static constexpr float kLargeCasterRadius = 100.0f;
    static constexpr float kLargeCasterShadowSize = 1200.0f;
    NiNode* GetPropertyNode() const { return m_spPropertyNode; }
    const std::vector<NiPointer<Shadow>>& GetShadows() const { return m_kShadows; }
    const std::vector<NiAVObject*>& GetCasterNodes() const { return m_kCasterNodes; }
    const std::vector<NiAVObject*>& GetGroundNodes() const { return m_kGroundNodes; }
    KeyMap* GetKeyMap() const { return m_spKeyMap; }
    std::int32_t GetLayoutWidth() const { return m_iWidth; }
    std::int32_t GetLayoutHeight() const { return m_iHeight; }
    std::uint32_t GetRenderCount() const { return m_uiRenderCount; }
    // The text of the last box the screen showed (empty before the first).
    const std::string& GetLastBoxText() const { return m_kLastBoxText; }
    // Whether the first showing of the screen in this run has happened.
    static bool WasShownBefore() { return ms_bShownBefore; }
    static void ResetShownBefore() { ms_bShownBefore = false; }

private:
    bool CreateWindows();
    bool CreateScene();
    void CreateShadows();
    void PlaceShadows();
    void DestroyWindows();
    void ShowBox(std::uint32_t uiTextId, std::int32_t iFirstButtonMessage, bool bQuitInLauncher);
    void ShowBoxText(const char* pcText, std::int32_t iFirstButtonMessage, bool bQuitInLauncher);
    void ReenableAccountWin();
    // Launcher mode ends the program after a failure: both connections close.
    void QuitFromLauncher();
    // The world list goes, the account window opens and takes input again.
    void ShowLoginForm();
    void CheckLostConnection(Net* pkNet, std::uint32_t uiLostText);
    void OnNoAnswer(std::uint32_t uiText);
    void PlayAccountMusic();
    void OnWorldAddress(const AccountLogin::WorldAddress& kAddress);
    void OnWorldListAccepted();
    void WriteConnectWorldInfo(std::uint8_t ucWorld);
    void PlacePictures();
    void SelectResolution(std::int32_t iIndex);
    void OpenResolutionMenu();

    static bool ms_bShownBefore;

    RkWinSpr* m_pkShadeWin = nullptr;
    RkWinSpr* m_pkAgeWin = nullptr;
    RkWinSpr* m_pkCornerLogoWin = nullptr;
    AccountWin* m_pkAccountWin = nullptr;
    WorldSelectWin* m_pkWorldSelectWin = nullptr;
    RkWinSpr* m_pkPublisherWin = nullptr;
    SignUpWin* m_pkSignUpWin = nullptr;
    SpawnAppsWin* m_pkSpawnAppsWin = nullptr;
    // The notice opens once per run, after the first accepted login.
    static bool ms_bSpawnAppsShown;
    NiPointer<KeyMap> m_spKeyMap;
    NiPointer<Net> m_spLoginNet;
    NiPointer<Net> m_spWorldNet;
    std::array<std::uint8_t, AccountLogin::kReloginKeySize> m_aucReloginKey{};
    bool m_bRelogin = false;
    NiPointer<NiNode> m_spRoot;
    NiPointer<NiCamera> m_spCamera;
    bool m_bWorldRequested = false;
    LoginAnswerWait m_kWait;
    NiPointer<NiNode> m_spPropertyNode;
    std::vector<NiPointer<Shadow>> m_kShadows;
    std::vector<NiAVObject*> m_kGroundNodes;
    std::uint32_t m_uiShadowCount = 0;
    std::vector<NiAVObject*> m_kCasterNodes;
    NiTimeController* m_pkLogoController = nullptr;
    NiAVObject* m_pkLogoIntro = nullptr;
    NiAVObject* m_pkLogo = nullptr;
    float m_fStartTime = 0.0f;
    PopupMenuWin* m_pkResolutionMenu = nullptr;

    bool m_bWorldListShown = false;
    std::int32_t m_iSelectedWorld = -1;
    bool m_bWorldListTimerRunning = false;
    float m_fWorldListTimerStart = 0.0f;
    std::string m_kName;
    std::string m_kPassword;
    std::string m_kLastBoxText;

    std::int32_t m_iWidth = 0;
    std::int32_t m_iHeight = 0;
    std::uint32_t m_uiRenderCount = 0;
};
