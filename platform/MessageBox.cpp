#include "platform/MessageBox.h"

#include "platform/Log.h"

#include <mutex>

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
    Log(LogLevel::Error, "%.*s: %.*s", static_cast<int>(caption.size()), caption.data(),
        static_cast<int>(text.size()), text.data());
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
