/*
 * Writes a message box's texts to the log and then passes the original bytes to the installed
 * presenter. The mutex guards the presenter's slot and not the call: ShowMessageBox copies the
 * presenter under the lock and runs the copy after releasing it. A box that stays open thus blocks
 * no other thread, and a presenter may show another box or be replaced while it runs.
 */
#include "platform/MessageBox.h"

#include "platform/Cp949.h"
#include "platform/Log.h"

#include <mutex>
#include <string>

namespace platform {
namespace {

std::mutex& PresenterMutex() {
    static std::mutex mutex;
    return mutex;
}

MessageBoxPresenter& Presenter() {
    static MessageBoxPresenter presenter;
    return presenter;
}

} // namespace

MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter) {
    std::lock_guard lock(PresenterMutex());
    MessageBoxPresenter previous = std::move(Presenter());
    Presenter() = std::move(presenter);
    return previous;
}

void ShowMessageBox(std::string_view text, std::string_view caption) {
    // The texts are the game's (code page 949); the log is read as UTF-8.
    const std::string loggedCaption = Cp949ToUtf8Lossy(caption);
    const std::string loggedText = Cp949ToUtf8Lossy(text);
    Log(LogLevel::Error, "%s: %s", loggedCaption.c_str(), loggedText.c_str());
    MessageBoxPresenter presenter;
    {
        std::lock_guard lock(PresenterMutex());
        presenter = Presenter();
    }
    if (presenter) {
        presenter(text, caption);
    }
}

} // namespace platform
