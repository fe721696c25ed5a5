#pragma once

// Inline pictures in the full-text walk. Before a sentence is rewritten its pictures are saved as
// bitmap files in the working folder; a saved file goes back into the document through the
// clipboard, behind the middle mark of the segment and, in a rebuilt text box, into the retyped
// source. The walk overwrites whatever the user had on the clipboard. A bitmap file records the
// size its picture is shown at as its resolution, so a copy is pasted at the source's size.

#include <filesystem>
#include <string>
#include <vector>

namespace zudu::word {
class Application;
class InlineShape;
}  // namespace zudu::word

namespace zudu {

// The saved pictures of one sentence, in their order: the full path of each file.
using TArrBit = std::vector<std::string>;

class InlinePictures {
  public:
    explicit InlinePictures(word::Application& application) : application_(application) {}

    // Empties the list, then saves every inline picture of the selection to a new bitmap file in
    // the working folder and appends its path. A picture that cannot be saved ends the call with
    // an error, its entry left empty.
    void SaveInlinePictures(TArrBit& pictures);
    // The same, but a picture that cannot be copied or saved is left out: its entry stays empty
    // (so it is not pasted) and a diagnostic line says why. The saved pictures keep the size
    // they are shown at.
    void SaveCopyablePictures(TArrBit& pictures);
    // Puts the bitmap stored in the file on the clipboard; a missing or unreadable file raises an
    // error.
    void CopyBitmapFileToClipboard(const std::string& path);
    // Pastes every listed picture whose file exists at the insertion point, in order; a file that
    // cannot be read is passed over with a diagnostic line.
    void PastePictures(const TArrBit& pictures);
    // Types `source` at the insertion point with the next picture of the list in place of each
    // placeholder, and selects what it typed. A placeholder without a picture left types nothing
    // and the rest of the text still follows.
    void RestoreInlinePictures(const std::u16string& source, const TArrBit& pictures);

  private:
    void SavePictures(TArrBit& pictures, bool leaveOutFailures);
    // Copies the picture and saves the clipboard's bitmap; returns the file's path.
    std::string SavePicture(const word::InlineShape& shape);

    word::Application& application_;
};

// A path in the working folder for a picture saved now: named after the local time ("hhnnsszz",
// so eight or nine digits), with "_1", "_2", ... added when a file of that name is already there.
std::filesystem::path NewPictureFilePath(const std::filesystem::path& folder);

}  // namespace zudu
