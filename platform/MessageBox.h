#pragma once
// Modal message boxes. Every box is logged; a presenter (the window layer installs
// one) shows it to the player. Without a presenter, as in tests, only the log has it.

#include <functional>
#include <string_view>

namespace platform {

using MessageBoxPresenter = std::function<void(std::string_view text, std::string_view caption)>;

// Returns the previous presenter; an empty one means log only.
MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter);

// Logs "caption: text" as an error (in UTF-8; the texts are code page 949), then presents
// it, as given, when a presenter is installed.
void ShowMessageBox(std::string_view text, std::string_view caption);

} // namespace platform
