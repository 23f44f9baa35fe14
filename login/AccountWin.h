#pragma once
// The windows of the account screen besides the world selection:
//
//   AccountWin     the input panel ("\Account\LoginInputPanel.nif"): the account name and
//                  password boxes and the log-in, quit, sign-up and forgotten-password
//                  buttons. Enter or Tab in the name box moves to the password box; Enter
//                  in the password box logs in when both are filled.
//   SignUpWin      one button that opens the sign-up page ("\Account\SpawnAppsButton.nif").
//   SpawnAppsWin   a notice frame with a web page ("\Account\SpawnAppsNotice.nif"); the page
//                  is a "WebCtrl32" window, which opens the system browser.
//
// The targets of the sign-up windows come from "ResSystem\SpawnApps.hb". Pages open in
// the system browser (http and https only).

#include "ui/RkWinFrame.h"

#include <cstdint>
#include <string>

class AccountFrameWork;
class EditWin;

class AccountWin : public RkWinFrame {
    NiDeclareRTTI;

public:
    enum Command : std::int32_t {
        CMD_LOGIN = 0,
        CMD_QUIT = 1,
        CMD_FOCUS_ERROR = 2,
        CMD_SIGN_UP = 3,
        CMD_FORGOT_PASSWORD = 4,
    };
    enum InputError : std::int32_t { ERROR_NONE = 0, ERROR_EMPTY_NAME = 1, ERROR_EMPTY_PASSWORD = 2 };
    static constexpr std::uint32_t kSpriteTexture = 3;
    static constexpr std::int32_t kNameMaxLength = 256;
    static constexpr std::int32_t kPasswordMaxLength = 16;
    static constexpr std::size_t kUrlCapacity = 1024;
    static constexpr std::uint32_t kEmptyNameText = 0x9EF1E105;
    static constexpr std::uint32_t kEmptyPasswordText = 0xF1323F58;

    AccountWin();
    ~AccountWin() override;

    // Registered, Create, OnCreate; null without interface texture 3, the layout or its
    // node "InputPanel".
    static AccountWin* New(AccountFrameWork* pkOwner);
    virtual bool Create(AccountFrameWork* pkOwner);

    void OnOpen() override;
    void OnClose() override;
    void Update(float fTime) override;
    void OnEditNotify(std::int32_t a, std::intptr_t b) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The name box takes the focus, the buttons work again and the password is cleared.
    void EnableInput();
    // Neither box holds the focus and the buttons do nothing.
    void DisableInput();
    // True when both boxes hold text; otherwise the error names the first empty one.
    bool CheckInput();
    // The box of the error; its button focuses the field in error.
    void ShowInputError();
    void FocusErrorField();
    // A non-empty text replaces the stored target (at most 1023 characters).
    void SetSignUpUrl(const char* pcUrl);
    void SetForgotPasswordUrl(const char* pcUrl);

    EditWin* GetNameBox() const { return m_spNameBox; }
    EditWin* GetPasswordBox() const { return m_spPasswordBox; }
    std::int32_t GetFocus() const { return m_iFocus; }
    std::int32_t GetInputError() const { return m_iInputError; }
    const std::string& GetSignUpUrl() const { return m_kSignUpUrl; }
    const std::string& GetForgotPasswordUrl() const { return m_kForgotPasswordUrl; }

private:
    void LogIn();
    void FocusName();
    void FocusPassword();

    AccountFrameWork* m_pkOwner = nullptr;
    bool m_bAutoLoginDone = false;
    NiPointer<EditWin> m_spNameBox;
    NiPointer<EditWin> m_spPasswordBox;
    std::int32_t m_iFocus = 0;
    std::int32_t m_iInputError = ERROR_NONE;
    std::string m_kSignUpUrl;
    std::string m_kForgotPasswordUrl;
};

class SignUpWin : public RkWinFrame {
    NiDeclareRTTI;

public:
    static constexpr std::uint32_t kSpriteTexture = 26;
    static constexpr std::size_t kTargetCapacity = 512;

    static SignUpWin* New(AccountFrameWork* pkOwner);
    virtual bool Create(AccountFrameWork* pkOwner);
    void OnOpen() override {}
    // Command 0 opens the target.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Open();
    const std::string& GetTarget() const { return m_kTarget; }

private:
    std::string m_kTarget;
};

class SpawnAppsWin : public RkWinFrame {
    NiDeclareRTTI;

public:
    static constexpr std::uint32_t kSpriteTexture = 26;
    static constexpr std::uint32_t kTitleText = 0x96E3C2EC; // second text table
    static constexpr std::int32_t kCloseCommand = 1;

    SpawnAppsWin();
    ~SpawnAppsWin() override;

    static SpawnAppsWin* New(AccountFrameWork* pkOwner);
    virtual bool Create(AccountFrameWork* pkOwner);
    // Opens the page window over the "WebPage" node and centres the frame.
    void OnOpen() override;
    // The page window goes.
    void OnClose() override;
    // The page follows the frame.
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    const std::string& GetUrl() const { return m_kUrl; }

private:
    void PlacePage();

    std::string m_kUrl;
    std::int32_t m_iPage = 0; // the page window's handle, 0 none
    std::int32_t m_aiPageRect[4] = {};
    std::int32_t m_aiPageNodeRect[4] = {};
};

// The target of "ResSystem\SpawnApps.hb": the text of the entry with key 1 and the value,
// or empty when the file or the entry is missing.
std::string ReadSpawnAppsTarget(std::int32_t iValue);
