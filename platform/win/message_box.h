#pragma once

// Message boxes. The core shows them through a sink: the user interface installs one that shows a
// real dialog on its own thread (waiting for the answer when called from a worker), tests install
// one that records what was asked and answers as told. Without a sink the box is written to the
// diagnostic output and answered with its default button.

#include <cstdint>
#include <memory>
#include <string>

namespace zudu::win {

// Button and icon flags and answers with the values of the Windows message box, so that the
// program's calls read as they always have.
enum MessageBoxFlags : std::uint32_t {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
constexpr std::uint32_t kMessageBoxButtonMask = 0xF;
constexpr std::uint32_t kMessageBoxIconMask = 0xF0;

enum MessageBoxAnswer : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

struct MessageBoxRequest {
    std::u16string caption;
    std::u16string text;
    std::uint32_t flags = MB_OK;
};

class MessageBoxSink {
  public:
    virtual ~MessageBoxSink() = default;
    // Shows the box and returns the answer; may be called from any thread.
    virtual int Show(const MessageBoxRequest& request) = 0;
};

// Installs the sink (nullptr removes it) and returns the one it replaces.
std::shared_ptr<MessageBoxSink> SetMessageBoxSink(std::shared_ptr<MessageBoxSink> sink);

int ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                   std::uint32_t flags = MB_OK);

}  // namespace zudu::win
